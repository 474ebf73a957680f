// The set of vertex pairs already read, for skipping repeated edge lines:
// open addressing over one flat array, as a node per pair would cost more
// than the rest of the reader on graphs of millions of edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PairSet {
 public:
  // Room for about `expected` pairs before the first growth.
  explicit PairSet(std::size_t expected);

  // Adds the unordered pair {a, b} of distinct ids; false when it was there.
  bool insert(int a, int b);

 private:
  void grow();
  bool place(std::uint64_t key);

  std::vector<std::uint64_t> slots_;  // 0 marks a free slot; no pair of distinct ids has key 0
  std::size_t count_ = 0;
  int shift_ = 0;  // 64 minus log2 of the number of slots
};
