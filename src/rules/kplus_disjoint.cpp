// Disjoint-paths rule.
//
// If v stays, every vertex at distance 3 from v must be deleted or cut off
// from v, so every shortest path from v to one must lose one of its other
// three vertices. When doing that costs more than the budget k, v must go.
// The cost is a maximum flow through the layered network of the vertices at
// distance 1, 2 and 3 from v, each with its weight as capacity (a permanent
// vertex counts |G.V|). The three layer weights are tested before any
// network is built, so most vertices cost only part of a search. The rule
// keeps its layers by vertex id in stamped arrays, so it touches no scratch
// field of the vertices, and solves the flow in an array network of its own.
#include "rules/kplus_disjoint.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "flow/index_flow.hpp"
#include "graph/stamps.hpp"
#include "graph/traversal.hpp"
#include "rules/layer_bits.hpp"
#include "search/workspace.hpp"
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

bool reached(const LayerMarks& M, const Vertex* x) {
  return x->id < M.reached.of.size() && stamped(M.reached, x->id);
}

// Makes room for the entry of vertex id `id`.
[[gnu::noinline]] void grow(LayerMarks& M, std::uint64_t id) {
  std::size_t size = std::max<std::size_t>(id + 1, 2 * M.reached.of.size());
  fit_stamps(M.reached, size);
  M.layer.resize(size, 0);
  M.node.resize(size, 0);
}

void reach(LayerMarks& M, const Vertex* x, int layer) {
  if (x->id >= M.reached.of.size()) grow(M, x->id);
  stamp(M.reached, x->id);
  M.layer[x->id] = static_cast<std::int8_t>(layer);
}

// The layer of x in the current call, or -1 when x lies in none.
int layer_of(const LayerMarks& M, const Vertex* x) { return reached(M, x) ? M.layer[x->id] : -1; }

// Appends to `to` the neighbours of the vertices of `from` that no layer
// holds yet, in order of `from` and then of each `edges` list.
void collect_layer(LayerMarks& M, const std::vector<Vertex*>& from, std::vector<Vertex*>& to,
                   int layer) {
  for (Vertex* x : from)
    for (auto& [y, e] : x->edges)
      if (!reached(M, y)) {
        reach(M, y, layer);
        to.push_back(y);
      }
}

// Marks the layer vertices with their layers.
void stamp_layers(LayerMarks& M, const Layers& layers) {
  const std::vector<Vertex*>* layer[3] = {&layers.N1, &layers.N2, &layers.N3};
  for (int i = 0; i < 3; ++i)
    for (Vertex* x : *layer[i]) reach(M, x, i + 1);
}

// Collects the three layers around v, each only when the one before weighs
// more than k; true when all three do. The flow cannot exceed the weight of
// a layer, so a layer of weight at most k decides the rule.
bool heavy_layers(Graph& G, long long k, Vertex* v, LayerMarks& M, Layers& layers,
                  std::vector<Vertex*>& N0, long long weight[3]) {
  N0.assign(1, v);
  reach(M, v, 0);
  const std::vector<Vertex*>* from = &N0;
  std::vector<Vertex*>* layer[3] = {&layers.N1, &layers.N2, &layers.N3};
  for (int i = 0; i < 3; ++i) {
    layer[i]->clear();
    collect_layer(M, *from, *layer[i], i + 1);
    weight[i] = layer_weight(G, *layer[i]);
    if (weight[i] <= k) return false;
    from = layer[i];
  }
  return true;
}

void sum_passed(Graph& G, LayerMarks& M, const Layers& layers, Passed& passed) {
  for (std::size_t i = 0; i < layers.N1.size(); ++i) M.node[layers.N1[i]->id] = static_cast<int>(i);
  passed.N1.assign(layers.N1.size(), 0);
  passed.N2.assign(layers.N2.size(), 0);
  for (std::size_t j = 0; j < layers.N2.size(); ++j) {
    Vertex* u = layers.N2[j];
    for (auto& [x, e] : u->edges) {
      int layer = layer_of(M, x);
      if (layer == 1)
        passed.N1[M.node[x->id]] += capacity(G, u);
      else if (layer == 3)
        passed.N2[j] += capacity(G, x);
    }
  }
}

// What the flow through the vertices of a layer can be at most: for each,
// its capacity, or what it passes on when that is less.
long long onward_weight(Graph& G, const std::vector<Vertex*>& layer,
                        const std::vector<long long>& passed) {
  long long sum = 0;
  for (std::size_t i = 0; i < layer.size(); ++i) sum += min(passed[i], capacity(G, layer[i]));
  return sum;
}

// The layered network: s (node 0) feeds one node per N1 vertex, one node per
// N3 vertex drains to t (node 1), and each N2 vertex with an N3 neighbour is
// an entry and an exit node joined by its own arc (one without passes no
// flow and is left out). Arcs between layers follow the graph edges and
// carry the capacity of their head's vertex.
void build_network(Graph& G, LayerMarks& M, const Layers& layers, const Passed& passed,
                   IndexFlow& F) {
  std::size_t useful = 0;
  for (long long p : passed.N2) useful += p > 0;
  index_flow_reset(F, static_cast<int>(2 + layers.N1.size() + layers.N3.size() + 2 * useful));
  int next = 2;
  for (Vertex* u : layers.N1) {
    M.node[u->id] = next;
    index_flow_add_arc(F, 0, next++, capacity(G, u));
  }
  for (Vertex* u : layers.N3) {
    M.node[u->id] = next;
    index_flow_add_arc(F, next++, 1, capacity(G, u));
  }
  for (std::size_t j = 0; j < layers.N2.size(); ++j) {
    if (passed.N2[j] == 0) continue;
    Vertex* u = layers.N2[j];
    int entry = next;
    next += 2;
    index_flow_add_arc(F, entry, entry + 1, capacity(G, u));
    for (auto& [x, e] : u->edges) {
      int layer = layer_of(M, x);
      if (layer == 1)
        index_flow_add_arc(F, M.node[x->id], entry, capacity(G, u));
      else if (layer == 3)
        index_flow_add_arc(F, entry + 1, M.node[x->id], capacity(G, x));
    }
  }
}

// True when the maximum flow from v's layers exceeds k. The flow cannot
// exceed what the vertices of N1 or N2 can pass on to the next layer, so
// when either is no more than k the answer is known without a network;
// otherwise the flow is computed only until it passes k.
bool flow_exceeds(Graph& G, KplusScratch& S, const LayerBits* bits, const long long weight[3],
                  long long k) {
  LayerMarks& M = S.marks;
  const Layers& layers = S.layers;
  Passed& passed = S.passed;
  IndexFlow& F = S.flow;
  const long long N1_weight = weight[0], N2_weight = weight[1], N3_weight = weight[2];
  if (bits != nullptr) {
    layer_bits_passed(*bits, 0, passed.N1);
    layer_bits_passed(*bits, 1, passed.N2);
  } else {
    sum_passed(G, M, layers, passed);
  }
  if (onward_weight(G, layers.N2, passed.N2) <= k || onward_weight(G, layers.N1, passed.N1) <= k)
    return false;
  if (bits != nullptr) stamp_layers(M, layers);
  build_network(G, M, layers, passed, F);
  long long flow = index_flow_up_to(F, 0, 1, k);
  assert(flow <= min(N1_weight, min(N2_weight, N3_weight)));
  return flow > k;
}

// The layers of heavy_layers, collected on bit rows; in each layer the
// vertices come in order of position in G.V, which does not change the flow.
// The marks are left to stamp_layers.
bool heavy_layers_from_bits(Graph& G, long long k, Vertex* v, LayerBits& B, Layers& layers,
                            long long weight[3]) {
  if (!layer_bits_heavy(B, v->iterV, k, weight)) return false;
  std::vector<Vertex*>* layer[3] = {&layers.N1, &layers.N2, &layers.N3};
  for (int i = 0; i < 3; ++i) {
    layer[i]->clear();
    layer_bits_vertices(G, B, i, *layer[i]);
  }
  return true;
}

// The bit rows of G with the capacities as weights, when G is small enough
// for them to pay; null otherwise. Valid until G changes.
LayerBits* bits_for(Graph& G, Workspace& ws) {
  LayerBits& bits = ws.kplus.bits;
  if (G.V.size() > ws.options.kplus_bit_layers_limit) return nullptr;
  bits.weight.clear();
  for (Vertex* x : G.V) bits.weight.push_back(capacity(G, x));
  layer_bits_prepare(G, bits);
  return &bits;
}

// The rule for v, with the layers taken from `bits` when given.
bool kplus_single(Graph& G, KplusScratch& S, long long& k, Vertex* v, LayerBits* bits) {
  if (k <= 0) return false;
  assert(!v->marked);
  if (v->deg == 0) return false;  // no layers at all
  LayerMarks& marks = S.marks;
  Layers& layers = S.layers;
  clear_stamps(marks.reached);
  long long weight[3] = {0, 0, 0};
  bool heavy = bits != nullptr ? heavy_layers_from_bits(G, k, v, *bits, layers, weight)
                               : heavy_layers(G, k, v, marks, layers, S.N0, weight);
  if (!heavy || !flow_exceeds(G, S, bits, weight, k)) return false;
  add_to_vds(G, k, v);
  return true;
}

}  // namespace

void find_neighbourhood_helper(std::vector<Vertex*>& from, std::vector<Vertex*>& to) {
  collect_unmarked_neighbours(from, to);
}

bool tc_kplus_disjoint_single(Graph& G, Workspace& ws, long long& k, Vertex* v) {
  if (k <= 0) return false;
  return kplus_single(G, ws.kplus, k, v, bits_for(G, ws));
}

bool tc_kplus_disjoint(Graph& G, Workspace& ws, long long& k) {
  std::vector<Vertex*>& order = ws.kplus.order;
  order.assign(G.V.begin(), G.V.end());
  bool result = false;
  LayerBits* bits = k > 0 ? bits_for(G, ws) : nullptr;
  for (Vertex* v : order) {
    if (k <= 0) break;
    if (v->deg == 0) continue;
    if (kplus_single(G, ws.kplus, k, v, bits)) {
      result = true;
      bits = bits_for(G, ws);  // G has changed
    }
  }
  return result;
}
