// Vertices fixed kept before any clause is made: each rule names vertices
// that some smallest deletion set leaves alone, and the rules hold
// together, so the engines may forbid deleting all of them at once and
// still reach the optimum.
//
// On no induced path of four vertices. A valid set S that deletes such a
// vertex v stays valid without it: putting v back only joins components
// through v or brings v itself in, so a pair 3 or more apart in the
// result has a shortest path through v, and four consecutive vertices of
// it that hold v are an induced path of four in g. So S - v is valid and
// lighter (every weight is at least 1): no smallest set deletes v.
//
// A pendant v on u whose other neighbours are all joined to each other,
// with w(u) <= w(v). If a valid S deletes v, then S - v is valid when u is
// deleted too (v is left alone); otherwise S - v + u is: v is left alone,
// and in u's component u had no two neighbours that are not joined, so no
// shortest path between two other vertices ran through u and the rest of
// the component stays connected and within 2. Neither set is heavier. u
// itself is fixed by neither rule (a pendant v and a neighbour x of u with
// a neighbour y outside u's closed neighbourhood make v-u-x-y an induced
// path; without such x, u is universal and the component a 2-club), so
// the exchanges for all fixed pendants, then dropping every fixed vertex
// on no path, turn a smallest set into one that deletes no fixed vertex.
#pragma once

#include <cstddef>
#include <vector>

#include "graph/compact_graph.hpp"

// What the rules found on one graph.
struct FixedKept {
  std::vector<VertexId> vertices;  // fixed kept, ascending
  std::size_t off_paths = 0;       // of them on no induced path of four
  std::size_t pendants = 0;        // of them pendants on a vertex whose other neighbours form a clique
};

// Steps the search for induced paths may take on one graph; past them the
// vertices not yet shown to lie on a path are not fixed (fewer fixed
// vertices are always sound), so that a graph with large hubs pays little.
constexpr std::size_t FIXED_KEPT_MOST_WORK = std::size_t{1} << 22;

// Most neighbours of u looked at for the clique of the pendant rule.
constexpr std::uint32_t FIXED_PENDANT_MOST_DEGREE = 64;

// The vertices of the connected graph g that the two rules fix kept.
FixedKept fixed_kept_vertices(const CompactGraph& g);
