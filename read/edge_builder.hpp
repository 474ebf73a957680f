// Collects the edges of a reading and builds the compact graph from them:
// loops dropped, repeated pairs (in either order) kept once, each
// neighbour list sorted.
//
// Repeats cost no memory to speak of: the builder keeps a small sketch of
// the distinct pairs added (a HyperLogLog count), and when its buffer is
// full while it holds three times as many pairs as the sketch counts, it
// sorts them and closes up the repeats instead of growing. Files that list
// each edge once or twice (both directions) are never sorted.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "graph/compact_graph.hpp"
#include "read/read_watch.hpp"

// Pairs held before the buffer is first closed up.
constexpr std::size_t FIRST_COMPACTED_EDGES = std::size_t{1} << 16;

class EdgeBuilder {
 public:
  // `watch` (may be null) is asked before the buffer grows.
  explicit EdgeBuilder(const ReadWatch* watch = nullptr) : watch_(watch) {}

  // Adds the edge u - v; a loop is dropped.
  void add(VertexId u, VertexId v) {
    if (u == v) return;
    if (u > v) std::swap(u, v);
    count(u, v);
    if (edges_.size() == edges_.capacity()) make_room();
    edges_.emplace_back(u, v);
  }

  // Pairs held, repeats among them.
  std::size_t held() const { return edges_.size(); }

  // About how many distinct pairs were added.
  double distinct_estimate() const;

  const ReadWatch* watch() const { return watch_; }

 private:
  friend CompactGraph build_graph(VertexId n, EdgeBuilder& builder);

  static constexpr unsigned SKETCH_BITS = 10;
  void count(VertexId u, VertexId v) {
    std::uint64_t h = (static_cast<std::uint64_t>(u) << 32 | v) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    const std::size_t slot = h >> (64 - SKETCH_BITS);
    const auto rank = static_cast<std::uint8_t>(__builtin_clzll((h << SKETCH_BITS) | (1ULL << (SKETCH_BITS - 1))) + 1);
    if (rank > sketch_[slot]) sketch_[slot] = rank;
  }
  // Closes up the repeats, or grows the buffer when that would not free a
  // good part of it.
  void make_room();
  // Sorts the pairs and drops the repeats.
  void compact();

  std::vector<std::pair<VertexId, VertexId>> edges_;  // each pair smaller end first; may hold repeats
  std::array<std::uint8_t, std::size_t{1} << SKETCH_BITS> sketch_{};
  const ReadWatch* watch_;
};

// The graph on `n` vertices (every end below n) with the builder's edges,
// all weights 1. The builder is left empty.
CompactGraph build_graph(VertexId n, EdgeBuilder& builder);
