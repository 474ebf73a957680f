// Small pieces shared by the breadth-first searches of the search, the
// rules and the bounds. They work on the scratch fields of the vertices.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/graph.hpp"

// The three lists of one breadth-first search by levels, reused between
// searches so their storage is kept.
struct LevelLists {
  std::vector<Vertex*> touched;  // every vertex marked by the search
  std::vector<Vertex*> current;  // the level being expanded; the last level at the end
  std::vector<Vertex*> next;     // the level being collected
  std::vector<std::int64_t> score;  // by vertex id: a path score, written before it is read
};

// Appends to `to` every neighbour of the vertices of `from` whose `flag` is
// clear, in order of `from` and then of each `edges` list, setting the flag
// as it goes, so each vertex is appended once.
void collect_unmarked_neighbours(const std::vector<Vertex*>& from, std::vector<Vertex*>& to,
                                 bool Vertex::*flag = &Vertex::marked);

// Restores the scratch fields of every vertex a search touched: each must
// be marked; marked is cleared, tmp set to null and dist to 0.
// Empties the list.
void clear_touched(std::vector<Vertex*>& touched);

// Checks that no vertex of G.V is left marked.
void assert_none_marked(const Graph& G);

// The path a-b-c-v that ends at the level-3 vertex v of a search from a,
// read back along the tmp links into path[0..3].
void path_along_tmp(Vertex* a, Vertex* v, Vertex* path[4]);

// Labels the component of v: every vertex reachable from v whose component
// is 0 gets `label`. Iterative, so long paths cannot exhaust the stack.
void component_dfs(Vertex* v, unsigned long label);

// Labels the components of the live graph 1, 2, ... in order of their
// first vertex in G.V and returns how many there are.
unsigned long label_components(Graph& G);
