/*
 * Small searches whose state lives in the vertices themselves. marked and component double as
 * visited sets: a caller passes the vertices it marked to clear_touched before the next search
 * relies on them, while label_components resets component itself.
 */
#include "graph/traversal.hpp"

#include <cassert>
#include <vector>

void collect_unmarked_neighbours(const std::vector<Vertex*>& from, std::vector<Vertex*>& to,
                                 bool Vertex::*flag) {
  for (Vertex* x : from)
    for (auto& [y, e] : x->edges)
      if (!(y->*flag)) {
        y->*flag = true;
        to.push_back(y);
      }
}

void clear_touched(std::vector<Vertex*>& touched) {
  for (Vertex* b : touched) {
    assert(b->marked);
    b->marked = false;
    b->tmp = nullptr;
    b->dist = 0;
  }
  touched.clear();
}

void assert_none_marked(const Graph& G) {
  for (Vertex* b : G.V) assert(!b->marked);
}

void path_along_tmp(Vertex* a, Vertex* v, Vertex* path[4]) {
  path[3] = v;
  // collect_unmarked_neighbours writes no tmp, so the search that found v must have set these
  // links itself.
  path[2] = v->tmp;
  path[1] = path[2]->tmp;
  path[0] = path[1]->tmp;
  Vertex* s = path[0];
  assert(s == a);
}

void component_dfs(Vertex* v, unsigned long label) {
  std::vector<Vertex*> stack;
  // The label must not be 0: a labelled vertex would still look unvisited and be pushed again
  // without end.
  v->component = label;
  stack.push_back(v);
  while (!stack.empty()) {
    Vertex* x = stack.back();
    stack.pop_back();
    for (auto& [w, e] : x->edges) {
      if (w->component == 0) {
        w->component = label;
        stack.push_back(w);
      }
    }
  }
}

unsigned long label_components(Graph& G) {
  for (Vertex* v : G.V) v->component = 0;
  unsigned long count = 0;
  for (Vertex* v : G.V) {
    if (v->component == 0) component_dfs(v, ++count);
  }
  return count;
}
