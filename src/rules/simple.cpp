// Simple choice rule.
//
// One of the four vertices of a shortest path a-b-c-d between two vertices
// at distance 3 must go, and permanent ones may not. With three permanent,
// the fourth is forced into the deletion set. With all four permanent the
// state is impossible: the start vertex is deleted anyway, which the
// no-permanent-vertex constraint rejects at the next search node. The paths
// examined are the heaviest shortest ones, so they carry as many permanent
// vertices as any. One pass costs a three-level search per vertex.
#include "rules/simple.hpp"

#include <cassert>
#include <vector>

#include "graph/traversal.hpp"
#include "search/path_search.hpp"
#include "search/workspace.hpp"
#include "undo/constraints.hpp"

// The forced choice on one path, if any: the start when all four are
// permanent, the one non-permanent vertex when three are (d first).
static Vertex* forced_vertex(Vertex* path[4]) {
  int permanent = 0;
  for (int j = 0; j < 4; ++j)
    if (path[j]->permanent) ++permanent;
  if (permanent == 4) return path[0];
  if (permanent != 3) return nullptr;
  for (int j = 3; j >= 0; --j)
    if (!path[j]->permanent) return path[j];
  return nullptr;
}

// Acts on every distance-3 path found from start vertex a.
static void force_from(Graph& G, long long& k, Vertex* a, const LevelLists& lists) {
  for (Vertex* v : lists.current) {
    assert(v->dist == 3);
    Vertex* path[4];
    path_along_tmp(a, v, path);
    bool cut = false;
    for (Vertex* x : path)
      if (x->deg == 0) cut = true;
    if (cut) continue;
    if (Vertex* x = forced_vertex(path)) add_to_vds(G, k, x);
  }
}

// False when no shortest path from a can hold three permanent vertices: a
// path a-b-c-d needs b and c permanent when a is not, and b or c when a is.
static bool may_force_from(Vertex* a) {
  for (auto& [b, e] : a->edges) {
    if (a->permanent && b->permanent) return true;
    if (!a->permanent && !b->permanent) continue;
    for (auto& [c, f] : b->edges)
      if (c != a && c->permanent) return true;
  }
  return false;
}

bool tc_simple_choice(Graph& G, Workspace& ws, long long& k) {
  const long long k_on_entry = k;
  if (G.V.empty()) return false;
  std::vector<Vertex*>& order = ws.simple_choice.order;
  order.assign(G.V.begin(), G.V.end());
  LevelLists& lists = ws.simple_choice.lists;
  for (Vertex* a : order) {
    if (!may_force_from(a)) continue;
    heaviest_paths_from(a, lists);
    force_from(G, k, a, lists);
    clear_touched(lists.touched);
  }
  assert_none_marked(G);
  return k != k_on_entry;
}
