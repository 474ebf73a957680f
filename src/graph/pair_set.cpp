/*
 * Stores pairs by linear probing: insert makes room, then place walks from the hashed slot to the
 * pair itself or an empty slot. Since key orders the addresses, {a, b} and {b, a} are one entry.
 */
#include "graph/pair_set.hpp"

#include <algorithm>

namespace {

constexpr std::size_t FIRST_SLOTS = 1024;  // initial table size, a power of two

}  // namespace

PairSet::PairSet() : slots_(FIRST_SLOTS, EMPTY) {}

bool PairSet::insert(const Vertex* a, const Vertex* b) {
  // With 1024 slots the 512th pair still fits; an insert after that doubles the table first, even
  // for a duplicate. The empty half is what ends the search in place.
  if (2 * (size_ + 1) > slots_.size()) grow();
  if (!place(slots_, key(a, b))) return false;
  ++size_;
  return true;
}

std::uintptr_t PairSet::touch(const Vertex* a, const Vertex* b) const {
  return slots_[hash(key(a, b)) & (slots_.size() - 1)].first;
}

PairSet::Key PairSet::key(const Vertex* a, const Vertex* b) {
  auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
  return {std::min(x, y), std::max(x, y)};
}

std::size_t PairSet::hash(const Key& k) {
  std::uint64_t h = (k.first ^ (k.second >> 3) * 0x9E3779B97F4A7C15ULL) * 0xBF58476D1CE4E5B9ULL;
  return static_cast<std::size_t>(h ^ (h >> 31));
}

// Puts k into table unless it is there; true when it was put.
bool PairSet::place(std::vector<Key>& table, const Key& k) {
  std::size_t mask = table.size() - 1;
  for (std::size_t i = hash(k) & mask;; i = (i + 1) & mask) {
    if (table[i] == k) return false;
    if (table[i] == EMPTY) {
      table[i] = k;
      return true;
    }
  }
}

void PairSet::grow() {
  std::vector<Key> bigger(2 * slots_.size(), EMPTY);
  for (const Key& k : slots_)
    if (k != EMPTY) place(bigger, k);
  slots_.swap(bigger);
}
