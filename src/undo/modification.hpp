// Records of the modification stack `G.changes`. Each record can undo itself
// and can translate a solution list (see undo/read_sol.hpp). Consecutive
// edge deletions share one GM_Edge_Deletion, the one on top of the stack; a
// deletion made while the top is another kind of record (or while the stack
// is empty) starts a new group, and every snapshot pushes a fresh one.
#pragma once

#include <list>
#include <vector>

#include "graph/graph.hpp"

struct GraphModification {
  virtual void undo(Graph& G) = 0;
  virtual void translate(Graph& G, std::list<Vertex*>& L);
  virtual ~GraphModification() = default;
};

struct GM_Edge_Deletion : GraphModification {
  void undo(Graph& G) override;  // restores the group, last deleted first

  std::vector<Edge*> deleted_edges;  // the group, in deletion order; not owned
};
