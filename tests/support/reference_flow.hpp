// A plain maximum flow to check the solver's flow networks against.
#pragma once

#include <random>
#include <vector>

struct Arc {
  int from;
  int to;
  long cap;
};

// Edmonds-Karp on a capacity matrix of n nodes, parallel arcs summed.
long reference_max_flow(int n, const std::vector<Arc>& arcs, int s, int t);

// A random network of 2 to most_nodes nodes with up to three arcs per node
// of capacity 0 to 9; arcs may also enter node 0 and leave node 1.
struct RandomNetwork {
  int n;
  std::vector<Arc> arcs;
};
RandomNetwork random_network(std::mt19937& rng, int most_nodes);
