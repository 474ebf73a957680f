// The live graph as a compact graph over the positions of G.V, for
// searches that run many times over a graph that does not change
// meanwhile: one build walks every edge once, and the searches then read
// small integer arrays instead of the vertex and edge records.
#pragma once

#include "graph/compact_graph.hpp"
#include "graph/graph.hpp"

// Fills C from the live graph G: vertex i of C is G.V[i] with its weight,
// and its neighbours come in the order of its `edges` list, which the
// searches' tie rules follow (so C is not sorted). Keeps the arrays'
// storage.
void build_live_compact(const Graph& G, CompactGraph& C);
