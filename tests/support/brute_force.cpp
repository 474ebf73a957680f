/*
 * Finds the lightest vertex deletion that leaves only 2-clubs by going through vertex subsets in
 * order of size, and builds seeded random graphs to try things on. Validity is checked in two
 * separate ways: is_two_club_cluster searches breadth first over adjacency lists, while the subset
 * search uses alive_are_two_clubs on masks in which bit v stands for vertex v. min_deletion_weight
 * steps through the subsets with next_of_same_size, weighs each with weight_of and tests only
 * those lighter than the best so far.
 */
#include "support/brute_force.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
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
        // In the path 0-1-2-3 the search from 0 gives vertex 3 distance 3 and fails. Vertices
        // never reached keep -1, so separate components do no harm.
        if (dist[y] > 2) return false;
        q.push(y);
      }
    }
  }
  return true;
}

namespace {

using Mask = std::uint64_t;

// True when no vertex of `alive` has another one of `alive` at distance 3
// or more in the subgraph induced by `alive`: every component is a 2-club.
bool alive_are_two_clubs(const std::vector<Mask>& adj, Mask alive) {
  for (Mask rest = alive; rest != 0; rest &= rest - 1) {
    int v = std::countr_zero(rest);
    Mask ball1 = (adj[v] & alive) | (Mask{1} << v);
    Mask ball2 = ball1;
    for (Mask b = ball1; b != 0; b &= b - 1) ball2 |= adj[std::countr_zero(b)] & alive;
    // A neighbour of the outer ring outside ball2 is exactly 3 steps from v. In the path 0-1-2-3
    // with v = 0, ball1 is 0b0011, ball2 is 0b0111 and vertex 2 leads on to 0b1000.
    for (Mask b = ball2 & ~ball1; b != 0; b &= b - 1)
      if ((adj[std::countr_zero(b)] & alive & ~ball2) != 0) return false;
  }
  return true;
}

std::int64_t weight_of(Mask set, const std::vector<std::int64_t>& weights) {
  if (weights.empty()) return std::popcount(set);
  std::int64_t sum = 0;
  for (Mask b = set; b != 0; b &= b - 1) sum += weights[std::countr_zero(b)];
  return sum;
}

// The set of the same size after `s` in increasing order (Gosper's
// step), or 0 past the last one below `all`.
Mask next_of_same_size(Mask s, Mask all) {
  // c is the lowest set bit and a divisor, so s must not be 0. From 0b0110, c is 2, r is 8 and (14
  // >> 2) / 2 is 1, giving 0b1001.
  Mask c = s & -s;
  Mask r = s + c;
  Mask next = (((r ^ s) >> 2) / c) | r;
  return next <= all ? next : 0;
}

}  // namespace

std::int64_t min_deletion_weight(const SmallGraph& g, const std::vector<std::int64_t>& weights) {
  assert(g.n <= BIT_MASK_MAX_N);
  assert(weights.empty() || static_cast<int>(weights.size()) == g.n);
  std::vector<Mask> adj(g.n, 0);
  for (auto [u, v] : g.edges) {
    adj[u] |= Mask{1} << v;
    adj[v] |= Mask{1} << u;
  }
  const Mask all = (Mask{1} << g.n) - 1;
  if (alive_are_two_clubs(adj, all)) return 0;
  std::int64_t best = weight_of(all, weights);  // deleting everything always works
  // Every vertex weighs at least 1, so no set of more than `best` vertices
  // can weigh less than the best one found.
  for (int size = 1; size <= g.n && size < best; ++size)
    for (Mask s = (Mask{1} << size) - 1; s != 0; s = next_of_same_size(s, all)) {
      std::int64_t w = weight_of(s, weights);
      // Comparing weights first spares the costlier check for sets that could not improve the
      // result.
      if (w < best && alive_are_two_clubs(adj, all & ~s)) best = w;
    }
  return best;
}

int min_deletion_size(const SmallGraph& g) { return static_cast<int>(min_deletion_weight(g)); }

// The seed fixes the graph for a given standard library. Kind 3 needs n of at least 2 and the
// default kind at least 3, because their base parts have those minimum sizes.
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
      // Gives 2 to 4 groups by remainder, with no edge between groups.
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
        // Each later vertex copies the base neighbours of a random base vertex, which makes twins;
        // half the time the two are joined as well.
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
        // With chance 0.7 the tail grows on from v, otherwise the next one starts at a random core
        // vertex, so long paths hang off a denser core.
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
