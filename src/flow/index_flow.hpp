// A small flow network over nodes 0..n-1 held in flat arrays, for networks
// that are built and solved many times: resetting keeps all storage, so a
// rebuilt network allocates nothing once the arrays have grown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Arcs come in pairs: arc a and arc a ^ 1 are each other's reverse, the
// forward arc first.
struct IndexFlow {
  int nodes = 0;                    // nodes 0..nodes-1 are in use
  std::vector<std::vector<int>> out;  // arcs leaving each node, in creation order
  std::vector<int> head;            // head of each arc
  std::vector<std::int64_t> cap;    // residual capacity of each arc
  std::vector<int> level;           // scratch: breadth-first level of each node, -1 unreached
  std::vector<std::size_t> current;  // scratch: next arc to try in each node's out list
  std::vector<int> queue;           // scratch: the search queue, then the arcs of a path
};

// Empties the network and gives it `nodes` nodes without arcs.
void index_flow_reset(IndexFlow& F, int nodes);

// Adds the arc a -> b of capacity cap and its reverse of capacity 0;
// returns the forward arc.
int index_flow_add_arc(IndexFlow& F, int a, int b, std::int64_t cap);

// The value of a maximum flow from s to t, or the first value above `limit`
// that the flow reaches, whichever comes first; the arcs keep the flow.
// Each breadth-first search sorts the nodes into levels, and paths through
// the levels are pushed until none is left (Dinic's method).
std::int64_t index_flow_up_to(IndexFlow& F, int s, int t, std::int64_t limit);
