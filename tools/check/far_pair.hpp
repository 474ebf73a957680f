// Finding two vertices of one cluster at distance 3, which is what keeps a
// cluster from being a 2-club: a cluster of diameter above 2 always holds a
// pair at distance exactly 3 (take the fourth vertex of a longer shortest
// path).
#pragma once

#include <optional>
#include <vector>

#include "check/clusters.hpp"
#include "check/edge_list.hpp"

// A shortest path u, x, y, w of the live graph with u and w at distance 3,
// or nothing when every cluster has diameter at most 2. u is the smallest
// vertex id with a vertex at distance 3, w the smallest id at distance 3
// from u, and the inner vertices follow the breadth-first search from u
// with neighbours in edge-line order. Costs one search to depth 2 per vertex,
// in all about the sum of the squared degrees.
std::optional<std::vector<int>> find_distance3_path(const EdgeGraph& g, const std::vector<bool>& deleted,
                                                    const Clustering& clusters);
