// Test fixtures: a graph built from edge-list text, looked up by name, and
// the checks every test wants after touching it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/graph.hpp"
#include "graph/reader.hpp"

// A graph read from edge-list text. The store outlives the graph.
struct TestGraph {
  explicit TestGraph(const std::string& text);

  // The vertex named `name`; fails the test when there is none.
  Vertex* v(const std::string& name);
  // Names of the vertices in `list`, in order.
  static std::vector<std::string> names(const std::vector<Vertex*>& list);

  GraphStore store;
  Graph G;
};

// Expects every scratch field of every vertex of the store to be at rest:
// marks false, tmp null, dist 0.
void expect_scratch_clean(TestGraph& T);

// Expects the bookkeeping of G to be consistent: G.V holds exactly the
// vertices of positive degree with correct iterV, G.E the live edges with
// correct iterE, and every pos entry points back at its edge.
void expect_consistent(TestGraph& T);

// The live edges of T as sorted "x-y" pairs (x < y by name), space separated.
std::string live_edges(TestGraph& T);

// The words of `text`, split at white space.
std::vector<std::string> split_names(const std::string& text);

// Merges `merged` into `kept` the way the twin rule does: the twin's edge
// deletions, then the merge record; a permanent twin makes `kept` permanent.
void merge_twin(Graph& G, Vertex* kept, Vertex* merged);
