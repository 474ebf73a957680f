// Graphs handed over from Python: nodes numbered in the order they are
// first met, each undirected pair once, loops dropped, as twoclub-solve's
// reader numbers the names of an edge list.
#pragma once

#include <pybind11/pybind11.h>

#include <utility>
#include <vector>

#include "graph/compact_graph.hpp"

namespace py = pybind11;

struct InputEdges {
  VertexId vertices = 0;                              // nodes numbered 0..vertices-1
  std::vector<std::pair<VertexId, VertexId>> pairs;   // each pair once, smaller end first
};

// The edges of an adjacency dict (node -> dict keyed by the neighbours,
// both directions listed, as networkx keeps it) over `vertices` nodes;
// `index` numbers every node, or is None when the nodes are the ints
// 0..vertices-1 in order.
InputEdges edges_from_adjacency(const py::dict& adjacency, const py::object& index, VertexId vertices);

// The edges of an iterable of node pairs; nodes not yet in `index` are
// numbered in the order met and appended to `nodes`. Raises TypeError for
// an item that is not a pair.
InputEdges edges_from_pairs(const py::iterable& pairs, py::dict& index, py::list& nodes);

// The graph of `edges` with the given weights (all 1 when empty).
CompactGraph compact_graph_of(const InputEdges& edges, std::vector<std::int64_t> weights = {});
