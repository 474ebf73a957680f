// The unordered vertex pairs already read, for the reader's duplicate-line
// check: an open-addressing table of the two vertex addresses (smaller
// first), so that recording a pair costs no allocation of its own and reads
// neither vertex record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class Vertex;

class PairSet {
 public:
  PairSet();

  // Records the pair {a, b}; false when it was there already.
  bool insert(const Vertex* a, const Vertex* b);

  // Reads the slot where the search for {a, b} starts and returns its
  // contents, so that a batch of such reads brings the slots into the cache
  // together before the inserts; the value has no other use.
  std::uintptr_t touch(const Vertex* a, const Vertex* b) const;

 private:
  using Key = std::pair<std::uintptr_t, std::uintptr_t>;
  static constexpr Key EMPTY{0, 0};  // no vertex sits at address 0

  static Key key(const Vertex* a, const Vertex* b);
  static std::size_t hash(const Key& k);
  static bool place(std::vector<Key>& table, const Key& k);
  void grow();

  std::vector<Key> slots_;  // size a power of two, at most half full
  std::size_t size_ = 0;    // pairs held
};
