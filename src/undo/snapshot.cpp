/*
 * Rolls the graph back to recorded list sizes; restoring an older snapshot makes newer ones stale.
 */
#include "undo/snapshot.hpp"

#include <cassert>

#include "undo/constraints.hpp"
#include "undo/modification.hpp"

graph_snapshot create_snapshot(Graph& G) {
  graph_snapshot s{G.VDS.S.size(), G.VDS.E.size(), G.changes.size(), G.constraints.size(),
                   G.permanent_vertices.size()};
  // A deletion joining an older group would lie below the recorded size and survive the restore.
  G.changes.push_back(new GM_Edge_Deletion());
  return s;
}

void restore_snapshot(Graph& G, graph_snapshot& s) {
  for (std::size_t i = s.vds_s_size; i < G.VDS.S.size(); ++i) {
    assert(G.VDS.S[i]->cstr_in_sol);
    G.VDS.S[i]->cstr_in_sol = false;
  }
  G.VDS.S.resize(s.vds_s_size);

  // With 3 records before the snapshot, its own group, the fourth, goes too.
  while (G.changes.size() > s.changes_size) {
    GraphModification* change = G.changes.back();
    change->undo(G);
    delete change;
    G.changes.pop_back();
  }

  G.VDS.E.resize(s.vds_e_size);

  // Cutting the list frees no constraint, so the newer ones are deleted first.
  for (std::size_t i = s.constraints_size; i < G.constraints.size(); ++i)
    if (G.constraints[i] != nullptr) delete G.constraints[i];
  G.constraints.resize(s.constraints_size);

  for (std::size_t i = s.permanent_size; i < G.permanent_vertices.size(); ++i)
    G.permanent_vertices[i]->permanent = false;
  G.permanent_vertices.resize(s.permanent_size);
}
