/*
 * Flattens the live graph into offset, weight and neighbour arrays, with `iterV` turning each
 * neighbour into its index.
 */
#include "graph/live_compact.hpp"

#include <cassert>

void build_live_compact(const Graph& G, CompactGraph& C) {
  C.offset.resize(G.V.size() + 1);
  C.weight.resize(G.V.size());
  C.adj.clear();
  C.sorted = false;
  for (std::size_t i = 0; i < G.V.size(); ++i) {
    C.offset[i] = static_cast<std::uint32_t>(C.adj.size());
    C.weight[i] = G.V[i]->weight;
    for (auto& [y, e] : G.V[i]->edges) {
      assert(y->iterV < G.V.size() && G.V[y->iterV] == y);
      C.adj.push_back(static_cast<VertexId>(y->iterV));
    }
  }
  // Closes the last vertex's range: degrees 2, 1, 1 give offsets 0, 2, 3, 4.
  C.offset[G.V.size()] = static_cast<std::uint32_t>(C.adj.size());
}
