// The seed packing of the lower side: vertex-disjoint paths between
// vertices at distance 3. Every solution deletes a vertex of each, so their
// least weights add up to a lower bound, and each path is a core to start
// the lower side from.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/compact_graph.hpp"
#include "solve/model/far_paths.hpp"
#include "solve/model/stop_poll.hpp"

// What the paths add to the lower bound: the least weight of each.
std::int64_t packed_weight(const CompactGraph& g, const std::vector<FarPath>& paths);

// Vertex-disjoint paths a-b-c-d of g with a and d at distance 3: the
// heaviest of greedy packings from the vertices of least degree, the first
// in plain degree order, the others with ties broken at random (from
// `seed`); the best found so far once `stop` says so.
std::vector<FarPath> disjoint_far_paths(const CompactGraph& g, const StopTest& stop = {}, std::uint64_t seed = 0);
