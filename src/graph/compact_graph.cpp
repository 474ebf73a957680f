/*
 * Builds compressed graphs by counting degrees, summing them into offsets, and then filling and
 * sorting the lists. induced_subgraph renumbers the kept vertices and goes through the same
 * builder, so its lists come out sorted too.
 */
#include "graph/compact_graph.hpp"

#include <algorithm>
#include <cassert>

bool CompactGraph::adjacent(VertexId u, VertexId v) const {
  assert(sorted);
  // Adjacency is symmetric, so swapping the ends is harmless.
  if (degree(u) > degree(v)) std::swap(u, v);
  std::span<const VertexId> list = neighbours(u);
  return std::binary_search(list.begin(), list.end(), v);
}

CompactGraph make_compact_graph(VertexId n, const std::vector<std::pair<VertexId, VertexId>>& edges,
                                std::vector<std::int64_t> weights) {
  CompactGraph g;
  g.weight = weights.empty() ? std::vector<std::int64_t>(n, 1) : std::move(weights);
  g.offset.assign(n + 1, 0);
  for (auto [u, v] : edges) {
    ++g.offset[u + 1];
    ++g.offset[v + 1];
  }
  // Running sums turn degrees into list starts: degrees 1, 2, 1 give offsets 0, 1, 3, 4.
  for (VertexId v = 0; v < n; ++v) g.offset[v + 1] += g.offset[v];
  g.adj.resize(2 * edges.size());
  // The write positions advance in a copy, since offset must keep the starts.
  std::vector<std::uint32_t> fill(g.offset.begin(), g.offset.end() - 1);
  for (auto [u, v] : edges) {
    g.adj[fill[u]++] = v;
    g.adj[fill[v]++] = u;
  }
  for (VertexId v = 0; v < n; ++v) std::sort(g.adj.begin() + g.offset[v], g.adj.begin() + g.offset[v + 1]);
  return g;
}

CompactGraph induced_subgraph(const CompactGraph& g, const std::vector<VertexId>& keep) {
  constexpr VertexId ABSENT = static_cast<VertexId>(-1);
  std::vector<VertexId> local(g.size(), ABSENT);
  for (VertexId i = 0; i < keep.size(); ++i) local[keep[i]] = i;
  std::vector<std::pair<VertexId, VertexId>> edges;
  std::vector<std::int64_t> weights;
  weights.reserve(keep.size());
  for (VertexId i = 0; i < keep.size(); ++i) {
    weights.push_back(g.weight[keep[i]]);
    // An edge shows up from both ends; taking it from the lower new number alone passes each pair
    // once, as make_compact_graph requires.
    for (VertexId u : g.neighbours(keep[i]))
      if (local[u] != ABSENT && local[u] > i) edges.emplace_back(i, local[u]);
  }
  return make_compact_graph(static_cast<VertexId>(keep.size()), edges, std::move(weights));
}

std::int64_t total_weight(const CompactGraph& g, const std::vector<char>& chosen) {
  std::int64_t sum = 0;
  for (VertexId v = 0; v < g.size(); ++v)
    if (chosen[v]) sum += g.weight[v];
  return sum;
}
