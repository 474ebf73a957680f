#include "bounds/disjoint_bound.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "graph/live_compact.hpp"
#include "graph/stamps.hpp"
#include "graph/traversal.hpp"
#include "search/path_search.hpp"
#include "search/workspace.hpp"

// Start vertices in ascending degree order.
static bool vertex_compare(Vertex* x, Vertex* y) { return x->deg < y->deg; }

// ---------------------------------------------------------------------------

namespace {

constexpr std::uint32_t NONE = static_cast<std::uint32_t>(-1);

// Sets up the arrays for G, the residuals taken from those kept by id.
void prepare(const Graph& G, Packing& P) {
  build_live_compact(G, P.C);
  std::size_t n = G.V.size();
  P.residual.resize(n);
  P.deg.resize(n);
  for (std::size_t x = 0; x < n; ++x) {
    P.residual[x] = residual_of(P, G.V[x]);
    P.deg[x] = G.V[x]->deg;
  }
  fit_stamps(P.reached, n);
  fit_stamps(P.reached3, n);
  P.dist.resize(n);
  P.parent.resize(n);
  P.score.resize(n);
}

// Keeps the residuals by id for the next step.
void write_back(Graph& G, Packing& P) {
  for (std::size_t x = 0; x < G.V.size(); ++x) residual_of(P, G.V[x]) = P.residual[x];
}

// c, reached again from b one level up: b takes it over on a degree sum
// that is not larger (a later position wins a tie).
inline void take_over(Packing& P, std::uint32_t b, std::uint32_t c, int i) {
  std::uint32_t p = P.parent[c];
  assert(P.dist[b] >= P.dist[p]);
  if (P.dist[b] == P.dist[p] && P.score[b] <= P.score[p]) {
    P.parent[c] = b;
    P.dist[c] = i + 1;
  }
}

// Expands b at level 0 or 1: reaches its unreached neighbours for the next
// level, and takes over the ones reached already.
void expand(Packing& P, std::uint32_t a, std::uint32_t b, int i) {
  for (std::uint32_t c : P.C.neighbours(b)) {
    if (c == a) continue;
    if (!stamped(P.reached, c)) {
      stamp(P.reached, c);
      P.parent[c] = b;
      P.dist[c] = i + 1;
      P.next.push_back(c);
    } else {
      take_over(P, b, c, i);
    }
  }
}

// Expands b at level 2 under the residuals: as expand, over the
// neighbours with residual left only. A neighbour at level 1 or 2 has its
// parent a level below b, so b cannot take it over and it is passed by.
void expand_to_3(Packing& P, std::uint32_t a, std::uint32_t b) {
  for (std::uint32_t c : P.C.neighbours(b)) {
    if (c == a) continue;
    if (P.residual[c] == 0 || stamped(P.reached, c)) continue;
    if (!stamped(P.reached3, c)) {
      stamp(P.reached3, c);
      P.parent[c] = b;
      P.dist[c] = 3;
      P.next.push_back(c);
    } else {
      take_over(P, b, c, 2);
    }
  }
}

// Levels 0 to 2 of the search from a, with the degree sums of level 2.
void search_to_level_2(Packing& P, std::uint32_t a) {
  clear_stamps(P.reached);
  stamp(P.reached, a);
  P.parent[a] = NONE;
  P.dist[a] = 0;
  P.level.assign(1, a);
  for (int i = 0; i < 2; ++i) {
    P.next.clear();
    for (std::uint32_t b : P.level) {
      P.score[b] = P.deg[b] + (i == 0 ? 0 : P.score[P.parent[b]]);
      expand(P, a, b, i);
    }
    P.level.swap(P.next);
  }
  for (std::uint32_t b : P.level) P.score[b] = P.deg[b] + P.score[P.parent[b]];
}

// Level 3 of the search from a under the current residuals, into P.next:
// only a level-2 vertex with residual left whose parent has residual left
// is expanded.
void search_level_3(Packing& P, std::uint32_t a) {
  clear_stamps(P.reached3);
  P.next.clear();
  for (std::uint32_t b : P.level)
    if (P.residual[b] > 0 && P.residual[P.parent[b]] > 0) expand_to_3(P, a, b);
}

// The candidate at distance 3 whose path has the smallest degree sum; the
// first on equal sums.
std::uint32_t lightest_candidate(const Packing& P, std::uint32_t a) {
  std::uint32_t chosen = NONE;
  std::uint64_t best = 0;
  for (std::uint32_t v : P.next) {
    std::uint32_t u = P.parent[v];
    std::uint32_t t = P.parent[u];
    std::uint64_t score = P.deg[v] + P.deg[u] + P.deg[t] + P.deg[a];
    if (chosen == NONE || score < best) {
      chosen = v;
      best = score;
    }
  }
  return chosen;
}

// One packing step from a (see disjoint_bound_find_p4). `fresh` is false
// when the step before was a successful one from the same a, whose levels 1
// and 2 still hold.
bool pack_from(Packing& P, std::uint32_t a, long long& lb, bool fresh) {
  if (P.residual[a] == 0) return false;
  if (fresh) search_to_level_2(P, a);
  search_level_3(P, a);
  if (P.next.empty()) return false;
  std::uint32_t v = lightest_candidate(P, a);
  std::uint32_t u = P.parent[v];
  std::uint32_t t = P.parent[u];
  assert(P.dist[v] == 3);
  assert(P.dist[u] == 2);
  assert(P.dist[t] == 1);
  assert(P.parent[t] == a);
  std::int64_t m = std::min(std::min(P.residual[a], P.residual[t]), std::min(P.residual[u], P.residual[v]));
  P.residual[a] -= m;
  P.residual[t] -= m;
  P.residual[u] -= m;
  P.residual[v] -= m;
  lb += m;
  return true;
}

}  // namespace

std::int64_t& residual_of(Packing& P, const Vertex* v) {
  if (v->id >= P.residual_by_id.size()) P.residual_by_id.resize(v->id + 1, 0);
  return P.residual_by_id[v->id];
}

bool disjoint_bound_find_p4(Graph& G, Workspace& ws, Vertex* a, long long& lb) {
  Packing& P = ws.packing;
  if (a->deg == 0) return false;  // no path from a
  prepare(G, P);
  bool result = pack_from(P, static_cast<std::uint32_t>(a->iterV), lb, true);
  write_back(G, P);
  assert_none_marked(G);
  return result;
}

long long disjoint_bound(Graph& G, Workspace& ws) {
  Packing& P = ws.packing;
  std::vector<Vertex*>& order = P.order;
  order.assign(G.V.begin(), G.V.end());
  std::sort(order.begin(), order.end(), vertex_compare);
  for (Vertex* x : G.V) residual_of(P, x) = path_weight(x);
  prepare(G, P);
  long long lb = 0;
  for (Vertex* a : order)
    for (bool fresh = true; pack_from(P, static_cast<std::uint32_t>(a->iterV), lb, fresh);) fresh = false;
  write_back(G, P);
  // The searches leave the vertex records alone: no vertex may be marked.
  assert_none_marked(G);
  return lb;
}

// ---------------------------------------------------------------------------

void disjoint_bound_shuffle(std::vector<Vertex*>& order, const CoreOptions& options) {
  if (order.empty()) return;
  const std::int64_t length = static_cast<std::int64_t>(order.size());
  for (std::int64_t i = 0; i < length; ++i) {
    int r1 = std::rand();
    if (r1 % 100 >= options.shuffle_pct) continue;
    int r2 = std::rand();
    std::int64_t off = static_cast<std::int64_t>(static_cast<float>(r2 % length) * options.shuffle_dist);
    int r3 = std::rand();
    std::int64_t j = (r3 % 2 == 1) ? i + off : i - off;
    if (0 <= j && j < length) std::swap(order[i], order[j]);
  }
}
