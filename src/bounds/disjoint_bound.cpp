#include "bounds/disjoint_bound.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "graph/traversal.hpp"
#include "search/path_search.hpp"

std::int64_t DISJOINT_BOUND_SHUFFLE_PCT = 50;
float DISJOINT_BOUND_SHUFFLE_DIST = 0.5f;

// Start vertices in ascending degree order.
static bool vertex_compare(Vertex* x, Vertex* y) { return x->deg < y->deg; }

// ---------------------------------------------------------------------------

// Expands b at level i: marks its unreached neighbours for the next level
// and lets b take over a vertex of the next level on a degree sum that is
// not larger (a later vertex wins a tie).
static void expand(Vertex* a, Vertex* b, int i, LevelLists& lists) {
  for (auto& [c, e] : b->edges) {
    if (c == a) continue;
    if (i == 2 && c->residual == 0) continue;
    if (!c->marked) {
      c->marked = true;
      c->tmp = b;
      c->dist = i + 1;
      lists.touched.push_back(c);
      lists.next.push_back(c);
    } else {
      assert(b->dist >= c->tmp->dist);
      Vertex* p = c->tmp;
      if (b->dist == p->dist && b->path_score <= p->path_score) {
        c->tmp = b;
        c->dist = i + 1;
      }
    }
  }
}

// The candidate at distance 3 whose path has the smallest degree sum; the
// first on equal sums.
static Vertex* lightest_candidate(Vertex* a, const std::vector<Vertex*>& candidates) {
  Vertex* chosen = nullptr;
  std::uint64_t best = 0;
  for (Vertex* v : candidates) {
    Vertex* u = v->tmp;
    Vertex* t = u->tmp;
    std::uint64_t score = v->deg + u->deg + t->deg + a->deg;
    if (chosen == nullptr || score < best) {
      chosen = v;
      best = score;
    }
  }
  return chosen;
}

// One packing step from a (see disjoint_bound_find_p4). The vertices it
// marked are left in lists.touched for the caller to clear.
static bool pack_from(Vertex* a, long long& lb, LevelLists& lists) {
  lists.touched.clear();
  if (a->residual == 0) return false;
  lists.current.clear();
  lists.next.clear();
  a->marked = true;
  a->tmp = nullptr;
  a->dist = 0;
  lists.touched.push_back(a);
  lists.current.push_back(a);
  for (int i = 0; i < 3; ++i) {
    for (Vertex* b : lists.current) {
      b->path_score = b->deg + (i == 0 ? 0 : b->tmp->path_score);
      if (i == 2 && !(b->residual > 0 && b->tmp->residual > 0)) continue;
      expand(a, b, i, lists);
    }
    lists.current.swap(lists.next);
    lists.next.clear();
  }

  if (lists.current.empty()) return false;
  Vertex* path[4];
  path_along_tmp(a, lightest_candidate(a, lists.current), path);
  auto [s, t, u, v] = path;
  assert(v->dist == 3);
  assert(u->dist == 2);
  assert(t->dist == 1);
  assert(s->dist == 0);
  std::int64_t m = std::min(std::min(a->residual, t->residual), std::min(u->residual, v->residual));
  a->residual -= m;
  t->residual -= m;
  u->residual -= m;
  v->residual -= m;
  lb += m;
  return true;
}

bool disjoint_bound_find_p4(Graph& G, Vertex* a, long long& lb) {
  static LevelLists lists;
  bool result = pack_from(a, lb, lists);
  clear_touched(lists.touched);
  assert_none_marked(G);
  return result;
}

long long disjoint_bound(Graph& G) {
  static std::vector<Vertex*> order;  // kept with its storage
  order.assign(G.V.begin(), G.V.end());
  std::sort(order.begin(), order.end(), vertex_compare);
  for (Vertex* x : G.V) x->residual = path_weight(x);
  static LevelLists lists;
  long long lb = 0;
  for (Vertex* a : order) {
    while (pack_from(a, lb, lists)) clear_touched(lists.touched);
    clear_touched(lists.touched);
  }
  // Every step cleared what it marked, so one check at the end covers all.
  assert_none_marked(G);
  return lb;
}

// ---------------------------------------------------------------------------

void disjoint_bound_shuffle(std::vector<Vertex*>& order) {
  if (order.empty()) return;
  const std::int64_t length = static_cast<std::int64_t>(order.size());
  for (std::int64_t i = 0; i < length; ++i) {
    int r1 = std::rand();
    if (r1 % 100 >= DISJOINT_BOUND_SHUFFLE_PCT) continue;
    int r2 = std::rand();
    std::int64_t off = static_cast<std::int64_t>(static_cast<float>(r2 % length) * DISJOINT_BOUND_SHUFFLE_DIST);
    int r3 = std::rand();
    std::int64_t j = (r3 % 2 == 1) ? i + off : i - off;
    if (0 <= j && j < length) std::swap(order[i], order[j]);
  }
}
