// A plain maximum flow to check the solver's flow networks against.
#pragma once

#include <vector>

struct Arc {
  int from;
  int to;
  long cap;
};

// Edmonds-Karp on a capacity matrix of n nodes, parallel arcs summed.
long reference_max_flow(int n, const std::vector<Arc>& arcs, int s, int t);
