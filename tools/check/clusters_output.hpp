// The --clusters file: one cluster per line in the order of Clustering
// (largest first, equal sizes by first vertex in input order), the names of
// each in input order separated by single spaces.
#pragma once

#include <string>

#include "tools/check/clusters.hpp"
#include "tools/check/edge_list.hpp"

std::string clusters_text(const EdgeGraph& g, const Clustering& clusters);
