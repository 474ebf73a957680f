// The three ways to commit to a decision about a vertex: put it into the
// deletion set (charging its weight), make it permanent, and the side
// conditions checked at every search node. All are undone by snapshot
// restore through G.VDS.S, G.constraints and G.permanent_vertices.
#pragma once

#include <vector>

#include "graph/graph.hpp"

struct Constraint {
  // True when the current state satisfies the condition; may record
  // consequences in G (a vertex made permanent).
  virtual bool check(Graph& G) = 0;
  virtual ~Constraint() = default;
};

// A deleted vertex keeps at least one neighbour outside the deletion set.
// When only one is left, that neighbour becomes permanent.
struct NotAllNeighboursConstraint : Constraint {
  explicit NotAllNeighboursConstraint(Vertex* v);
  bool check(Graph& G) override;

  Vertex* vertex;                   // the vertex whose deletion created the constraint
  std::vector<Vertex*> neighbours;  // its live neighbours at that moment, in edges order
};

// No vertex listed in G.permanent_vertices is in the deletion set.
struct NoPermanentVertexConstraint : Constraint {
  bool check(Graph& G) override;
};

// Puts v into the deletion set: charges v->weight to k (which may go below
// 0), records its constraint, deletes its edges. Refuses nothing.
void add_to_vds(Graph& G, long long& k, Vertex* v);

// Makes v permanent, listing it once in G.permanent_vertices.
void mark_permanent(Graph& G, Vertex* v);
