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

// Most vertices min_deletion_weight takes: one bit each in a word.
constexpr int BIT_MASK_MAX_N = 63;

// Least total weight of a deletion set of g (at most BIT_MASK_MAX_N
// vertices), with `weights` per vertex (every one at least 1; empty: all 1):
// the sets are tried as bit masks in order of size until no larger one can
// weigh less.
std::int64_t min_deletion_weight(const SmallGraph& g, const std::vector<std::int64_t>& weights = {});

// Size of a smallest deletion set.
int min_deletion_size(const SmallGraph& g);

// A random graph of the given kind, seeded. Kinds: 0 sparse, 1 dense,
// 2 disconnected (several pieces), 3 with twins, 4 with pendant paths.
SmallGraph random_small_graph(std::uint32_t seed, int n, int kind);
