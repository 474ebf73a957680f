// Read-out of a solved graph: its deletion set, then whatever the
// modification records translate it into (merged twins join their kept
// vertex), walking the stack from the top so that merge chains expand fully.
#pragma once

#include <list>

#include "graph/graph.hpp"

// Appends G's solution to L: G.VDS.S in order, then the records' additions.
void read_sol(Graph& G, std::list<Vertex*>& L);

// Appends v to L and remembers its position; v must not be in a list.
void rs_add_vertex(Vertex* v, std::list<Vertex*>& L);

// Removes v from L; v must be in it.
void rs_remove_vertex(Vertex* v, std::list<Vertex*>& L);
