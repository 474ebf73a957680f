/*
 * Clears marks by advancing the stamp; when it wraps to 0, old stamps are erased so none can match
 * again.
 */
#include "graph/stamps.hpp"

#include <algorithm>

void fit_stamps(Stamps& S, std::size_t n) {
  if (S.of.size() < n) S.of.resize(n, 0);
}

void advance_stamp(std::vector<std::uint32_t>& of, std::uint32_t& current) {
  if (++current != 0) return;
  std::fill(of.begin(), of.end(), 0);
  current = 1;
}

void clear_stamps(Stamps& S) { advance_stamp(S.of, S.current); }
