// Twin rule.
//
// Two vertices are twins when they are adjacent with N[u] = N[v], or not
// adjacent with N(u) = N(v). A solution that deletes one twin but keeps the
// other can swap them, so twins are merged: the kept vertex absorbs the
// twin's weight and deleting it later costs the sum. A merge is recorded as
// a GM_Twin_Merge after the twin's edge deletions, so a restore undoes it,
// and the read-out expands it again. Candidates are the vertices within
// distance 2 of v, so one call costs the size of v's 2-neighbourhood.
#include "rules/twin.hpp"

#include <cassert>
#include <vector>

#include "graph/traversal.hpp"
#include "search/workspace.hpp"
#include "undo/constraints.hpp"
#include "undo/edge_deletion.hpp"
#include "undo/read_sol.hpp"

void GM_Twin_Merge::undo(Graph&) {
  kept->weight -= merged->weight;
  merged->merged_into = nullptr;
}

void GM_Twin_Merge::translate(Graph&, std::list<Vertex*>& L) {
  if (kept->in_sol) rs_add_vertex(merged, L);
}

// ---------------------------------------------------------------------------

// Fills C with the neighbours of v in adjacency order, then the vertices at
// distance 2 in discovery order, each once; v stays marked, the candidates
// do not.
static void twin_candidates(Vertex* v, std::vector<Vertex*>& C, std::vector<Vertex*>& first) {
  C.clear();
  for (auto& [a, e] : v->edges) {
    assert(!a->marked);
    a->marked = true;
    C.push_back(a);
  }
  first.assign(C.begin(), C.end());
  collect_unmarked_neighbours(first, C);
  for (Vertex* a : C) {
    assert(a->marked);
    a->marked = false;
  }
}

// True when u has as many neighbours as v and all of them are marked
// (in N[v]).
static bool is_twin_of_marked(Vertex* u, Vertex* v) {
  if (u->edges.size() != v->edges.size()) return false;
  for (auto& [w, e] : u->edges)
    if (!w->marked) return false;
  return true;
}

// True when v has a twin now. A twin has v's degree and all its neighbours
// in N[v]; an adjacent one lies in N(v), and one that is not adjacent is a
// neighbour of every neighbour of v, so of the first. No merge can happen
// in a call without a twin at its start, so this settles most calls
// without collecting the 2-neighbourhood.
static bool has_twin(Vertex* v) {
  if (v->edges.empty()) return false;
  v->marked = true;
  for (auto& [a, e] : v->edges) a->marked = true;
  bool found = false;
  for (auto& [a, e] : v->edges) found = found || is_twin_of_marked(a, v);
  for (auto& [u, e] : v->edges.front().first->edges)
    found = found || (!u->marked && is_twin_of_marked(u, v));
  v->marked = false;
  for (auto& [a, e] : v->edges) a->marked = false;
  return found;
}

bool tc_twin_single(Graph& G, Workspace& ws, Vertex* v) {
  assert(!v->marked);
  if (!has_twin(v)) return false;
  v->marked = true;
  std::vector<Vertex*>& C = ws.twin.candidates;
  twin_candidates(v, C, ws.twin.first);
  for (auto& [a, e] : v->edges) {
    assert(!a->marked);
    a->marked = true;
  }

  bool result = false;
  for (Vertex* u : C) {
    if (!is_twin_of_marked(u, v)) continue;
    auto* merge = new GM_Twin_Merge(v, u);
    u->marked = false;
    u->merged_into = v;
    delete_vertex(G, u);
    v->weight += u->weight;
    G.changes.push_back(merge);
    if (u->permanent) mark_permanent(G, v);
    result = true;
  }

  v->marked = false;
  for (auto& [a, e] : v->edges) a->marked = false;
  return result;
}

bool tc_twin(Graph& G, Workspace& ws) {
  std::vector<Vertex*>& order = ws.twin.order;
  order.assign(G.V.begin(), G.V.end());
  bool result = false;
  for (Vertex* v : order) {
    if (v->deg == 0) continue;
    if (tc_twin_single(G, ws, v)) result = true;
  }
  return result;
}
