// Two-club purge rule.
//
// A component that is already a 2-club needs no deletion and cannot
// interact with the rest of the graph, so its edges are deleted (reversibly)
// and its vertices drop out of the working graph. Nothing is charged. One
// pass labels the components and runs the 2-club test on each: a search cut
// off at distance 3 from each member until one sees distance 3.
#include "rules/purge.hpp"

#include <cassert>
#include <utility>

#include "undo/edge_deletion.hpp"

// Labels v when unlabelled (true); otherwise checks that it carries nr.
static bool enter(Vertex* v, std::size_t nr, std::vector<Vertex*>& out) {
  if (v->component != 0) {
    assert(v->component == nr);
    return false;
  }
  v->component = nr;
  out.push_back(v);
  return true;
}

void dfs(Vertex* v, std::size_t nr, std::vector<Vertex*>& out) {
  if (!enter(v, nr, out)) return;
  // Each frame is a vertex and the index of the next neighbour to visit:
  // the recursive preorder, without the recursion.
  std::vector<std::pair<Vertex*, std::size_t>> stack;
  stack.emplace_back(v, 0);
  while (!stack.empty()) {
    auto& [x, next] = stack.back();
    if (next == x->edges.size()) {
      stack.pop_back();
      continue;
    }
    Vertex* w = x->edges[next++].first;
    if (enter(w, nr, out)) stack.emplace_back(w, 0);
  }
}

// ---------------------------------------------------------------------------

// Clears the marks and parents of a finished search.
static void clear_touched(std::vector<Vertex*>& touched) {
  for (Vertex* b : touched) {
    assert(b->marked);
    b->marked = false;
    b->tmp = nullptr;
  }
  touched.clear();
}

// Appends the unmarked neighbours of `from` to `to`, marking them.
static void expand_layer(std::vector<Vertex*>& from, std::vector<Vertex*>& to,
                         std::vector<Vertex*>& touched) {
  for (Vertex* y : from)
    for (auto& [z, e] : y->edges)
      if (!z->marked) {
        z->marked = true;
        z->tmp = y;
        to.push_back(z);
        touched.push_back(z);
      }
}

bool is_2club(std::vector<Vertex*> C) {
  std::vector<Vertex*> touched;
  std::vector<Vertex*> current;
  std::vector<Vertex*> next;
  for (Vertex* s : C) {
    current.clear();
    touched.push_back(s);
    Vertex* a = s;
    assert(!a->marked);
    s->marked = true;
    for (auto& [n, e] : s->edges) {
      n->marked = true;
      n->tmp = s;
      current.push_back(n);
      touched.push_back(n);
    }
    for (int expansion = 0; expansion < 2; ++expansion) {
      next.clear();
      expand_layer(current, next, touched);
      current.swap(next);
    }
    clear_touched(touched);
    if (!current.empty()) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------

bool tc_2club_purge(Graph& G) {
  std::vector<Vertex*> order = G.V;
  if (order.empty()) return false;
  for (Vertex* x : order) x->component = 0;
  std::size_t label = 1;
  bool result = false;
  for (Vertex* x : order) {
    if (x->component != 0) continue;
    std::vector<Vertex*> members;
    dfs(x, label, members);
    ++label;
    if (is_2club(members)) {
      for (Vertex* y : members) delete_vertex(G, y);
      result = true;
    }
  }
  for (Vertex* x : order) x->component = 0;
  return result;
}
