/*
 * Turns edge lists into bit rows, using each neighbour's iterV as its bit index.
 */
#include "graph/adjacency_bits.hpp"

#include <cassert>

void build_adjacency_bits(const Graph& G, AdjacencyBits& A) {
  A.n = G.V.size();
  A.words = (A.n + 63) / 64;
  A.rows.assign(A.n * A.words, 0);
  for (std::size_t i = 0; i < A.n; ++i) {
    std::uint64_t* row = A.rows.data() + i * A.words;
    for (auto& [y, e] : G.V[i]->edges) {
      assert(y->iterV < A.n);
      // Position 70 is bit 6 of word 1.
      row[y->iterV / 64] |= std::uint64_t{1} << (y->iterV % 64);
    }
  }
}
