// Cut vertices and far pairs of the live graph, for the permanent club
// rule: a vertex that is no cut vertex leaves one component when removed,
// and that component is no 2-club when it holds two other vertices at
// distance 3 or more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "graph/graph.hpp"
#include "graph/traversal.hpp"

// What one depth-first pass over the live graph found, kept by vertex id.
struct CutVertexMap {
  struct Entry {
    std::uint32_t epoch = 0;    // the pass that wrote the entry
    Vertex* vertex = nullptr;   // the vertex it belongs to
    std::uint32_t disc = 0;     // discovery time
    std::uint32_t low = 0;      // lowest discovery time reachable by one back edge
    std::uint32_t finish = 0;   // largest discovery time in its subtree
    Vertex* parent = nullptr;   // parent in the depth-first tree
    std::uint32_t component = 0;
    bool cut = false;           // removing the vertex splits its component
  };
  // One frame of the depth-first search: a vertex, its parent and the
  // index of the next neighbour to look at.
  struct Frame {
    Vertex* x;
    Vertex* parent;
    std::size_t next;
  };
  std::vector<Entry> entries;                          // by vertex id
  std::vector<std::pair<Vertex*, Vertex*>> far_pairs;  // by component: two vertices at distance 3, or nulls
  std::uint32_t epoch = 0;
  std::size_t live_edges = 0;  // G.E.size() when the map was made
  bool usable = false;         // false when two vertices share an id
  // Scratch of the passes and look-ups, kept with its storage.
  std::vector<Frame> stack;        // the depth-first search
  LevelLists lists;                // the search for a far pair
  std::vector<Vertex*> children;   // v's depth-first children by discovery time
};

// Maps the cut vertices and components of the live graph of G, and for
// each component a pair at distance 3 (if the search from its first vertex
// finds one). Uses marked, tmp and dist as scratch and leaves
// them clean.
void map_cut_vertices(Graph& G, CutVertexMap& map);

// For each of v's neighbours (in the map's graph), a vertex that stands for
// its component in the graph without v: the depth-first child of v whose
// subtree the neighbour lies in when v cuts that subtree off, else v itself
// (the component that holds v's parent). Neighbours with the same key
// share a component. The map must be made on the graph of the call.
void component_keys(CutVertexMap& map, Vertex* v, const std::vector<Vertex*>& neighbours,
                    std::vector<Vertex*>& keys);

// True when the map, made on the live graph as it is now, shows that
// removing v leaves one component around it and that it holds a pair at
// distance 3.
bool one_far_component_around(const CutVertexMap& map, const Vertex* v);
