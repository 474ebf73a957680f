// Reversible edge deletion in constant time. A live edge sits in both ends'
// `edges` and in `G.E`; a deleted one on top of both ends' `covered` stacks.
// Every deletion is recorded on `G.changes` and logged in `G.VDS.E`.
#pragma once

#include <vector>

#include "graph/graph.hpp"

// Deletes a live edge; an end whose last live edge it was leaves G.V (a before b).
void delete_edge(Graph& G, Edge* e);

// Puts back a deleted edge whose entries are on top of both `covered`
// stacks; it is appended to both `edges` lists and to G.E.
void uncover_edge(Graph& G, Edge* e);

// Appends e to the edge-deletion group on top of G.changes, or pushes a new group.
void register_edge_deletion(Graph& G, Edge* e);

// Deletes every live edge of v, from the back of its list to the front.
// Nothing is charged and v does not join the deletion set.
void delete_vertex(Graph& G, Vertex* v);

// Leaves G exactly as delete_vertex(G, v) followed by restoring a snapshot
// taken just before it would (every list order and stored position), but
// records nothing: the edges are unlinked and put back directly. For a
// caller that removes v only to look at the graph without it and finds it
// need not look. `removed` is scratch for the edges on their way out.
void delete_and_restore_vertex(Graph& G, Vertex* v, std::vector<Edge*>& removed);
