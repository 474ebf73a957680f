// Pairs at distance 3 in what a deletion set leaves: the witnesses that a
// component is not a 2-club. A component has diameter at most 2 exactly
// when no breadth-first search inside it reaches depth 3, and the first
// vertex found at depth 3 comes with a shortest path back to the source.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/compact_graph.hpp"
#include "solve/model/stop_poll.hpp"

// A shortest path v[0]-v[1]-v[2]-v[3] between two vertices at distance 3.
struct FarPath {
  VertexId v[4];  // v[0] the source of the search, v[3] the far vertex
};

// Breadth-first scratch reused between searches on graphs of at most
// `seen.size()` vertices; an epoch stamp stands in for clearing.
struct BallScratch {
  std::vector<std::uint32_t> seen;   // epoch of the search that last reached the vertex
  std::vector<VertexId> parent;      // breadth-first parent, valid where seen == epoch
  std::vector<std::uint8_t> depth;   // distance from the source, valid where seen == epoch
  std::vector<VertexId> queue;       // visiting order of the current search
  std::uint32_t epoch = 0;           // stamp of the current search

  explicit BallScratch(VertexId n = 0) { resize(n); }
  void resize(VertexId n);
  std::uint32_t next_epoch();        // starts a search: a fresh stamp, queue emptied
};

// Fills `scratch` with a breadth-first search of g minus `deleted` from s
// to depth `depth`: queue in visiting order, depths and parents.
void search_ball(const CompactGraph& g, const std::vector<char>& deleted, VertexId s, std::uint8_t depth,
                 BallScratch& scratch);

// Searches g minus `deleted` from s to depth 3 and appends up to `limit`
// far paths starting at s; with `larger_only`, only far vertices above s
// (so that a scan over all sources reports each pair once). Returns how
// many it appended.
std::size_t far_paths_from(const CompactGraph& g, const std::vector<char>& deleted, VertexId s,
                           BallScratch& scratch, std::size_t limit, bool larger_only,
                           std::vector<FarPath>& out);

// Far paths from every vertex in `sources`, at most `per_source` each and
// `limit` in all, each pair at most once.
std::vector<FarPath> find_far_paths(const CompactGraph& g, const std::vector<char>& deleted,
                                    const std::vector<VertexId>& sources, BallScratch& scratch,
                                    std::size_t per_source, std::size_t limit);

// Every vertex not deleted, in order: the sources of a whole-graph scan.
std::vector<VertexId> kept_vertices(const std::vector<char>& deleted);

// The vertices of the component of s in g minus `deleted`, s first.
std::vector<VertexId> component_of(const CompactGraph& g, const std::vector<char>& deleted, VertexId s,
                                   BallScratch& scratch);

// The components of g minus `deleted`, each as its vertices in ascending
// order, in order of their smallest vertex.
std::vector<std::vector<VertexId>> connected_components(const CompactGraph& g, const std::vector<char>& deleted);

// True when every component of g minus `deleted` has diameter at most 2;
// false when one has not, and also when `stop` fired before every
// component was shown a 2-club. Near-linear in the edges where each
// component has a hub (a vertex joined to most of it) and O(n * m) at worst:
// a component with a universal vertex is passed over at once, and each other
// vertex v is tested for reaching its whole component within distance 2
// either by a search of depth 2 or, when cheaper, through its neighbour u of
// highest degree, which brings all of u's closed neighbourhood within 2 of v
// and leaves only the vertices outside it to look at.
bool leaves_two_clubs(const CompactGraph& g, const std::vector<char>& deleted, BallScratch& scratch,
                      const StopTest& stop = {});
