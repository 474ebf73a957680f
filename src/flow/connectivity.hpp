// Weighted vertex connectivity of the live graph through one vertex-split
// flow network: each vertex is an entry node and an exit node joined by an
// arc of the vertex's weight, each edge two unbounded arcs between exit
// and entry nodes. Not used by the solver.
#pragma once

#include <cstdint>

#include "flow/flow.hpp"
#include "graph/graph.hpp"

// Capacity that never limits a flow; also the start of a minimum search.
extern const long infty;

// Marker taken as an Edge* on forward arcs that stand for no graph edge;
// compared with null only, never followed.
extern std::int64_t fake_edge;

// Adds the vertex arcs and the edge arcs of G to FG; v->f_vertices holds
// [0] entry and [1] exit of v afterwards.
void construct_flow_graph(Graph& G, F_Graph& FG);

// Smallest weight of a vertex set without x and y separating x from y
// (distinct, not adjacent), using the unconnected nodes s and t. FG gets
// its adjacency and capacities back; the two temporary arcs stay in FG.E,
// detached.
long vertex_connectivity_helper(F_Graph& FG, F_Vertex* s, F_Vertex* t, Vertex* y, Vertex* x);

// Gives every forward arc its creation capacity and every reverse arc 0.
void reset_flow_graph(F_Graph& FG);

// Smallest total weight of vertices whose removal disconnects the rest.
long vertex_connectivity(Graph& G);
