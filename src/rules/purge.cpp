// Two-club purge rule.
//
// A component that is already a 2-club needs no deletion and cannot
// interact with the rest of the graph, so its edges are deleted (reversibly)
// and its vertices drop out of the working graph. Nothing is charged. One
// pass labels the components and runs the 2-club test on each: a search cut
// off at distance 3 from each member until one sees distance 3.
#include "rules/purge.hpp"

#include <cassert>
#include <utility>

#include "graph/traversal.hpp"
#include "search/workspace.hpp"
#include "undo/edge_deletion.hpp"

// Labels v when unlabelled (true); otherwise checks that it carries nr.
static bool enter(Vertex* v, std::size_t nr, std::vector<Vertex*>& out) {
  if (v->component != 0) {
    assert(v->component == nr);
    return false;
  }
  v->component = nr;
  out.push_back(v);
  return true;
}

void dfs(Vertex* v, std::size_t nr, std::vector<Vertex*>& out, DfsStack& stack) {
  if (!enter(v, nr, out)) return;
  // Each frame is a vertex and the index of the next neighbour to visit:
  // the recursive preorder, without the recursion.
  stack.clear();
  stack.emplace_back(v, 0);
  while (!stack.empty()) {
    auto& [x, next] = stack.back();
    if (next == x->edges.size()) {
      stack.pop_back();
      continue;
    }
    Vertex* w = x->edges[next++].first;
    if (enter(w, nr, out)) stack.emplace_back(w, 0);
  }
}

// ---------------------------------------------------------------------------

// True when no vertex lies at distance 3 from s. Leaves the marks clear.
static bool within_distance_2(Vertex* s, LevelLists& lists) {
  Vertex* a = s;
  assert(!a->marked);
  s->marked = true;
  lists.touched.assign(1, s);
  lists.current.clear();
  collect_unmarked_neighbours(lists.touched, lists.current);
  for (int expansion = 0; expansion < 2; ++expansion) {
    lists.touched.insert(lists.touched.end(), lists.current.begin(), lists.current.end());
    lists.next.clear();
    collect_unmarked_neighbours(lists.current, lists.next);
    lists.current.swap(lists.next);
  }
  lists.touched.insert(lists.touched.end(), lists.current.begin(), lists.current.end());
  clear_touched(lists.touched);
  return lists.current.empty();
}

bool is_2club(const std::vector<Vertex*>& C, LevelLists& lists) {
  for (Vertex* s : C)
    if (!within_distance_2(s, lists)) return false;
  return true;
}

// ---------------------------------------------------------------------------

bool tc_2club_purge(Graph& G, Workspace& ws) {
  if (G.V.empty()) return false;
  std::vector<Vertex*>& order = ws.purge.order;
  std::vector<Vertex*>& members = ws.purge.members;
  order.assign(G.V.begin(), G.V.end());
  for (Vertex* x : order) x->component = 0;
  std::size_t label = 1;
  bool result = false;
  for (Vertex* x : order) {
    if (x->component != 0) continue;
    members.clear();
    dfs(x, label, members, ws.purge.stack);
    ++label;
    if (is_2club(members, ws.purge.lists)) {
      for (Vertex* y : members) delete_vertex(G, y);
      result = true;
    }
  }
  for (Vertex* x : order) x->component = 0;
  return result;
}
