// Finding two vertices of one cluster at distance 3, which is what keeps a
// cluster from being a 2-club: a cluster of diameter above 2 always holds a
// pair at distance exactly 3 (take the fourth vertex of a longer shortest
// path).
#pragma once

#include <optional>
#include <vector>

#include "tools/check/clusters.hpp"
#include "tools/check/edge_list.hpp"

// A shortest path u, x, y, w of the live graph with u and w at distance 3,
// or nothing when every cluster has diameter at most 2. u is the smallest
// vertex id with a vertex at distance 3, w the smallest id at distance 3
// from u, and the inner vertices follow the breadth-first search from u
// with neighbours in edge-line order.
//
// A cluster with a vertex adjacent to all others is skipped. Each other
// vertex v is tested either by a search to depth 2 or, when a member of N[v]
// is adjacent to at least a quarter of the cluster, by looking only at the
// members outside that hub's closed neighbourhood; the second stops and
// falls back to the first once it has read as much as the search would. So
// a vertex costs at most about twice its search (O(m)), and graphs built
// around hubs, such as stars and cliques with short tails, take time
// near-linear in their edges.
std::optional<std::vector<int>> find_distance3_path(const EdgeGraph& g, const std::vector<bool>& deleted,
                                                    const Clustering& clusters);
