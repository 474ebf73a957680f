// Two-club purge rule and the component helpers it shares with the
// permanent club rule.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "graph/graph.hpp"
#include "graph/traversal.hpp"

struct Workspace;

// The frames of dfs: a vertex and the index of the next neighbour to visit.
using DfsStack = std::vector<std::pair<Vertex*, std::size_t>>;

// The rule's lists and the scratch of its helpers, kept between calls with
// their storage.
struct PurgeScratch {
  std::vector<Vertex*> order;    // the pass's vertices as G.V stood at its start
  std::vector<Vertex*> members;  // the component being tested
  DfsStack stack;                // of dfs
  LevelLists lists;              // of is_2club
};

// One pass: deletes the edges of every component that is already a 2-club.
// Labels are 0 again on return; true when a component was removed.
bool tc_2club_purge(Graph& G, Workspace& ws);

// Labels v's component with nr and appends its vertices to out in the
// preorder of a recursive depth-first search over `edges` (computed without
// recursion). A labelled vertex must carry nr.
void dfs(Vertex* v, std::size_t nr, std::vector<Vertex*>& out, DfsStack& stack);

// True when no vertex of the connected list C has a vertex at distance 3.
// Leaves marked false and tmp null on every vertex it reached.
bool is_2club(const std::vector<Vertex*>& C, LevelLists& lists);
