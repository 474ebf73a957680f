// Simple choice rule: a shortest path between two vertices at distance 3
// with three permanent vertices forces the deletion of the fourth.
#pragma once

#include <vector>

#include "graph/graph.hpp"
#include "graph/traversal.hpp"

struct Workspace;

// The rule's lists, kept between calls with their storage.
struct SimpleChoiceScratch {
  std::vector<Vertex*> order;  // the start vertices
  LevelLists lists;            // the search from one start
};

// One pass; true when k changed (some vertex was forced into the deletion set).
bool tc_simple_choice(Graph& G, Workspace& ws, long long& k);
