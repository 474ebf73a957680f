#include "graph/stamps.hpp"

#include <algorithm>

void fit_stamps(Stamps& S, std::size_t n) {
  if (S.of.size() < n) S.of.resize(n, 0);
}

void clear_stamps(Stamps& S) {
  if (++S.current != 0) return;
  std::fill(S.of.begin(), S.of.end(), 0);
  S.current = 1;
}
