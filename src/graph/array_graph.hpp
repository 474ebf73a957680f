// The live graph as flat arrays over the positions of G.V, for searches
// that run many times over a graph that does not change meanwhile: one
// build walks every edge once, and the searches then read small integer
// arrays instead of the vertex and edge records.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/graph.hpp"

struct ArrayGraph {
  // The neighbours of the vertex at position i of G.V are
  // adj[first[i]] .. adj[first[i + 1] - 1], in the order of its `edges` list.
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> adj;  // positions in G.V
};

// Fills C from the live graph G; keeps the arrays' storage.
void build_array_graph(const Graph& G, ArrayGraph& C);
