// Permanent club rule: settles a vertex whose neighbourhood, once it is
// removed, ends in 2-clubs that are safe to keep.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "graph/graph.hpp"
#include "graph/traversal.hpp"
#include "rules/cut_vertices.hpp"
#include "rules/purge.hpp"
#include "rules/safety.hpp"

struct Workspace;

// One component around v: members in dfs preorder, and whether it is a club.
// Only a club needs its members; a component that is no club keeps an
// empty list, since the rule looks at it only through v's neighbours.
using ClubComponent = std::pair<std::vector<Vertex*>, bool>;

// What the search from one neighbour found about its component.
struct Sighting {
  std::size_t root = 0;  // a neighbour known to share the component; itself for a root
  bool closed = false;   // (for a root) the search exhausted the component
  bool club = false;     // (for a root) closed, and the component is a 2-club
};

// The rule's lists and counters, kept between calls with their storage.
struct PermanentClubScratch {
  // Vertices entered by the searches around the examined vertices since
  // the cut vertex map was last made: the map is made again once this work
  // exceeds about its own cost, four times the size of the graph (the map
  // walks every vertex and edge, in no helpful memory order).
  std::size_t search_work = 0;
  CutVertexMap map;                     // made once per pass
  std::vector<Vertex*> order;           // the pass's vertices as G.V stood at its start
  std::vector<Vertex*> labelled;        // the vertices the last call labelled
  std::vector<Vertex*> neighbours;      // of the vertex examined
  std::vector<Sighting> sightings;      // by neighbour
  std::vector<Edge*> removed;           // of delete_and_restore_vertex
  LevelLists lists;                     // the bounded searches
  LevelLists club_test;                 // of is_2club
  DfsStack stack;                       // of dfs
  SafetyScratch safety;                 // of the safety guarantee
  std::vector<Vertex*> seen;            // the vertices of the searches that stopped
  std::vector<Vertex*> component;       // one closed component
  std::vector<std::size_t> roots;       // the roots of open searches
  std::vector<std::vector<Vertex*>> queue;  // by open root
  std::vector<std::size_t> head;        // by open root: its next queue entry
  std::vector<Vertex*> owned;           // every vertex an open search reached
  std::vector<Vertex*> keys;            // by neighbour: its component key
  std::vector<ClubComponent> components;  // around v, with the storage of their lists
  std::vector<std::size_t> parent;      // disjoint sets of the roots
  std::vector<std::size_t> label_of;    // by set: its label, or 0
  std::vector<Vertex*> members;         // the neighbours in one non-club component
  std::vector<Vertex*> touched;         // the search inside a club
  std::vector<Vertex*> current;
  std::vector<Vertex*> next;
};

// One pass over G.V as it stood at the start; true when the rule acted.
bool tc_permanent_club(Graph& G, Workspace& ws, long long& k);

// Examines v; true when it acted on v's clubs, false when nothing changed
// (apart from component labels).
bool tc_permanent_club_single(Graph& G, Workspace& ws, long long& k, Vertex* v);
