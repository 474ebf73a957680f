// Path-packing lower bound. Every solution deletes a vertex of every
// shortest path between two vertices at distance 3, so packing such paths
// under vertex capacities (weight, or PERMANENT_PATH_WEIGHT when permanent)
// bounds the weight still to be deleted. Greedy: start vertices in
// ascending degree order, the lightest path by degree sum first.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/compact_graph.hpp"
#include "graph/graph.hpp"
#include "graph/stamps.hpp"
#include "search/core_options.hpp"

struct Workspace;

// The packing over the positions of G.V: the graph as arrays and the
// scratch of the searches, kept between calls with its storage. A position
// counts as reached only while its stamp is the current search's, so
// nothing is cleared after a search.
//
// Levels 1 and 2 of a search, with their parents, do not depend on the
// residuals (only the step to level 3 looks at them), so the repeated steps
// from one start search them once; level 3 has a stamp of its own.
struct Packing {
  std::vector<Vertex*> order;  // the start vertices of disjoint_bound
  std::vector<std::int64_t> residual_by_id;  // what the last packing left of each vertex
  CompactGraph C;
  std::vector<std::int64_t> residual;
  std::vector<std::uint64_t> deg;
  Stamps reached;   // at level 0, 1 or 2
  Stamps reached3;  // at level 3
  std::vector<std::int32_t> dist;
  std::vector<std::uint32_t> parent;  // the position that took it over last
  std::vector<std::uint64_t> score;   // degree sum from the start
  std::vector<std::uint32_t> level;   // level 2 once searched
  std::vector<std::uint32_t> next;    // the level being collected; level 3 at the end
};

// The remaining capacity the packing keeps for v (by vertex id; a new
// entry is 0).
std::int64_t& residual_of(Packing& P, const Vertex* v);

// The packing bound of the live graph, 0 or more. Leaves the residuals as
// the packing left them and every scratch field of the vertices clean.
long long disjoint_bound(Graph& G, Workspace& ws);

// One packing step from start vertex a under the residuals as they are:
// packs the lightest path found and adds its amount to lb (true), or finds
// none (false, lb untouched).
bool disjoint_bound_find_p4(Graph& G, Workspace& ws, Vertex* a, long long& lb);

// Randomly moves some entries of a vertex order a bounded distance, as the
// shuffle settings of `options` say. Not used by the solver, which packs in
// the sorted order.
void disjoint_bound_shuffle(std::vector<Vertex*>& order, const CoreOptions& options);
