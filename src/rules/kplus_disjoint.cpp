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
#include "graph/traversal.hpp"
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

// Restores the scratch fields of the layers and of v and empties the layers.
void clean_layers(Layers& layers, Vertex* v) {
  for (auto* layer : {&layers.N3, &layers.N2, &layers.N1})
    for (Vertex* x : *layer) {
      x->marked = false;
      x->dist = 0;
      x->f_vertices.clear();
    }
  v->marked = false;
  v->dist = 0;
  layers.N1.clear();
  layers.N2.clear();
  layers.N3.clear();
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
  // The arcs into and out of N2 come from one walk over the N2 lists; the
  // order of the arcs does not change the value of the flow.
  for (Vertex* u : layers.N2)
    for (auto& [x, e] : u->edges) {
      if (x->dist == 1)
        create_edge(FG, x->f_vertices[1], u->f_vertices[0], capacity(G, u), e);
      else if (x->dist == 3)
        create_edge(FG, u->f_vertices[1], x->f_vertices[0], capacity(G, x), e);
    }
}

// What the flow through the vertices of an N1 or N2 layer can be at most:
// for each, its capacity, or the capacity of the arcs leaving its exit node
// when that is less (the first arc there is the reverse of its own arc).
long long onward_weight(Graph& G, const std::vector<Vertex*>& layer) {
  long long sum = 0;
  for (Vertex* u : layer) {
    auto& arcs = u->f_vertices[1]->edges;
    long long out = 0;
    for (std::size_t i = 1; i < arcs.size(); ++i) out += arcs[i].second->cap;
    sum += min(out, capacity(G, u));
  }
  return sum;
}

// True when the maximum flow from s to t exceeds k. The flow cannot exceed
// the weight of any layer, nor what the vertices of N1 or N2 can pass on
// to the next layer, so when one of these is no more than k the answer is
// known without computing it; otherwise the flow is computed only until it
// passes k.
bool flow_exceeds(Graph& G, F_Graph& FG, F_Vertex* s, F_Vertex* t, const Layers& layers,
                  const long long weight[3], long long k) {
  const long long N1_weight = weight[0], N2_weight = weight[1], N3_weight = weight[2];
  if (min(N1_weight, min(N2_weight, N3_weight)) <= k) return false;
  if (onward_weight(G, layers.N2) <= k || onward_weight(G, layers.N1) <= k) return false;
  long flow = max_flow_up_to(FG, s, t, static_cast<long>(k));
  assert(flow <= min(N1_weight, min(N2_weight, N3_weight)));
  return flow > k;
}

}  // namespace

void find_neighbourhood_helper(std::vector<Vertex*>& from, std::vector<Vertex*>& to) {
  collect_unmarked_neighbours(from, to);
}

// Collects the three layers around v, each only when the one before weighs
// at least k; true when all three do. Leaves v and the layers marked.
static bool heavy_layers(Graph& G, long long k, Vertex* v, Layers& layers, long long weight[3]) {
  static std::vector<Vertex*> N0;
  N0.assign(1, v);
  const std::vector<Vertex*>* from = &N0;
  std::vector<Vertex*>* layer[3] = {&layers.N1, &layers.N2, &layers.N3};
  for (int i = 0; i < 3; ++i) {
    collect_unmarked_neighbours(*from, *layer[i]);
    weight[i] = layer_weight(G, *layer[i]);
    if (weight[i] < k) return false;
    from = layer[i];
  }
  return true;
}

bool tc_kplus_disjoint_single(Graph& G, long long& k, Vertex* v) {
  static F_Graph FG;  // kept between calls; clear() hands its nodes and arcs back to the pools
  F_Vertex* s = create_vertex(FG);
  F_Vertex* t = create_vertex(FG);
  if (k <= 0) {
    FG.clear();
    return false;
  }
  assert(!v->marked);
  v->marked = true;
  v->dist = 0;

  static Layers layers;  // kept between calls with their storage
  long long weight[3] = {0, 0, 0};
  if (!heavy_layers(G, k, v, layers, weight)) {
    clean_layers(layers, v);
    FG.clear();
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
  bool result = false;
  if (flow_exceeds(G, FG, s, t, layers, weight, k)) {
    add_to_vds(G, k, v);
    result = true;
  }
  clean_layers(layers, v);
  FG.clear();
  return result;
}

bool tc_kplus_disjoint(Graph& G, long long& k) {
  static std::vector<Vertex*> order;  // kept with its storage
  order.assign(G.V.begin(), G.V.end());
  bool result = false;
  for (Vertex* v : order) {
    if (k <= 0) break;
    if (v->deg == 0) continue;
    if (tc_kplus_disjoint_single(G, k, v)) result = true;
  }
  return result;
}
