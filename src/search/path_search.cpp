#include "search/path_search.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

#include "graph/traversal.hpp"

void heaviest_paths_from(Vertex* a, LevelLists& lists) {
  lists.touched.clear();
  lists.current.clear();
  lists.next.clear();
  assert(!a->marked);
  a->marked = true;
  a->dist = 0;
  a->tmp = nullptr;
  lists.touched.push_back(a);
  lists.current.push_back(a);
  for (int dist = 0; dist < 3; ++dist) {
    for (Vertex* b : lists.current) {
      assert(b->dist == dist);
      assert(b->marked);
      b->path_score = path_weight(b) + (dist > 0 ? b->tmp->path_score : 0);
      for (auto& [c, e] : b->edges) {
        if (!c->marked) {
          c->tmp = b;
          c->dist = dist + 1;
          c->marked = true;
          lists.next.push_back(c);
          lists.touched.push_back(c);
        } else if (c != a) {
          assert(b->dist >= c->tmp->dist);
          Vertex* p = c->tmp;
          if (b->dist == p->dist && b->path_score >= p->path_score) {
            c->tmp = b;
            c->dist = dist + 1;
          }
        }
      }
    }
    lists.current.swap(lists.next);
    lists.next.clear();
  }
}

// Takes the heaviest path from start vertex a to a vertex at distance 3
// into `path` when it is strictly heavier than `best`.
static void keep_heaviest_from(Vertex* a, const LevelLists& lists, std::int64_t& best,
                               Vertex* path[4]) {
  for (Vertex* v : lists.current) {
    assert(v->dist == 3);
    Vertex* found[4];
    path_along_tmp(a, v, found);
    std::int64_t weight = path_weight(found[0]) + path_weight(found[1]) + path_weight(found[2]) +
                          path_weight(found[3]);
    if (weight > best) {
      best = weight;
      for (int j = 0; j < 4; ++j) path[j] = found[j];
    }
  }
}

// The three largest path weights in G.V, largest first (0 where G.V has
// fewer vertices).
static void three_heaviest(const Graph& G, std::int64_t top[3]) {
  top[0] = top[1] = top[2] = 0;
  for (Vertex* x : G.V) {
    std::int64_t w = path_weight(x);
    if (w > top[2]) {
      top[2] = w;
      if (top[2] > top[1]) std::swap(top[1], top[2]);
      if (top[1] > top[0]) std::swap(top[0], top[1]);
    }
  }
}

// No path s-b-c-d weighs more than this: the heaviest b-c step next to s,
// then the heaviest vertex anywhere for d.
static std::int64_t heaviest_path_bound(Vertex* s, std::int64_t heaviest) {
  std::int64_t step = 0;
  for (auto& [b, e] : s->edges) {
    std::int64_t next = 0;
    for (auto& [c, f] : b->edges)
      if (c != s) next = std::max(next, path_weight(c));
    step = std::max(step, path_weight(b) + next);
  }
  return path_weight(s) + step + heaviest;
}

void find_p4(Graph& G, Vertex*& a, Vertex*& b, Vertex*& c, Vertex*& d) {
  Vertex* path[4] = {nullptr, nullptr, nullptr, nullptr};
  std::int64_t best = 0;
  static LevelLists lists;  // kept between calls with its storage
  std::int64_t top[3];
  three_heaviest(G, top);
  for (Vertex* start : G.V) {
    // Only a strictly heavier path replaces the best, so a start whose
    // paths cannot be heavier need not be searched.
    if (path_weight(start) + top[0] + top[1] + top[2] <= best) continue;
    if (heaviest_path_bound(start, top[0]) <= best) continue;
    heaviest_paths_from(start, lists);
    keep_heaviest_from(start, lists, best, path);
    clear_touched(lists.touched);
  }
  // Every search cleared what it marked, so one check at the end covers
  // all of them.
  assert_none_marked(G);
  a = path[0];
  b = path[1];
  c = path[2];
  d = path[3];
}

void component_dfs(Vertex* v, unsigned long label) {
  std::vector<Vertex*> stack;
  v->component = label;
  stack.push_back(v);
  while (!stack.empty()) {
    Vertex* x = stack.back();
    stack.pop_back();
    for (auto& [w, e] : x->edges) {
      if (w->component == 0) {
        w->component = label;
        stack.push_back(w);
      }
    }
  }
}
