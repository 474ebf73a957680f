/*
 * Flattens the edge lists into one array of positions, relying on iterV matching each vertex's
 * place in G.V.
 */
#include "graph/array_graph.hpp"

#include <cassert>

void build_array_graph(const Graph& G, ArrayGraph& C) {
  C.first.resize(G.V.size() + 1);
  C.adj.clear();
  for (std::size_t i = 0; i < G.V.size(); ++i) {
    C.first[i] = static_cast<std::uint32_t>(C.adj.size());
    for (auto& [y, e] : G.V[i]->edges) {
      assert(y->iterV < G.V.size() && G.V[y->iterV] == y);
      C.adj.push_back(static_cast<std::uint32_t>(y->iterV));
    }
  }
  // Closes the last vertex's range.
  C.first[G.V.size()] = static_cast<std::uint32_t>(C.adj.size());
}
