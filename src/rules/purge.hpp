// Two-club purge rule and the component helpers it shares with the
// permanent club rule.
#pragma once

#include <cstddef>
#include <vector>

#include "graph/graph.hpp"

// One pass: deletes the edges of every component that is already a 2-club.
// Labels are 0 again on return; true when a component was removed.
bool tc_2club_purge(Graph& G);

// Labels v's component with nr and appends its vertices to out in the
// preorder of a recursive depth-first search over `edges` (computed without
// recursion). A labelled vertex must carry nr.
void dfs(Vertex* v, std::size_t nr, std::vector<Vertex*>& out);

// True when no vertex of the connected list C has a vertex at distance 3.
// Leaves marked false and tmp null on every vertex it reached.
bool is_2club(const std::vector<Vertex*>& C);
