// Collects the edges of a reading and builds the compact graph from them:
// loops dropped, repeated pairs (in either order) kept once, each
// neighbour list sorted.
#pragma once

#include <utility>
#include <vector>

#include "graph/compact_graph.hpp"

struct EdgeBuilder {
  std::vector<std::pair<VertexId, VertexId>> edges;  // as read; may hold loops and repeats
};

// The graph on `n` vertices (every end below n) with the builder's edges,
// all weights 1. The builder is left empty.
CompactGraph build_graph(VertexId n, EdgeBuilder& builder);
