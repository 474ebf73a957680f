/*
 * Lists a solution in L, pairing each member's in_sol flag with a stored iterator so that removal
 * needs no search.
 */
#include "undo/read_sol.hpp"

#include <cassert>

#include "undo/modification.hpp"

void read_sol(Graph& G, std::list<Vertex*>& L) {
  for (Vertex* v : G.VDS.S) rs_add_vertex(v, L);
  for (auto it = G.changes.rbegin(); it != G.changes.rend(); ++it) (*it)->translate(G, L);
}

void rs_add_vertex(Vertex* v, std::list<Vertex*>& L) {
  assert(!v->in_sol);
  v->in_sol = true;
  L.push_back(v);
  v->sol_iter = std::prev(L.end());
}

void rs_remove_vertex(Vertex* v, std::list<Vertex*>& L) {
  assert(v->in_sol);
  v->in_sol = false;
  // The erase leaves sol_iter invalid until v is added again.
  L.erase(v->sol_iter);
}
