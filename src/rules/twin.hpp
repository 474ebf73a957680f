// Twin rule: adjacent vertices with equal closed neighbourhoods, and
// non-adjacent vertices with equal open neighbourhoods, are interchangeable
// in every solution, so each group is merged into one weighted vertex.
#pragma once

#include <list>
#include <vector>

#include "graph/graph.hpp"
#include "undo/modification.hpp"

struct Workspace;

// The rule's lists, kept between calls with their storage.
struct TwinScratch {
  std::vector<Vertex*> order;       // the pass's vertices as G.V stood at its start
  std::vector<Vertex*> candidates;  // the 2-neighbourhood of the vertex examined
  std::vector<Vertex*> first;       // its neighbours, the first level of the candidates
};

// One merge: `merged` lost its edges and its weight went to `kept`.
struct GM_Twin_Merge : GraphModification {
  GM_Twin_Merge(Vertex* kept, Vertex* merged) : kept(kept), merged(merged) {}

  // Takes the weight back and clears merged_into; the twin's edge deletions
  // lie just below this record and are undone right after it.
  void undo(Graph& G) override;
  // Adds the merged twin to L when the kept vertex is in it.
  void translate(Graph& G, std::list<Vertex*>& L) override;

  Vertex* kept;    // the vertex that stays; not owned
  Vertex* merged;  // the twin whose edges were deleted; not owned
};

// One pass over G.V as it stood at the start; true when anything merged.
bool tc_twin(Graph& G, Workspace& ws);

// Merges every present twin of v into v; true when any was merged.
// No vertex may be marked on entry, and none is on exit.
bool tc_twin_single(Graph& G, Workspace& ws, Vertex* v);
