/*
 * Breadth-first searches over the vertices not deleted find pairs at distance exactly 3, balls
 * around a vertex and connected components. They share one BallScratch, sized to the graph: a
 * vertex counts as reached when its stamp equals the current epoch, so a new search need not clear
 * the arrays. Starting a search discards the queue and stamps of the one before, so those must be
 * read first.
 */
#include "far_paths.hpp"

#include <algorithm>
#include <limits>

void BallScratch::resize(VertexId n) {
  seen.assign(n, 0);
  parent.assign(n, 0);
  depth.assign(n, 0);
  queue.clear();
  queue.reserve(n);
  epoch = 0;
}

std::uint32_t BallScratch::next_epoch() {
  // Stamps from before the wrap could equal a reused epoch, so they are cleared. Epoch 0 is never
  // handed out and means not reached.
  if (epoch == std::numeric_limits<std::uint32_t>::max()) {
    std::fill(seen.begin(), seen.end(), 0);
    epoch = 0;
  }
  queue.clear();
  return ++epoch;
}

void search_ball(const CompactGraph& g, const std::vector<char>& deleted, VertexId s, std::uint8_t depth,
                 BallScratch& scratch) {
  const std::uint32_t epoch = scratch.next_epoch();
  scratch.seen[s] = epoch;
  scratch.depth[s] = 0;
  scratch.queue.push_back(s);
  for (std::size_t head = 0; head < scratch.queue.size(); ++head) {
    VertexId u = scratch.queue[head];
    // The queue is in order of depth, so the first vertex at the limit ends the expansion. The
    // ball found stays in the queue, s first.
    if (scratch.depth[u] == depth) break;
    for (VertexId w : g.neighbours(u)) {
      if (deleted[w] || scratch.seen[w] == epoch) continue;
      scratch.seen[w] = epoch;
      scratch.parent[w] = u;
      scratch.depth[w] = scratch.depth[u] + 1;
      scratch.queue.push_back(w);
    }
  }
}

std::size_t far_paths_from(const CompactGraph& g, const std::vector<char>& deleted, VertexId s,
                           BallScratch& scratch, std::size_t limit, bool larger_only,
                           std::vector<FarPath>& out) {
  const std::uint32_t epoch = scratch.next_epoch();
  scratch.seen[s] = epoch;
  scratch.depth[s] = 0;
  scratch.queue.push_back(s);
  std::size_t found = 0;
  // Vertices at depth 3 are reached but never expanded.
  for (std::size_t head = 0; head < scratch.queue.size() && found < limit; ++head) {
    VertexId u = scratch.queue[head];
    std::uint8_t du = scratch.depth[u];
    if (du == 3) break;
    for (VertexId w : g.neighbours(u)) {
      if (deleted[w] || scratch.seen[w] == epoch) continue;
      scratch.seen[w] = epoch;
      scratch.parent[w] = u;
      scratch.depth[w] = du + 1;
      scratch.queue.push_back(w);
      // Distance is symmetric, so with larger_only a pair such as 2 and 9 is reported from 2
      // alone.
      if (du + 1 == 3 && (!larger_only || w > s)) {
        VertexId c = u, b = scratch.parent[u];
        out.push_back(FarPath{{s, b, c, w}});
        if (++found == limit) break;
      }
    }
  }
  return found;
}

std::vector<FarPath> find_far_paths(const CompactGraph& g, const std::vector<char>& deleted,
                                    const std::vector<VertexId>& sources, BallScratch& scratch,
                                    std::size_t per_source, std::size_t limit) {
  std::vector<FarPath> paths;
  for (VertexId s : sources) {
    if (paths.size() >= limit) break;
    // With limit 10, 8 paths held and per_source 5, this source may add 2. The check above keeps
    // the unsigned subtraction from wrapping.
    far_paths_from(g, deleted, s, scratch, std::min(per_source, limit - paths.size()), true, paths);
  }
  return paths;
}

std::vector<VertexId> kept_vertices(const std::vector<char>& deleted) {
  std::vector<VertexId> kept;
  for (VertexId v = 0; v < deleted.size(); ++v)
    if (!deleted[v]) kept.push_back(v);
  return kept;
}

std::vector<VertexId> component_of(const CompactGraph& g, const std::vector<char>& deleted, VertexId s,
                                   BallScratch& scratch) {
  const std::uint32_t epoch = scratch.next_epoch();
  std::vector<VertexId> members{s};
  scratch.seen[s] = epoch;
  // The member list is its own queue and grows during the loop, hence an index and not iterators.
  for (std::size_t head = 0; head < members.size(); ++head)
    for (VertexId w : g.neighbours(members[head]))
      if (!deleted[w] && scratch.seen[w] != epoch) {
        scratch.seen[w] = epoch;
        members.push_back(w);
      }
  return members;
}

std::vector<std::vector<VertexId>> connected_components(const CompactGraph& g, const std::vector<char>& deleted) {
  std::vector<std::vector<VertexId>> components;
  std::vector<char> placed(g.size(), 0);
  BallScratch scratch(g.size());
  for (VertexId s = 0; s < g.size(); ++s) {
    if (deleted[s] || placed[s]) continue;
    std::vector<VertexId> members = component_of(g, deleted, s, scratch);
    for (VertexId v : members) placed[v] = 1;
    std::sort(members.begin(), members.end());
    components.push_back(std::move(members));
  }
  return components;
}

bool leaves_two_clubs(const CompactGraph& g, const std::vector<char>& deleted, BallScratch& scratch) {
  std::vector<FarPath> witness;
  // In a component of diameter above 2, some shortest path holds a pair at distance exactly 3, so
  // one hit settles the answer.
  for (VertexId s = 0; s < g.size(); ++s)
    if (!deleted[s] && far_paths_from(g, deleted, s, scratch, 1, true, witness) > 0) return false;
  return true;
}
