// Weighted vertex connectivity of the live graph through one vertex-split
// flow network: each vertex is an entry node and an exit node joined by an
// arc of the vertex's weight, each edge two unbounded arcs between exit
// and entry nodes. Not used by the solver.
#pragma once

#include <cstdint>
#include <vector>

#include "flow/flow.hpp"
#include "graph/graph.hpp"
#include "search/core_options.hpp"

struct Workspace;

// Capacity that never limits a flow; also the start of a minimum search.
extern const long infty;

// The marker of arcs that stand for no graph edge (CoreOptions::fake_edge).
Edge* fake_edge_marker(const CoreOptions& options);

// The entry and the exit node of each vertex in a vertex-split network, by
// vertex id.
struct SplitNodes {
  std::vector<F_Vertex*> entry;
  std::vector<F_Vertex*> exit;
};

inline F_Vertex* entry_node(const SplitNodes& nodes, const Vertex* v) { return nodes.entry[v->id]; }
inline F_Vertex* exit_node(const SplitNodes& nodes, const Vertex* v) { return nodes.exit[v->id]; }

// Adds the vertex arcs and the edge arcs of G to FG, and the nodes of each
// vertex to `nodes`.
void construct_flow_graph(Graph& G, F_Graph& FG, SplitNodes& nodes, const CoreOptions& options);

// Smallest weight of a vertex set without x and y separating x from y
// (distinct, not adjacent), using the unconnected nodes s and t. FG gets
// its adjacency and capacities back; the two temporary arcs stay in FG.E,
// detached.
long vertex_connectivity_helper(F_Graph& FG, const SplitNodes& nodes, F_Vertex* s, F_Vertex* t,
                                Vertex* y, Vertex* x, const CoreOptions& options);

// Gives every forward arc its creation capacity and every reverse arc 0.
void reset_flow_graph(F_Graph& FG);

// Smallest total weight of vertices whose removal disconnects the rest; the
// network's records come from the workspace's pools.
long vertex_connectivity(Graph& G, Workspace& ws);
