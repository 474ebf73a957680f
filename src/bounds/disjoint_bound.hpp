// Path-packing lower bound. Every solution deletes a vertex of every
// shortest path between two vertices at distance 3, so packing such paths
// under vertex capacities (weight, or PERMANENT_PATH_WEIGHT when permanent)
// bounds the weight still to be deleted. Greedy: start vertices in
// ascending degree order, the lightest path by degree sum first.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/graph.hpp"

// Share of positions disjoint_bound_shuffle moves, in percent.
extern std::int64_t DISJOINT_BOUND_SHUFFLE_PCT;
// Largest move of disjoint_bound_shuffle, as a fraction of the list length.
extern float DISJOINT_BOUND_SHUFFLE_DIST;

// The packing bound of the live graph, 0 or more. Leaves `residual` as the
// packing left it and every other scratch field clean.
long long disjoint_bound(Graph& G);

// One packing step from start vertex a: packs the lightest path found and
// adds its amount to lb (true), or finds none (false, lb untouched).
bool disjoint_bound_find_p4(Graph& G, Vertex* a, long long& lb);

// Randomly moves some entries of a vertex order a bounded distance. Not
// used by the solver, which packs in the sorted order.
void disjoint_bound_shuffle(std::vector<Vertex*>& order);
