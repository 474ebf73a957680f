#include "flow/flow.hpp"

#include <algorithm>
#include <cassert>
#include <limits>

FlowPools::~FlowPools() {
  for (F_Vertex* v : vertex_stack) delete v;
  for (F_Edge* e : edge_stack) delete e;
}

void F_Edge::send_flow(long f) {
  cap -= f;
  rev->cap += f;
  assert(cap >= 0 && rev->cap >= 0);
}

F_Graph::~F_Graph() { clear(); }

void F_Graph::clear() {
  for (F_Vertex* v : V) {
    v->edges.clear();
    pools.vertex_stack.push_back(v);
  }
  for (F_Edge* e : E) pools.edge_stack.push_back(e);
  V.clear();
  E.clear();
}

F_Vertex* create_vertex(F_Graph& G) {
  F_Vertex* v;
  std::vector<F_Vertex*>& free = G.pools.vertex_stack;
  if (!free.empty()) {
    v = free.back();
    free.pop_back();
    assert(v->edges.size() == 0);
  } else {
    v = new F_Vertex();
  }
  v->visited = false;
  v->parent = nullptr;
  G.V.push_back(v);
  return v;
}

static F_Edge* take_edge(FlowPools& pools) {
  if (pools.edge_stack.empty()) return new F_Edge();
  F_Edge* e = pools.edge_stack.back();
  pools.edge_stack.pop_back();
  return e;
}

F_Edge* create_edge(F_Graph& G, F_Vertex* a, F_Vertex* b, long cap, Edge* dual) {
  F_Edge* forward = take_edge(G.pools);
  F_Edge* reverse = take_edge(G.pools);
  *forward = F_Edge{a, b, reverse, dual, cap};
  *reverse = F_Edge{b, a, forward, nullptr, 0};
  a->edges.emplace_back(b, forward);
  b->edges.emplace_back(a, reverse);
  G.E.push_back(forward);
  G.E.push_back(reverse);
  return forward;
}

// Breadth-first search from s over the arcs with capacity left, leaving
// each reached node's parent arc; t is never expanded. With `stop_at_t`
// the search ends as soon as t is reached, otherwise it runs to the end.
static void residual_search(F_Graph& G, F_Vertex* s, F_Vertex* t, bool stop_at_t) {
  for (F_Vertex* v : G.V) {
    v->parent = nullptr;
    v->visited = false;
  }
  std::vector<F_Vertex*>& bfs_queue = G.pools.bfs_queue;
  bfs_queue.assign(1, s);
  s->visited = true;
  for (std::size_t head = 0; head < bfs_queue.size(); ++head) {
    F_Vertex* x = bfs_queue[head];
    for (auto& [y, e] : x->edges) {
      if (y->visited || e->cap == 0) continue;
      y->visited = true;
      y->parent = e;
      if (y != t)
        bfs_queue.push_back(y);
      else if (stop_at_t)
        return;
    }
  }
}

void bfs(F_Graph& G, F_Vertex* s, F_Vertex* t) { residual_search(G, s, t, true); }

long compute_max_flow(F_Graph& G, F_Vertex* s, F_Vertex* t) {
  long max_flow = 0;
  while (true) {
    bfs(G, s, t);
    if (t->parent == nullptr) break;
    long bottleneck = std::numeric_limits<long>::max();
    for (F_Edge* e = t->parent; e != nullptr; e = e->a->parent) bottleneck = std::min<long>(bottleneck, e->cap);
    for (F_Edge* e = t->parent; e != nullptr; e = e->a->parent) e->send_flow(bottleneck);
    max_flow += bottleneck;
  }
  long incoming = 0;
  for (auto& entry : s->edges) incoming += entry.second->rev->cap;
  assert(incoming == max_flow);
  incoming = 0;
  for (auto& entry : t->edges) incoming += entry.second->cap;
  assert(incoming == max_flow);
  return max_flow;
}

// Smallest capacity on the tree path from s to the tail of `last`, and on `last`.
static long tree_path_capacity(F_Edge* last) {
  long bottleneck = last->cap;
  for (F_Edge* e = last->a->parent; e != nullptr && bottleneck > 0; e = e->a->parent)
    bottleneck = std::min<long>(bottleneck, e->cap);
  return bottleneck;
}

long max_flow_up_to(F_Graph& G, F_Vertex* s, F_Vertex* t, long limit) {
  long total = 0;
  while (true) {
    residual_search(G, s, t, false);
    if (!t->visited) return total;
    // Every arc into t from a reached node ends a tree path; push what
    // each still carries once the paths before it took their share.
    for (auto& [x, reverse] : t->edges) {
      F_Edge* last = reverse->rev;
      if (!x->visited || x == t) continue;
      long bottleneck = tree_path_capacity(last);
      if (bottleneck == 0) continue;
      last->send_flow(bottleneck);
      for (F_Edge* e = x->parent; e != nullptr; e = e->a->parent) e->send_flow(bottleneck);
      total += bottleneck;
      if (total > limit) return total;
    }
  }
}

long dfs(F_Vertex* v, F_Vertex* t, long f) {
  if (v == t) return f;
  v->visited = true;
  for (auto& [y, e] : v->edges) {
    if (y->visited || e->cap == 0) continue;
    long r = dfs(y, t, std::min<long>(f, e->cap));
    if (r > 0) {
      e->send_flow(r);
      return r;
    }
  }
  return 0;
}
