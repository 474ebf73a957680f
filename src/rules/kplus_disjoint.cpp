// Disjoint-paths rule.
//
// If v stays, every vertex at distance 3 from v must be deleted or cut off
// from v, so every shortest path from v to one must lose one of its other
// three vertices. When doing that costs more than the budget k, v must go.
// The cost is a maximum flow through the layered network of the vertices at
// distance 1, 2 and 3 from v, each with its weight as capacity (a permanent
// vertex counts |G.V|). The three layer weights are tested before any
// network is built, so most vertices cost only part of a search.
#include "rules/kplus_disjoint.hpp"

#include <algorithm>
#include <cassert>

#include "flow/flow.hpp"
#include "undo/constraints.hpp"

using std::min;

namespace {

// Capacity of x in the network: |G.V| when permanent, else its weight.
long long capacity(Graph& G, Vertex* x) {
  return x->permanent ? static_cast<long long>(G.V.size()) : x->weight;
}

long long layer_weight(Graph& G, const std::vector<Vertex*>& layer) {
  long long sum = 0;
  for (Vertex* x : layer) sum += capacity(G, x);
  return sum;
}

// The three layers around v; v is the one vertex marked with dist 0.
struct Layers {
  std::vector<Vertex*> N1;  // vertices at distance 1, in discovery order
  std::vector<Vertex*> N2;  // at distance 2
  std::vector<Vertex*> N3;  // at distance 3
};

// Restores the scratch fields of the layers and of v.
void clean_layers(Layers& layers, Vertex* v) {
  for (auto* layer : {&layers.N3, &layers.N2, &layers.N1})
    for (Vertex* x : *layer) {
      x->marked = false;
      x->dist = 0;
      x->f_vertices.clear();
    }
  v->marked = false;
  v->dist = 0;
}

// The layered network: s feeds the exit nodes of N1, N2 vertices pass their
// own arc, N3 entry nodes drain to t. Arcs between layers follow the graph
// edges and carry the capacity of their head's vertex.
void build_network(Graph& G, F_Graph& FG, F_Vertex* s, F_Vertex* t, Layers& layers) {
  for (Vertex* u : layers.N1) {
    u->f_vertices.push_back(create_vertex(FG));
    u->f_vertices.push_back(create_vertex(FG));
    create_edge(FG, s, u->f_vertices[1], capacity(G, u), nullptr);
  }
  for (Vertex* u : layers.N2) {
    u->f_vertices.push_back(create_vertex(FG));
    u->f_vertices.push_back(create_vertex(FG));
    create_edge(FG, u->f_vertices[0], u->f_vertices[1], capacity(G, u), nullptr);
  }
  for (Vertex* u : layers.N3) {
    u->f_vertices.push_back(create_vertex(FG));
    create_edge(FG, u->f_vertices[0], t, capacity(G, u), nullptr);
  }
  for (Vertex* u : layers.N2)
    for (auto& [x, e] : u->edges)
      if (x->dist == 1) create_edge(FG, x->f_vertices[1], u->f_vertices[0], capacity(G, u), e);
  for (Vertex* u : layers.N3)
    for (auto& [x, e] : u->edges)
      if (x->dist == 2) create_edge(FG, x->f_vertices[1], u->f_vertices[0], capacity(G, u), e);
}

}  // namespace

void find_neighbourhood_helper(std::vector<Vertex*>& from, std::vector<Vertex*>& to) {
  for (Vertex* x : from)
    for (auto& [y, e] : x->edges)
      if (!y->marked) {
        y->marked = true;
        to.push_back(y);
      }
}

bool tc_kplus_disjoint_single(Graph& G, long long& k, Vertex* v) {
  F_Graph FG;
  F_Vertex* s = create_vertex(FG);
  F_Vertex* t = create_vertex(FG);
  if (k <= 0) return false;
  assert(!v->marked);
  v->marked = true;
  v->dist = 0;

  Layers layers;
  std::vector<Vertex*> N0{v};
  find_neighbourhood_helper(N0, layers.N1);
  long long N1_weight = layer_weight(G, layers.N1);
  if (N1_weight < k) {
    clean_layers(layers, v);
    return false;
  }
  find_neighbourhood_helper(layers.N1, layers.N2);
  long long N2_weight = layer_weight(G, layers.N2);
  if (N2_weight < k) {
    clean_layers(layers, v);
    return false;
  }
  find_neighbourhood_helper(layers.N2, layers.N3);
  long long N3_weight = layer_weight(G, layers.N3);
  if (N3_weight < k) {
    clean_layers(layers, v);
    return false;
  }

  int layer_dist = 1;
  for (auto* layer : {&layers.N1, &layers.N2, &layers.N3}) {
    for (Vertex* x : *layer) {
      x->marked = false;
      x->dist = layer_dist;
    }
    ++layer_dist;
  }
  build_network(G, FG, s, t, layers);
  long flow = compute_max_flow(FG, s, t);
  assert(flow <= min(N1_weight, min(N2_weight, N3_weight)));

  bool result = false;
  if (flow > k) {
    add_to_vds(G, k, v);
    result = true;
  }
  clean_layers(layers, v);
  return result;
}

bool tc_kplus_disjoint(Graph& G, long long& k) {
  std::vector<Vertex*> order = G.V;
  bool result = false;
  for (Vertex* v : order) {
    if (k <= 0) break;
    if (v->deg == 0) continue;
    if (tc_kplus_disjoint_single(G, k, v)) result = true;
  }
  return result;
}
