#include "support/brute_force.hpp"

#include <algorithm>
#include <queue>
#include <random>

std::string SmallGraph::edge_list() const {
  std::string out;
  for (auto [u, v] : edges) out += "v" + std::to_string(u) + " v" + std::to_string(v) + "\n";
  return out;
}

bool is_two_club_cluster(const SmallGraph& g, const std::vector<bool>& deleted) {
  std::vector<std::vector<int>> adj(g.n);
  for (auto [u, v] : g.edges) {
    if (deleted[u] || deleted[v]) continue;
    adj[u].push_back(v);
    adj[v].push_back(u);
  }
  for (int s = 0; s < g.n; ++s) {
    if (deleted[s]) continue;
    std::vector<int> dist(g.n, -1);
    std::queue<int> q;
    dist[s] = 0;
    q.push(s);
    while (!q.empty()) {
      int x = q.front();
      q.pop();
      for (int y : adj[x]) {
        if (dist[y] >= 0) continue;
        dist[y] = dist[x] + 1;
        if (dist[y] > 2) return false;
        q.push(y);
      }
    }
  }
  return true;
}

namespace {

bool try_sets(const SmallGraph& g, std::vector<bool>& deleted, int from, int left) {
  if (left == 0) return is_two_club_cluster(g, deleted);
  for (int v = from; v < g.n; ++v) {
    deleted[v] = true;
    if (try_sets(g, deleted, v + 1, left - 1)) return true;
    deleted[v] = false;
  }
  return false;
}

}  // namespace

int min_deletion_size(const SmallGraph& g) {
  for (int size = 0; size <= g.n; ++size) {
    std::vector<bool> deleted(g.n, false);
    if (try_sets(g, deleted, 0, size)) return size;
  }
  return g.n;
}

SmallGraph random_small_graph(std::uint32_t seed, int n, int kind) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> coin(0.0, 1.0);
  std::vector<std::vector<bool>> adj(n, std::vector<bool>(n, false));
  auto add = [&](int u, int v) {
    if (u != v) adj[u][v] = adj[v][u] = true;
  };
  switch (kind) {
    case 0:
    case 1: {
      double p = kind == 0 ? 0.2 : 0.6;
      for (int u = 0; u < n; ++u)
        for (int v = u + 1; v < n; ++v)
          if (coin(rng) < p) add(u, v);
      break;
    }
    case 2: {
      int pieces = 2 + static_cast<int>(rng() % 3);
      for (int u = 0; u < n; ++u)
        for (int v = u + 1; v < n; ++v)
          if (u % pieces == v % pieces && coin(rng) < 0.45) add(u, v);
      break;
    }
    case 3: {
      int base = std::max(2, n / 2);
      for (int u = 0; u < base; ++u)
        for (int v = u + 1; v < base; ++v)
          if (coin(rng) < 0.3) add(u, v);
      for (int t = base; t < n; ++t) {
        int original = static_cast<int>(rng() % base);
        for (int w = 0; w < base; ++w)
          if (adj[original][w]) add(t, w);
        if (coin(rng) < 0.5) add(t, original);
      }
      break;
    }
    default: {
      int core = std::max(3, n / 2);
      for (int u = 0; u < core; ++u)
        for (int v = u + 1; v < core; ++v)
          if (coin(rng) < 0.35) add(u, v);
      int prev = static_cast<int>(rng() % core);
      for (int v = core; v < n; ++v) {
        add(prev, v);
        prev = coin(rng) < 0.7 ? v : static_cast<int>(rng() % core);
      }
      break;
    }
  }
  SmallGraph g;
  g.n = n;
  // Random vertex order on output so the input order varies too.
  std::vector<std::pair<int, int>> edges;
  for (int u = 0; u < n; ++u)
    for (int v = u + 1; v < n; ++v)
      if (adj[u][v]) {
        if (coin(rng) < 0.5) edges.emplace_back(u, v);
        else edges.emplace_back(v, u);
      }
  std::shuffle(edges.begin(), edges.end(), rng);
  g.edges = edges;
  return g;
}
