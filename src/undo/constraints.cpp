/*
 * Records decisions about vertices and tests whether they still agree. Deleting a vertex sets
 * cstr_in_sol and adds a constraint over its neighbours; the checks read that flag at the end of
 * the merged_into chain, because a merged twin shares the fate of the vertex it joined.
 */
#include "undo/constraints.hpp"

#include <cassert>

#include "undo/edge_deletion.hpp"

// Follows the merge chain of a twin to the vertex that now stands for it.
static Vertex* resolve_merged(Vertex* v) {
  Vertex* m = v;
  while (m->merged_into != nullptr) {
    assert(m->cstr_in_sol == false);
    m = m->merged_into;
  }
  return m;
}

NotAllNeighboursConstraint::NotAllNeighboursConstraint(Vertex* v) : vertex(v) {
  neighbours.reserve(v->edges.size());
  for (auto& entry : v->edges) neighbours.push_back(entry.first);
}

// Merged twins count one by one: with neighbours a, b, c and b merged into a, deleting a gives
// deleted = 2, so c becomes permanent. An empty list fails.
bool NotAllNeighboursConstraint::check(Graph& G) {
  std::size_t deleted = 0;
  Vertex* remaining = nullptr;
  for (Vertex* neighbour : neighbours) {
    Vertex* resolved = resolve_merged(neighbour);
    if (resolved->cstr_in_sol)
      ++deleted;
    else
      remaining = resolved;
  }
  if (neighbours.size() - deleted == 1) mark_permanent(G, remaining);
  return deleted != neighbours.size();
}

bool NoPermanentVertexConstraint::check(Graph& G) {
  for (Vertex* v : G.permanent_vertices) {
    if (v->merged_into != nullptr) {
      assert(v->cstr_in_sol == false);
      Vertex* end = v;
      while (end->merged_into != nullptr) end = end->merged_into;
      if (end->cstr_in_sol) return false;
    } else if (v->cstr_in_sol) {
      return false;
    }
  }
  return true;
}

void add_to_vds(Graph& G, long long& k, Vertex* v) {
  k -= v->weight;
  // Must precede delete_vertex, which empties the v->edges list that the constructor copies.
  G.constraints.push_back(new NotAllNeighboursConstraint(v));
  delete_vertex(G, v);
  G.VDS.S.push_back(v);
  v->cstr_in_sol = true;
}

void mark_permanent(Graph& G, Vertex* v) {
  if (v->permanent) return;
  v->permanent = true;
  G.permanent_vertices.push_back(v);
}
