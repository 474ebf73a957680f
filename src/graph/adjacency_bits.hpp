// The live graph of a small graph as one bit row per position of G.V, so
// that a whole neighbourhood is a few words: a layer of a breadth-first
// search is the union of its predecessors' rows less what was seen before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graph/graph.hpp"

struct AdjacencyBits {
  std::size_t n = 0;      // |G.V| when built
  std::size_t words = 0;  // 64-bit words per row
  // Row i: bit j is set when G.V[i] and G.V[j] share a live edge.
  std::vector<std::uint64_t> rows;
};

// Fills A from the live graph G; keeps the storage.
void build_adjacency_bits(const Graph& G, AdjacencyBits& A);

inline const std::uint64_t* bit_row(const AdjacencyBits& A, std::size_t i) {
  return A.rows.data() + i * A.words;
}
