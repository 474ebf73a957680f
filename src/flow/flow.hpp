// A small directed flow network with integer capacities and shortest
// augmenting paths. Nodes and arcs are never freed while their pools live:
// a cleared network returns them to the two pools it was built from, and
// the next network takes the one released last first.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "graph/graph.hpp"

struct F_Edge;

struct F_Vertex {
  std::vector<std::pair<F_Vertex*, F_Edge*>> edges;  // arcs leaving the node: (head, arc)
  bool visited = false;                              // reached by the current search
  F_Edge* parent = nullptr;                          // arc that first reached the node in the last bfs
};

struct F_Edge {
  // Pushes f units along the arc; both residual capacities stay >= 0.
  void send_flow(long f);

  F_Vertex* a = nullptr;  // tail
  F_Vertex* b = nullptr;  // head
  F_Edge* rev = nullptr;  // paired arc in the opposite direction
  Edge* dual = nullptr;   // forward arc: graph edge or marker it stands for; null on reverse arcs
  std::int64_t cap = 0;   // residual capacity; on a reverse arc, the flow of its forward arc
};

// Released nodes (with empty edge lists) and arcs, handed out last first;
// the records are freed with the pools.
struct FlowPools {
  FlowPools() = default;
  ~FlowPools();
  FlowPools(const FlowPools&) = delete;
  FlowPools& operator=(const FlowPools&) = delete;

  std::vector<F_Vertex*> vertex_stack;
  std::vector<F_Edge*> edge_stack;
  std::vector<F_Vertex*> bfs_queue;  // scratch of the searches, read from the front by an index
};

struct F_Graph {
  explicit F_Graph(FlowPools& pools) : pools(pools) {}
  ~F_Graph();
  F_Graph(const F_Graph&) = delete;
  F_Graph& operator=(const F_Graph&) = delete;

  // Releases every node and arc to the pools and empties the network.
  void clear();

  FlowPools& pools;          // where the nodes and arcs come from and go back to
  std::vector<F_Vertex*> V;  // every node, in creation order
  std::vector<F_Edge*> E;    // every arc in creation order, each forward arc before its reverse
};

// A new node of G.
F_Vertex* create_vertex(F_Graph& G);

// A new arc a -> b of capacity cap and its reverse of capacity 0; returns
// the forward arc.
F_Edge* create_edge(F_Graph& G, F_Vertex* a, F_Vertex* b, long cap, Edge* dual);

// One breadth-first search for an augmenting path, stopping when t is
// reached; the path is left in the parent fields.
void bfs(F_Graph& G, F_Vertex* s, F_Vertex* t);

// The value of a maximum flow from s to t; the network keeps the flow.
long compute_max_flow(F_Graph& G, F_Vertex* s, F_Vertex* t);

// The value of a maximum flow from s to t, or the first value above `limit`
// that the flow reaches, whichever comes first. The value agrees with
// compute_max_flow, but the flow is found differently: each breadth-first
// search is run to the end and then augments along every tree path into t
// that still has capacity, so one search serves many paths. Which maximum
// flow the arcs are left holding may differ from compute_max_flow's.
long max_flow_up_to(F_Graph& G, F_Vertex* s, F_Vertex* t, long limit);

// A depth-first augmenting step of at most f units from v to t. Does not
// reset visited flags.
long dfs(F_Vertex* v, F_Vertex* t, long f);
