// Exact reductions that need no budget, and the split into components.
//
// The optimum is the sum of the optima of the connected components, and a
// component that is already a 2-club costs nothing. Twins are merged into
// one weighted vertex: when u and v have the same open neighbourhood, or the
// same closed one, a smallest deletion set takes both or neither (putting a
// deleted twin back beside its kept twin leaves every distance as it was
// and gives the returned vertex the distances of its twin), so the merged
// vertex, weighted by the input vertices it stands for, loses nothing.
// Merging is repeated until no twins are left, since merges make new ones.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/compact_graph.hpp"
#include "solve/model/answer.hpp"
#include "solve/model/far_paths.hpp"
#include "solve/model/fixed_kept.hpp"

// One connected component that still needs a deletion, after merging.
struct Component {
  CompactGraph graph;                          // the component with its twins merged
  std::vector<std::vector<VertexId>> members;  // input vertices each vertex of graph stands for
  std::size_t input_vertices = 0;              // vertices of the component before merging
  std::size_t input_edges = 0;                 // edges of the component before merging
  FixedKept fixed;                             // vertices of graph that the engines may keep for certain
};

// True when the connected graph g has diameter at most 2; false also when
// `stop` fired before that was shown.
bool is_two_club(const CompactGraph& g, const StopTest& stop = {});

// Merges the twins of g until none are left; members[i] lists the vertices
// of g that vertex i of the result stands for. When `stop` fires, the
// merge returns what the rounds done so far made (g itself when none were
// done): each round is a complete merge, so that is a valid result too,
// only with twins left.
CompactGraph merge_twins(const CompactGraph& g, std::vector<std::vector<VertexId>>& members,
                         const StopTest& stop = {});

// Components of at most this many vertices are settled by the split
// itself when it is handed a SettledComponents: their 2-club test and
// their exact solve are searches over bitmasks of the component, a few
// microseconds each, so that graphs of millions of small components never
// reach the engines.
constexpr VertexId SETTLED_LARGEST = 16;

// Search nodes the exact solve of one small component may take; past them
// the component goes to the engines like a large one.
constexpr std::size_t SETTLED_MOST_NODES = std::size_t{1} << 14;

// The components the split settled itself, before any engine.
struct SettledComponents {
  std::vector<VertexId> deleted;       // input vertices of their deletion sets
  std::vector<ComponentAnswer> rows;   // one per component that needed a deletion, in input order
  std::int64_t lower = 0;              // sum of their lower bounds
  std::int64_t upper = 0;              // sum of the weights of their deletion sets
  std::size_t open = 0;                // rows whose bounds differ: the stop came before their solve
};

// The components of the input graph that are not 2-clubs, twins merged
// unless `merge` is false, members given as input vertex ids, in order of
// their smallest vertex. Components of three vertices or fewer are always
// dropped. Time and memory are linear in the graph besides the 2-club
// tests and the merges of the components returned (each linear in its own
// component's size, near-linear in its edges where it has a hub).
//
// With `settled`, components of at most SETTLED_LARGEST vertices are not
// returned but solved there exactly (rows closed by the lower side); the
// others with at most 64 vertices are tested as bitmasks too. Once `stop`
// fires, every component of at most 64 vertices is settled there with a
// valid set at once (a greedy one, with the bound of disjoint far paths),
// so that its row may be open.
//
// Each component returned comes with the vertices fixed kept (none once
// `stop` has fired).
//
// Once `stop` fires, every further component that is not settled, and
// the one at hand, is returned as it is: unmerged (one member per vertex)
// and untested, so that some of them may be 2-clubs or hold twins. They
// are still correct input for the engines, which find the same optimum on
// them, only with more work.
std::vector<Component> reduce_and_split(const CompactGraph& input, bool merge = true, const StopTest& stop = {},
                                        SettledComponents* settled = nullptr);

// Adds the settled components to an answer gathered from the engines'
// components: their deleted vertices, bounds and rows.
void add_settled(Answer& answer, const SettledComponents& settled);
