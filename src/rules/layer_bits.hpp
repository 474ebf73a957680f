// The three breadth-first layers around a vertex of a small graph, computed
// on adjacency bit rows: each layer is the union of the rows of the layer
// before, less the vertices seen already. The disjoint-paths rule uses it
// to decide most vertices on the layer weights alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graph/adjacency_bits.hpp"
#include "graph/graph.hpp"

struct LayerBits {
  AdjacencyBits A;                  // the live graph, by position in G.V
  std::vector<long long> weight;    // the weight of each position in the layer sums
  std::vector<std::uint64_t> heavy;  // the positions whose weight is not 1
  std::vector<std::uint64_t> seen;  // scratch: v and the layers so far
  std::vector<std::uint64_t> layer[3];  // the layers at distance 1, 2 and 3
};

// Builds the rows of G; B.weight must hold the weight of each position of
// G.V already.
void layer_bits_prepare(const Graph& G, LayerBits& B);

// Collects the layers around position v, each only when the one before
// weighs more than k, with their weights; true when all three do.
bool layer_bits_heavy(LayerBits& B, std::size_t v, long long k, long long sums[3]);

// For each position x of layer i (0 or 1) in order, the total weight of
// its neighbours in layer i + 1, into `passed`.
void layer_bits_passed(const LayerBits& B, int i, std::vector<long long>& passed);

// Appends the vertices of layer i (0 for distance 1) in order of position.
void layer_bits_vertices(const Graph& G, const LayerBits& B, int i, std::vector<Vertex*>& out);
