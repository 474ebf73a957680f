#include "search/path_search.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

#include "graph/stamps.hpp"
#include "graph/traversal.hpp"
#include "search/workspace.hpp"

void heaviest_paths_from(Vertex* a, LevelLists& lists) {
  lists.touched.clear();
  lists.current.clear();
  lists.next.clear();
  std::vector<std::int64_t>& score = lists.score;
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
      if (b->id >= score.size()) score.resize(b->id + 1);
      score[b->id] = path_weight(b) + (dist > 0 ? score[b->tmp->id] : 0);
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
          if (b->dist == p->dist && score[b->id] >= score[p->id]) {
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

namespace {

constexpr std::uint32_t NONE = static_cast<std::uint32_t>(-1);

void start_call(Heaviest& H, std::size_t n) {
  clear_stamps(H.known);
  fit_stamps(H.known, n);
  if (H.top.size() < n) {
    H.top.resize(n);
    H.top_at.resize(n);
    H.second.resize(n);
  }
}

// Fills H for x from value(y) over the neighbours y of x, unless known.
template <class Value>
void find_heaviest(Heaviest& H, Vertex* x, Value value) {
  std::size_t at = x->iterV;
  if (stamped(H.known, at)) return;
  std::int64_t top = 0, second = 0;
  std::uint32_t top_at = NONE;
  for (auto& [y, e] : x->edges) {
    std::int64_t v = value(y);
    if (top_at == NONE || v > top) {
      if (top_at != NONE) second = std::max(second, top);
      top = v;
      top_at = static_cast<std::uint32_t>(y->iterV);
    } else {
      second = std::max(second, v);
    }
  }
  H.top[at] = top;
  H.top_at[at] = top_at;
  H.second[at] = second;
  stamp(H.known, at);
}

// The largest value of H over the neighbours of x other than y.
std::int64_t heaviest_except(const Heaviest& H, Vertex* x, Vertex* y) {
  return H.top_at[x->iterV] == y->iterV ? H.second[x->iterV] : H.top[x->iterV];
}

// The heaviest neighbour of c other than b.
std::int64_t neighbour_except(Heaviest& neighbour, Vertex* c, Vertex* b) {
  find_heaviest(neighbour, c, [](Vertex* y) { return path_weight(y); });
  return heaviest_except(neighbour, c, b);
}

// The heaviest tail c-d below b other than through s: c a neighbour of b
// other than s, d a neighbour of c other than b.
std::int64_t tail_except(Heaviest& tail, Heaviest& neighbour, Vertex* b, Vertex* s) {
  find_heaviest(tail, b, [&](Vertex* c) { return path_weight(c) + neighbour_except(neighbour, c, b); });
  return heaviest_except(tail, b, s);
}

}  // namespace

// No path s-b-c-d weighs more than this: the heaviest b-c step next to s,
// then the heaviest vertex anywhere for d.
static std::int64_t heaviest_step_bound(Vertex* s, Heaviest& neighbour, std::int64_t heaviest) {
  std::int64_t step = 0;
  for (auto& [b, e] : s->edges) step = std::max(step, path_weight(b) + neighbour_except(neighbour, b, s));
  return path_weight(s) + step + heaviest;
}

// A closer bound at more cost: the heaviest b next to s with the heaviest
// tail c-d next to b, c other than s and d other than b.
static std::int64_t heaviest_tail_bound(Vertex* s, Heaviest& tail, Heaviest& neighbour) {
  std::int64_t step = 0;
  for (auto& [b, e] : s->edges) step = std::max(step, path_weight(b) + tail_except(tail, neighbour, b, s));
  return path_weight(s) + step;
}

// True when no path from `start` can be heavier than `best`. Every path
// weighs at least 4, so before a first path no bound rules a start out.
static bool cannot_beat(Vertex* start, std::int64_t best, const std::int64_t top[3], Heaviest& tail,
                        Heaviest& neighbour) {
  if (path_weight(start) + top[0] + top[1] + top[2] <= best) return true;
  if (best == 0) return false;
  return heaviest_step_bound(start, neighbour, top[0]) <= best ||
         heaviest_tail_bound(start, tail, neighbour) <= best;
}

void find_p4(Graph& G, Workspace& ws, Vertex*& a, Vertex*& b, Vertex*& c, Vertex*& d) {
  Vertex* path[4] = {nullptr, nullptr, nullptr, nullptr};
  std::int64_t best = 0;
  LevelLists& lists = ws.paths.lists;
  Heaviest& neighbour = ws.paths.neighbour;
  Heaviest& tail = ws.paths.tail;
  start_call(neighbour, G.V.size());
  start_call(tail, G.V.size());
  std::int64_t top[3];
  three_heaviest(G, top);
  for (Vertex* start : G.V) {
    // Only a strictly heavier path replaces the best, so a start whose
    // paths cannot be heavier need not be searched.
    if (cannot_beat(start, best, top, tail, neighbour)) continue;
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
