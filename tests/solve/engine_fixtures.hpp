// Fixtures for the engine tests: compact graphs from letters or from the
// brute-force module's small graphs, and reference answers that use none of
// the engine's code (only its graph's neighbour lists).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "graph/compact_graph.hpp"
#include "solve/model/reduce.hpp"
#include "solve/model/stop_poll.hpp"
#include "support/brute_force.hpp"

namespace engine_fixtures {

// The graph of "ab bc cd": each word an edge between two letters, vertex
// 'a' + i being i; `n` vertices at least (so that isolated ones exist).
inline CompactGraph letters(const std::string& edges, VertexId n = 0, std::vector<std::int64_t> weights = {}) {
  std::vector<std::pair<VertexId, VertexId>> list;
  std::istringstream in(edges);
  std::string word;
  while (in >> word) {
    VertexId u = static_cast<VertexId>(word.at(0) - 'a'), v = static_cast<VertexId>(word.at(1) - 'a');
    list.emplace_back(u, v);
    n = std::max<VertexId>(n, std::max(u, v) + 1);
  }
  if (!weights.empty()) weights.resize(n, 1);
  return make_compact_graph(n, list, std::move(weights));
}

// The vertices flagged in a set written as letters, "bd" for {1, 3}.
inline std::vector<char> set_of(const std::string& names, VertexId n) {
  std::vector<char> flags(n, 0);
  for (char c : names) flags.at(static_cast<std::size_t>(c - 'a')) = 1;
  return flags;
}

// The flagged vertices as letters.
inline std::string letters_of(const std::vector<char>& flags) {
  std::string out;
  for (std::size_t v = 0; v < flags.size(); ++v)
    if (flags[v]) out += static_cast<char>('a' + v);
  return out;
}

inline CompactGraph compact(const SmallGraph& g, std::vector<std::int64_t> weights = {}) {
  std::vector<std::pair<VertexId, VertexId>> list;
  for (auto [u, v] : g.edges) list.emplace_back(static_cast<VertexId>(u), static_cast<VertexId>(v));
  return make_compact_graph(static_cast<VertexId>(g.n), list, std::move(weights));
}

inline SmallGraph small(const CompactGraph& g) {
  SmallGraph s;
  s.n = static_cast<int>(g.size());
  for (VertexId u = 0; u < g.size(); ++u)
    for (VertexId v : g.neighbours(u))
      if (u < v) s.edges.emplace_back(static_cast<int>(u), static_cast<int>(v));
  return s;
}

// True when deleting `deleted` leaves only 2-clubs, by the brute-force module.
inline bool valid_deletion(const CompactGraph& g, const std::vector<char>& deleted) {
  return is_two_club_cluster(small(g), std::vector<bool>(deleted.begin(), deleted.end()));
}

// Every deletion set of g (at most 16 vertices) as a bit mask, in order.
inline std::vector<char> from_mask(std::uint32_t mask, VertexId n) {
  std::vector<char> flags(n, 0);
  for (VertexId v = 0; v < n; ++v) flags[v] = (mask >> v) & 1u;
  return flags;
}

// The least total weight of a valid deletion set, by the brute-force module.
inline std::int64_t min_weight_deletion(const CompactGraph& g) { return min_deletion_weight(small(g), g.weight); }

// Random weights 1..top, seeded.
inline std::vector<std::int64_t> random_weights(std::uint32_t seed, VertexId n, std::int64_t top) {
  std::mt19937 rng(seed);
  std::vector<std::int64_t> w(n);
  for (auto& x : w) x = 1 + static_cast<std::int64_t>(rng() % static_cast<std::uint32_t>(top));
  return w;
}

// The least cost of a valid set deleting no kept vertex; -1 when none is.
inline std::int64_t least_keeping_cost(const CompactGraph& g, const std::vector<std::int64_t>& cost,
                                const std::vector<char>& kept) {
  std::int64_t best = -1;
  for (std::uint32_t mask = 0; mask < (1u << g.size()); ++mask) {
    std::vector<char> deleted = from_mask(mask, g.size());
    std::int64_t sum = 0;
    bool allowed = true;
    for (VertexId v = 0; v < g.size(); ++v) {
      if (deleted[v]) sum += cost[v];
      allowed = allowed && !(deleted[v] && kept[v]);
    }
    if (allowed && (best < 0 || sum < best) && valid_deletion(g, deleted)) best = sum;
  }
  return best;
}

// A seeded random graph of every kind of the brute-force module in turn:
// graph i has kind i % 5 and between min_n and max_n vertices.
inline SmallGraph varied_graph(int i, int min_n, int max_n) {
  int kind = i % 5;
  int n = min_n + (i / 5) % (max_n - min_n + 1);
  return random_small_graph(static_cast<std::uint32_t>(7000 + i), n, kind);
}

// The components that reduce_and_split makes of random graphs, given
// random weights (heavier and more varied than twins give).
inline std::vector<Component> weighted_components(int first, int count) {
  std::vector<Component> components;
  for (int i = first; components.size() < static_cast<std::size_t>(count); ++i) {
    for (Component& c : reduce_and_split(compact(varied_graph(i, 5, 13)))) {
      c.graph.weight = random_weights(static_cast<std::uint32_t>(i), c.graph.size(), 1 + i % 4);
      // The pendant rule weighs its vertices: fixed again for the new weights.
      c.fixed = fixed_kept_vertices(c.graph);
      components.push_back(std::move(c));
    }
  }
  return components;
}

// A uniform random graph: `m` distinct edges among `n` vertices, seeded.
inline CompactGraph random_sparse(std::uint32_t seed, VertexId n, std::size_t m) {
  std::mt19937 rng(seed);
  std::set<std::pair<VertexId, VertexId>> edges;
  while (edges.size() < m) {
    VertexId u = rng() % n, v = rng() % n;
    if (u != v) edges.insert(std::minmax(u, v));
  }
  return make_compact_graph(n, {edges.begin(), edges.end()});
}

// A stop test that counts its looks in `looks` and says stop from the
// look after the `k`-th on: stopping depends on the work done, not on time.
inline StopTest stop_after_looks(int k, int& looks) {
  return [k, &looks] { return ++looks > k; };
}

}  // namespace engine_fixtures
