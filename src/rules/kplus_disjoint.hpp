// Disjoint-paths rule: a vertex that more than k units of vertex capacity
// separate from its distance-3 vertices must itself be deleted.
#pragma once

#include <cstddef>
#include <vector>

#include "graph/graph.hpp"

// Graphs of at most this many live vertices have the layers around each
// vertex collected on adjacency bit rows, larger ones by walking the edges
// lists; both give the same result.
extern std::size_t KPLUS_BIT_LAYERS_LIMIT;

// One pass over G.V as it stood at the start, stopping once k <= 0; true
// when some vertex was deleted.
bool tc_kplus_disjoint(Graph& G, long long& k);

// The rule for v; true when it put v into the deletion set.
bool tc_kplus_disjoint_single(Graph& G, long long& k, Vertex* v);

// Appends to `to` the unmarked neighbours of the vertices of `from`,
// marking each as it is appended.
void find_neighbourhood_helper(std::vector<Vertex*>& from, std::vector<Vertex*>& to);
