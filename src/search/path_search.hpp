// Distance-3 path search and component labelling on the live graph.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/graph.hpp"
#include "graph/traversal.hpp"

// Weight of a permanent vertex on a path: heavy enough that a path with
// more permanent vertices wins unless ordinary weights reach this sum.
constexpr std::int64_t PERMANENT_PATH_WEIGHT = 1000000;

// Path weight of x: PERMANENT_PATH_WEIGHT when permanent, else its weight.
inline std::int64_t path_weight(const Vertex* x) {
  return x->permanent ? PERMANENT_PATH_WEIGHT : x->weight;
}

// Three-level search from `a` in which each vertex's `tmp` chain is a
// shortest path from a of greatest path weight (a later vertex of a level
// wins an equal score). Afterwards `lists.current` holds the vertices at
// distance 3 in discovery order. The marks stay set until clear_touched
// (graph/traversal.hpp) is called on `lists.touched`.
void heaviest_paths_from(Vertex* a, LevelLists& lists);

// Sets a, b, c, d to a heaviest shortest path between two vertices at
// distance 3 (the first found among equally heavy ones), or all to null
// when every component has diameter at most 2.
void find_p4(Graph& G, Vertex*& a, Vertex*& b, Vertex*& c, Vertex*& d);

// Labels the component of v: every vertex reachable from v whose component
// is 0 gets `label`. Iterative, so long paths cannot exhaust the stack.
void component_dfs(Vertex* v, unsigned long label);
