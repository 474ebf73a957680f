#include "solve/model/first_far_path.hpp"

namespace {

// The depth mark of a vertex known to lie within distance 2 of the source
// but not yet listed at depth 2.
constexpr std::uint8_t NEAR_UNLISTED = 255;
// A vertex with more neighbours than this many times the source's is
// tested for a neighbour at depth 1 from the source's side, by binary
// searches in its list.
constexpr std::size_t SEARCH_FROM_SOURCE_RATIO = 8;

// True when w (kept, not yet marked) has a neighbour at depth 1; the
// vertices at depth 1 are queue[1, first_depth_two).
bool next_to_depth_one(const CompactGraph& g, VertexId w, const BallScratch& scratch, std::size_t first_depth_two) {
  const std::uint32_t epoch = scratch.epoch;
  if (g.degree(w) > SEARCH_FROM_SOURCE_RATIO * first_depth_two) {
    for (std::size_t i = 1; i < first_depth_two; ++i)
      if (g.adjacent(scratch.queue[i], w)) return true;
    return false;
  }
  for (VertexId x : g.neighbours(w))
    if (scratch.seen[x] == epoch && scratch.depth[x] == 1) return true;
  return false;
}

}  // namespace

bool first_far_path(const CompactGraph& g, const std::vector<char>& deleted, VertexId s, BallScratch& scratch,
                    FarPath& path) {
  const std::uint32_t epoch = scratch.next_epoch();
  scratch.seen[s] = epoch;
  scratch.depth[s] = 0;
  scratch.queue.push_back(s);
  for (VertexId a : g.neighbours(s)) {
    if (deleted[a]) continue;
    scratch.seen[a] = epoch;
    scratch.parent[a] = s;
    scratch.depth[a] = 1;
    scratch.queue.push_back(a);
  }
  const std::size_t first_depth_two = scratch.queue.size();
  for (std::size_t i = 1; i < first_depth_two; ++i) {
    VertexId a = scratch.queue[i];
    for (VertexId u : g.neighbours(a)) {
      if (deleted[u] || (scratch.seen[u] == epoch && scratch.depth[u] != NEAR_UNLISTED)) continue;
      scratch.seen[u] = epoch;
      scratch.parent[u] = a;
      scratch.depth[u] = 2;
      scratch.queue.push_back(u);
      // The breadth-first search expands u only after every vertex at
      // depth 2 is marked; an unmarked neighbour is at depth 3 exactly
      // when it is next to no vertex at depth 1.
      for (VertexId w : g.neighbours(u)) {
        if (deleted[w] || scratch.seen[w] == epoch) continue;
        if (!next_to_depth_one(g, w, scratch, first_depth_two)) {
          path = FarPath{{s, a, u, w}};
          return true;
        }
        scratch.seen[w] = epoch;
        scratch.depth[w] = NEAR_UNLISTED;
      }
    }
  }
  return false;
}
