// Marks kept as stamps: an entry is set while it holds the current stamp,
// so clearing every mark is one increment (and a refill of the entries
// only when the counter wraps). For searches that run many times and
// would otherwise walk back over what they marked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Stamps {
  std::vector<std::uint32_t> of;  // the stamp of each index
  std::uint32_t current = 1;      // the stamp of a set mark; entries start clear at 0
};

// Moves `current` to a stamp that no entry of `of` holds: the next value,
// or 1 once every entry is refilled with 0 when the counter wraps. For
// stamp arrays kept in records of their own.
void advance_stamp(std::vector<std::uint32_t>& of, std::uint32_t& current);

// Makes room for the indices below n; the new entries are clear.
void fit_stamps(Stamps& S, std::size_t n);

// Clears every mark.
void clear_stamps(Stamps& S);

inline bool stamped(const Stamps& S, std::size_t i) { return S.of[i] == S.current; }

inline void stamp(Stamps& S, std::size_t i) { S.of[i] = S.current; }
