// The connected components left after the deletion: the clusters.
#pragma once

#include <vector>

#include "tools/check/edge_list.hpp"

struct Clustering {
  std::vector<std::vector<int>> members;  // largest first, equal sizes by smallest vertex id; ids ascending
  std::vector<int> cluster_of;            // index into members by vertex id, -1 for a deleted vertex
};

// Every vertex not in `deleted` lies in exactly one cluster (a vertex whose
// neighbours are all deleted is a cluster of its own).
Clustering find_clusters(const EdgeGraph& g, const std::vector<bool>& deleted);
