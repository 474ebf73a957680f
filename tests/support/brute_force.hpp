// Independent reference answers for small graphs, written without any of
// the solver's code: plain adjacency matrices and exhaustive search.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A small simple graph on vertices 0..n-1.
struct SmallGraph {
  int n = 0;
  std::vector<std::pair<int, int>> edges;  // each unordered pair once, u != v

  // The graph as solver input, vertex i named "v<i>" (isolated vertices are absent).
  std::string edge_list() const;
};

// True when deleting `deleted` (one flag per vertex) leaves every component
// with diameter at most 2.
bool is_two_club_cluster(const SmallGraph& g, const std::vector<bool>& deleted);

// Size of a smallest deletion set, by trying all sets in order of size.
int min_deletion_size(const SmallGraph& g);

// A random graph of the given kind, seeded. Kinds: 0 sparse, 1 dense,
// 2 disconnected (several pieces), 3 with twins, 4 with pendant paths.
SmallGraph random_small_graph(std::uint32_t seed, int n, int kind);
