#include "search/path_search.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

#include "graph/compact_graph.hpp"
#include "graph/stamps.hpp"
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

namespace {

// Per position x, the largest value over its neighbours (`top`, 0 without
// neighbours), the first neighbour with it (`top_at`), and the largest value
// over the other neighbours (`second`, 0 without): so the largest value
// over all neighbours but one is known at once.
struct Heaviest {
  std::vector<std::int64_t> top;
  std::vector<std::uint32_t> top_at;
  std::vector<std::int64_t> second;
};

// The largest value of H over the neighbours of x other than y.
std::int64_t heaviest_except(const Heaviest& H, std::uint32_t x, std::uint32_t y) {
  return H.top_at[x] == y ? H.second[x] : H.top[x];
}

// Scratch of the searches of find_p4, by position in G.V, kept between
// calls with its storage. A position counts as reached only while its stamp
// is the current search's, so nothing is cleared after a search.
struct PathScratch {
  CompactGraph C;
  std::vector<std::int64_t> weight;  // path weight
  Heaviest neighbour;  // by path weight
  Heaviest tail;       // by the weight of a path c-d from b's neighbour c
  Stamps reached;                    // by the current search
  std::vector<std::int32_t> dist;    // level in the current search
  std::vector<std::uint32_t> parent;  // the position that took it over last
  std::vector<std::int64_t> score;   // path weight from the start
  std::vector<std::uint32_t> level;  // the level being expanded; level 3 at the end
  std::vector<std::uint32_t> next;   // the level being collected
};

constexpr std::uint32_t NONE = static_cast<std::uint32_t>(-1);

// Fills H for every position x: the first neighbour y with the largest
// value(x, y), that value, and the largest value of the other neighbours.
template <class Value>
void find_heaviest(const CompactGraph& C, std::size_t n, Heaviest& H, Value value) {
  H.top.assign(n, 0);
  H.top_at.assign(n, NONE);
  H.second.assign(n, 0);
  for (std::uint32_t x = 0; x < n; ++x) {
    std::int64_t top = 0, second = 0;
    std::uint32_t top_at = NONE;
    for (std::uint32_t i = C.first[x]; i < C.first[x + 1]; ++i) {
      std::int64_t v = value(x, C.adj[i]);
      if (top_at == NONE || v > top) {
        if (top_at != NONE) second = std::max(second, top);
        top = v;
        top_at = C.adj[i];
      } else {
        second = std::max(second, v);
      }
    }
    H.top[x] = top;
    H.top_at[x] = top_at;
    H.second[x] = second;
  }
}

// Sets up the arrays for the live graph G.
void prepare(const Graph& G, PathScratch& S) {
  build_compact(G, S.C);
  std::size_t n = G.V.size();
  S.weight.resize(n);
  for (std::size_t x = 0; x < n; ++x) S.weight[x] = path_weight(G.V[x]);
  find_heaviest(S.C, n, S.neighbour, [&](std::uint32_t, std::uint32_t y) { return S.weight[y]; });
  // A path b-c-d on to a vertex d at distance 3 has d other than b.
  find_heaviest(S.C, n, S.tail, [&](std::uint32_t b, std::uint32_t c) {
    return S.weight[c] + heaviest_except(S.neighbour, c, b);
  });
  fit_stamps(S.reached, n);
  S.dist.resize(n);
  S.parent.resize(n);
  S.score.resize(n);
}

// The search of heaviest_paths_from, over the positions of G.V.
void heaviest_paths_from_position(PathScratch& S, std::uint32_t a) {
  clear_stamps(S.reached);
  stamp(S.reached, a);
  S.dist[a] = 0;
  S.parent[a] = NONE;
  S.level.assign(1, a);
  S.next.clear();
  for (int dist = 0; dist < 3; ++dist) {
    for (std::uint32_t b : S.level) {
      assert(S.dist[b] == dist);
      S.score[b] = S.weight[b] + (dist > 0 ? S.score[S.parent[b]] : 0);
      for (std::uint32_t i = S.C.first[b]; i < S.C.first[b + 1]; ++i) {
        std::uint32_t c = S.C.adj[i];
        if (!stamped(S.reached, c)) {
          stamp(S.reached, c);
          S.parent[c] = b;
          S.dist[c] = dist + 1;
          S.next.push_back(c);
        } else if (c != a) {
          std::uint32_t p = S.parent[c];
          assert(S.dist[b] >= S.dist[p]);
          if (S.dist[b] == S.dist[p] && S.score[b] >= S.score[p]) {
            S.parent[c] = b;
            S.dist[c] = dist + 1;
          }
        }
      }
    }
    S.level.swap(S.next);
    S.next.clear();
  }
}

// Takes the heaviest path from start a to a position at distance 3 into
// `path` when it is strictly heavier than `best`.
void keep_heaviest_from(const Graph& G, const PathScratch& S, std::uint32_t a, std::int64_t& best,
                        Vertex* path[4]) {
  for (std::uint32_t v : S.level) {
    assert(S.dist[v] == 3);
    std::uint32_t found[4] = {0, 0, 0, v};
    for (int j = 2; j >= 0; --j) found[j] = S.parent[found[j + 1]];
    assert(found[0] == a);
    std::int64_t weight =
        S.weight[found[0]] + S.weight[found[1]] + S.weight[found[2]] + S.weight[found[3]];
    if (weight > best) {
      best = weight;
      for (int j = 0; j < 4; ++j) path[j] = G.V[found[j]];
    }
  }
}

// The three largest path weights, largest first (0 where there are fewer).
void three_heaviest(const PathScratch& S, std::int64_t top[3]) {
  top[0] = top[1] = top[2] = 0;
  for (std::int64_t w : S.weight) {
    if (w > top[2]) {
      top[2] = w;
      if (top[2] > top[1]) std::swap(top[1], top[2]);
      if (top[1] > top[0]) std::swap(top[0], top[1]);
    }
  }
}

// No path s-b-c-d weighs more than this: the heaviest b next to s with the
// heaviest tail c-d next to b, c other than s and d other than b.
std::int64_t heaviest_path_bound(const PathScratch& S, std::uint32_t s) {
  std::int64_t step = 0;
  for (std::uint32_t i = S.C.first[s]; i < S.C.first[s + 1]; ++i) {
    std::uint32_t b = S.C.adj[i];
    step = std::max(step, S.weight[b] + heaviest_except(S.tail, b, s));
  }
  return S.weight[s] + step;
}

}  // namespace

void find_p4(Graph& G, Vertex*& a, Vertex*& b, Vertex*& c, Vertex*& d) {
  Vertex* path[4] = {nullptr, nullptr, nullptr, nullptr};
  std::int64_t best = 0;
  static PathScratch S;  // kept between calls with its storage
  prepare(G, S);
  std::int64_t top[3];
  three_heaviest(S, top);
  for (std::uint32_t start = 0; start < G.V.size(); ++start) {
    // Only a strictly heavier path replaces the best, so a start whose
    // paths cannot be heavier need not be searched.
    if (S.weight[start] + top[0] + top[1] + top[2] <= best) continue;
    if (heaviest_path_bound(S, start) <= best) continue;
    heaviest_paths_from_position(S, start);
    keep_heaviest_from(G, S, start, best, path);
  }
  // The searches leave the vertex records alone: no vertex may be marked.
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
