// Seeded graph families for the microbenchmarks, produced as edge-list text
// and read through the solver's own reader.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "graph/graph.hpp"
#include "graph/reader.hpp"

namespace bench {

using EdgeList = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// n vertices, about n * avg_degree / 2 distinct random edges.
inline EdgeList random_sparse(std::uint64_t n, double avg_degree, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<std::uint64_t> pick(0, n - 1);
  const auto m = static_cast<std::uint64_t>(static_cast<double>(n) * avg_degree / 2);
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  EdgeList edges;
  while (edges.size() < m) {
    std::uint64_t a = pick(rng), b = pick(rng);
    if (a == b) continue;
    if (!seen.insert({std::min(a, b), std::max(a, b)}).second) continue;
    edges.emplace_back(a, b);
  }
  return edges;
}

// Clusters of `size` vertices, each a 2-club (a star through the first
// vertex plus inner edges with probability p_in), joined by `noise` random
// edges between clusters and cut by removing `noise` inner edges.
inline EdgeList planted_clusters(std::uint64_t clusters, std::uint64_t size, double p_in,
                                 std::uint64_t noise, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::bernoulli_distribution inner(p_in);
  std::set<std::pair<std::uint64_t, std::uint64_t>> set;
  for (std::uint64_t c = 0; c < clusters; ++c) {
    std::uint64_t base = c * size;
    for (std::uint64_t i = 1; i < size; ++i) set.insert({base, base + i});
    for (std::uint64_t i = 1; i < size; ++i)
      for (std::uint64_t j = i + 1; j < size; ++j)
        if (inner(rng)) set.insert({base + i, base + j});
  }
  const std::uint64_t n = clusters * size;
  std::uniform_int_distribution<std::uint64_t> pick(0, n - 1);
  for (std::uint64_t i = 0; i < noise && !set.empty(); ++i) {
    auto it = set.begin();
    std::advance(it, static_cast<long>(pick(rng) % set.size()));
    set.erase(it);
  }
  for (std::uint64_t added = 0; added < noise;) {
    std::uint64_t a = pick(rng), b = pick(rng);
    if (a / size == b / size) continue;
    if (set.insert({std::min(a, b), std::max(a, b)}).second) ++added;
  }
  return EdgeList(set.begin(), set.end());
}

// A w x h grid.
inline EdgeList grid(std::uint64_t w, std::uint64_t h) {
  EdgeList edges;
  for (std::uint64_t y = 0; y < h; ++y)
    for (std::uint64_t x = 0; x < w; ++x) {
      std::uint64_t v = y * w + x;
      if (x + 1 < w) edges.emplace_back(v, v + 1);
      if (y + 1 < h) edges.emplace_back(v, v + w);
    }
  return edges;
}

inline std::string to_text(const EdgeList& edges) {
  std::string text;
  for (auto [a, b] : edges) {
    text += 'v';
    text += std::to_string(a);
    text += ' ';
    text += 'v';
    text += std::to_string(b);
    text += '\n';
  }
  return text;
}

// A graph read from an edge list, with the records it owns.
struct Instance {
  GraphStore store;
  Graph G;  // destroyed before the records it points at
};

inline std::unique_ptr<Instance> load(const EdgeList& edges) {
  auto inst = std::make_unique<Instance>();
  std::istringstream in(to_text(edges));
  read_edge_list(in, inst->G, inst->store);
  return inst;
}

}  // namespace bench
