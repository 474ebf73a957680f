#include "read/edge_builder.hpp"

#include <algorithm>
#include <cassert>

CompactGraph build_graph(VertexId n, EdgeBuilder& builder) {
  CompactGraph g;
  std::vector<std::uint32_t> fill(static_cast<std::size_t>(n) + 1, 0);
  for (auto [u, v] : builder.edges)
    if (u != v) {
      assert(u < n && v < n);
      ++fill[u + 1];
      ++fill[v + 1];
    }
  for (VertexId v = 0; v < n; ++v) fill[v + 1] += fill[v];
  std::vector<VertexId> adj(fill[n]);
  g.offset = fill;
  for (auto [u, v] : builder.edges)
    if (u != v) {
      adj[fill[u]++] = v;
      adj[fill[v]++] = u;
    }
  std::vector<std::pair<VertexId, VertexId>>().swap(builder.edges);
  // Sort each list and close up the repeats, moving the lists down.
  std::uint32_t kept = 0;
  for (VertexId v = 0; v < n; ++v) {
    auto begin = adj.begin() + g.offset[v];
    auto end = adj.begin() + g.offset[v + 1];
    std::sort(begin, end);
    g.offset[v] = kept;
    auto last = std::unique(begin, end);
    kept = static_cast<std::uint32_t>(std::copy(begin, last, adj.begin() + kept) - adj.begin());
  }
  g.offset[n] = kept;
  adj.resize(kept);
  adj.shrink_to_fit();
  g.adj = std::move(adj);
  g.weight.assign(n, 1);
  return g;
}
