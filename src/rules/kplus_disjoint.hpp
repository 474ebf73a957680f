// Disjoint-paths rule: a vertex that more than k units of vertex capacity
// separate from its distance-3 vertices must itself be deleted.
#pragma once

#include <cstdint>
#include <vector>

#include "flow/index_flow.hpp"
#include "graph/graph.hpp"
#include "graph/stamps.hpp"
#include "rules/layer_bits.hpp"

struct Workspace;

// The layer of every vertex the current call reached (0 for v) and its
// network node, by vertex id. An entry counts only while its stamp is the
// current call's, so nothing needs clearing between calls.
struct LayerMarks {
  Stamps reached;  // by the current call
  std::vector<std::int8_t> layer;
  std::vector<int> node;
};

// The three layers around v, in order of discovery.
struct Layers {
  std::vector<Vertex*> N1;  // vertices at distance 1
  std::vector<Vertex*> N2;  // at distance 2
  std::vector<Vertex*> N3;  // at distance 3
};

// What each vertex of N1 and N2 passes on along its edges to the next layer:
// for a vertex of N1 the capacities of its N2 neighbours, for one of N2 those
// of its N3 neighbours. Each layer vertex's slot in `M.node` holds its
// position in its layer meanwhile (LayerMarks::node).
struct Passed {
  std::vector<long long> N1;
  std::vector<long long> N2;
};

// The rule's layers, marks and network, kept between calls with their
// storage; stale marks need no clearing.
struct KplusScratch {
  LayerMarks marks;
  Layers layers;
  Passed passed;
  IndexFlow flow;
  LayerBits bits;              // the bit rows of small graphs
  std::vector<Vertex*> order;  // the pass's vertices as G.V stood at its start
  std::vector<Vertex*> N0;     // the vertex examined, as the level before N1
};

// One pass over G.V as it stood at the start, stopping once k <= 0; true
// when some vertex was deleted.
bool tc_kplus_disjoint(Graph& G, Workspace& ws, long long& k);

// The rule for v; true when it put v into the deletion set.
bool tc_kplus_disjoint_single(Graph& G, Workspace& ws, long long& k, Vertex* v);

// Appends to `to` the unmarked neighbours of the vertices of `from`,
// marking each as it is appended.
void find_neighbourhood_helper(std::vector<Vertex*>& from, std::vector<Vertex*>& to);
