// A static undirected graph in compressed adjacency form with vertex
// weights: the form every engine of twoclub-solve works on, and the core's
// packing bound too. Vertices are 0..size()-1; no neighbour list holds a
// repeat, and each is sorted ascending unless `sorted` says otherwise.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

using VertexId = std::uint32_t;

struct CompactGraph {
  std::vector<std::uint32_t> offset;  // size() + 1 entries; v's neighbours are adj[offset[v], offset[v + 1])
  std::vector<VertexId> adj;          // all neighbour lists, each sorted ascending
  std::vector<std::int64_t> weight;   // input vertices each vertex stands for, >= 1
  bool sorted = true;                 // false: each list in an order its builder states

  VertexId size() const { return static_cast<VertexId>(weight.size()); }
  std::size_t edge_count() const { return adj.size() / 2; }
  std::uint32_t degree(VertexId v) const { return offset[v + 1] - offset[v]; }
  std::span<const VertexId> neighbours(VertexId v) const {
    return {adj.data() + offset[v], adj.data() + offset[v + 1]};
  }
  // True when u and v are joined; a binary search in the shorter list, so
  // the lists must be sorted.
  bool adjacent(VertexId u, VertexId v) const;
};

// The graph on `n` vertices with the given edges (each unordered pair once,
// no loops) and weights (all 1 when empty).
CompactGraph make_compact_graph(VertexId n, const std::vector<std::pair<VertexId, VertexId>>& edges,
                                std::vector<std::int64_t> weights = {});

// The subgraph induced by `keep` (distinct vertices of g); vertex i of the
// result is keep[i], with its weight.
CompactGraph induced_subgraph(const CompactGraph& g, const std::vector<VertexId>& keep);

// Total weight of the vertices flagged in `chosen`.
std::int64_t total_weight(const CompactGraph& g, const std::vector<char>& chosen);
