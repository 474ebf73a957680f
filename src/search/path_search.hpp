// Distance-3 path search on the live graph.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/graph.hpp"
#include "graph/stamps.hpp"
#include "graph/traversal.hpp"

struct Workspace;

// Per position x of G.V, the largest value over its neighbours (`top`, 0
// without neighbours), the first neighbour with it (`top_at`), and the
// largest value over the other neighbours (`second`, 0 without): so the
// largest value over all neighbours but one is known at once. Filled in
// for a position when first asked for, once per find_p4 call.
struct Heaviest {
  Stamps known;
  std::vector<std::int64_t> top;
  std::vector<std::uint32_t> top_at;
  std::vector<std::int64_t> second;
};

// The scratch of find_p4, kept between calls with its storage.
struct PathSearchScratch {
  LevelLists lists;    // the search from one start
  Heaviest neighbour;  // by position: the heaviest neighbours
  Heaviest tail;       // by position: the heaviest tails of two vertices
};

// Weight of a permanent vertex on a path: heavy enough that a path with
// more permanent vertices wins unless ordinary weights reach this sum.
constexpr std::int64_t PERMANENT_PATH_WEIGHT = 1000000;

// Path weight of x: PERMANENT_PATH_WEIGHT when permanent, else its weight.
inline std::int64_t path_weight(const Vertex* x) {
  return x->permanent ? PERMANENT_PATH_WEIGHT : x->weight;
}

// Three-level search from `a` in which each vertex's `tmp` chain is a
// shortest path from a of greatest path weight (a later vertex of a level
// wins an equal score; the scores are kept in `lists.score`). Afterwards
// `lists.current` holds the vertices at distance 3 in discovery order. The
// marks stay set until clear_touched (graph/traversal.hpp) is called on
// `lists.touched`.
void heaviest_paths_from(Vertex* a, LevelLists& lists);

// Sets a, b, c, d to a heaviest shortest path between two vertices at
// distance 3 (the first found among equally heavy ones), or all to null
// when every component has diameter at most 2.
void find_p4(Graph& G, Workspace& ws, Vertex*& a, Vertex*& b, Vertex*& c, Vertex*& d);
