/*
 * Finds the lightest separating vertex set by running maximum flows between pairs of vertices over
 * one shared network. vertex_connectivity builds the network once, picks a vertex x, tries it
 * against the vertices not adjacent to it, and then tries pairs of its neighbours. Each try ties s
 * and t to the network with two temporary arcs, computes the flow, and restores capacities and
 * adjacency so that the next try starts from the same state.
 */
#include "flow/connectivity.hpp"

#include <algorithm>
#include <cassert>

#include "search/workspace.hpp"

const long infty = 100000000;

// Must not be null: reset_flow_graph tells a forward arc from its reverse by a set dual.
Edge* fake_edge_marker(const CoreOptions& options) { return reinterpret_cast<Edge*>(options.fake_edge); }

namespace {


bool occurs_in(const Adjacency& edges, Vertex* v) {
  for (const auto& entry : edges) {
    if (entry.first == v) return true;
  }
  return false;
}

}  // namespace

void construct_flow_graph(Graph& G, F_Graph& FG, SplitNodes& nodes, const CoreOptions& options) {
  for (Vertex* v : G.V) {
    F_Vertex* entry = create_vertex(FG);
    F_Vertex* exit = create_vertex(FG);
    if (v->id >= nodes.entry.size()) {
      nodes.entry.resize(v->id + 1, nullptr);
      nodes.exit.resize(v->id + 1, nullptr);
    }
    nodes.entry[v->id] = entry;
    nodes.exit[v->id] = exit;
    create_edge(FG, entry, exit, v->weight, fake_edge_marker(options));
  }
  for (Edge* e : G.E) {
    Vertex* p = e->end[0];
    Vertex* q = e->end[1];
    // Only vertex arcs limit a flow: on a path x - m - y with m of weight 3, the flow from x's
    // exit to y's entry is 3.
    create_edge(FG, exit_node(nodes, p), entry_node(nodes, q), infty, e);
    create_edge(FG, exit_node(nodes, q), entry_node(nodes, p), infty, e);
  }
}

long vertex_connectivity_helper(F_Graph& FG, const SplitNodes& nodes, F_Vertex* s, F_Vertex* t,
                                Vertex* y, Vertex* x, const CoreOptions& options) {
  assert(s->edges.size() == 0);
  assert(t->edges.size() == 0);
  // Leaving from x's exit and arriving at y's entry bypasses their own vertex arcs, so neither
  // weight counts.
  F_Edge* from_s = create_edge(FG, s, exit_node(nodes, x), infty, fake_edge_marker(options));
  F_Edge* to_t = create_edge(FG, entry_node(nodes, y), t, infty, fake_edge_marker(options));
  assert(s->edges.size() == 1);
  assert(t->edges.size() == 1);
  assert(s->edges.front().second->cap == infty && s->edges.front().second->rev->cap == 0);
  assert(t->edges.front().second->cap == 0 && t->edges.front().second->rev->cap == infty);

  long flow = compute_max_flow(FG, s, t);

  reset_flow_graph(FG);
  for (auto& edge : s->edges) assert(edge.second->cap == infty);
  for (auto& edge : t->edges) assert(edge.second->rev->cap == infty);

  // create_edge appends, so the temporary arcs are still the last entries of these two lists.
  F_Vertex* tmp = exit_node(nodes, x);
  assert(tmp->edges[tmp->edges.size() - 1].first == s);
  tmp->edges.pop_back();
  tmp = entry_node(nodes, y);
  assert(tmp->edges[tmp->edges.size() - 1].first == t);
  tmp->edges.pop_back();
  s->edges.clear();
  t->edges.clear();
  // Null ends make later calls of reset_flow_graph pass over these arcs.
  from_s->a = nullptr;
  from_s->b = nullptr;
  to_t->a = nullptr;
  to_t->b = nullptr;
  return flow;
}

void reset_flow_graph(F_Graph& FG) {
  for (F_Edge* e : FG.E) {
    if (e->a == nullptr) {
      assert(e->b == nullptr);
      continue;
    }
    // send_flow keeps the sum of a pair's capacities: 5 with 3 units sent is 2 and 3, which add up
    // to 5 again.
    if (e->dual != nullptr && e->rev->dual == nullptr) {
      e->cap += e->rev->cap;
      e->rev->cap = 0;
    } else {
      assert(e->dual == nullptr && e->rev->dual != nullptr);
    }
  }
}

long vertex_connectivity(Graph& G, Workspace& ws) {
  if (G.V.empty()) return 0;

  long total = 0;
  long lightest = infty;
  for (Vertex* v : G.V) {
    total += v->weight;
    lightest = std::min<long>(lightest, v->weight);
  }
  // Keeping just the lightest vertex: weights 2, 3 and 5 give 8. This stands when all vertices are
  // adjacent to each other.
  long best = total - lightest;

  Vertex* x = G.V.front();
  for (Vertex* v : G.V) {
    if (v->deg < x->deg) x = v;
  }

  F_Graph FG(ws.flow_pools);
  SplitNodes nodes;
  construct_flow_graph(G, FG, nodes, ws.options);
  F_Vertex* s = create_vertex(FG);
  F_Vertex* t = create_vertex(FG);

  bool done = false;
  for (Vertex* y : G.V) {
    if (y == x || occurs_in(x->edges, y)) continue;
    best = std::min(best, vertex_connectivity_helper(FG, nodes, s, t, y, x, ws.options));
    if (best == 0) {
      done = true;
      break;
    }
  }
  // The loop above covers sets without x. If a lightest set needs x, then x has neighbours in
  // different remaining parts, so some non-adjacent pair of them finds it.
  for (auto& ea : x->edges) {
    if (done) break;
    Vertex* a = ea.first;
    for (auto& eb : x->edges) {
      Vertex* b = eb.first;
      if (a->id < b->id && !occurs_in(a->edges, b)) {
        best = std::min(best, vertex_connectivity_helper(FG, nodes, s, t, a, b, ws.options));
        if (best == 0) {
          done = true;
          break;
        }
      }
    }
  }

  return best;
}
