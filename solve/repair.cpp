/*
 * Finds deletion sets by editing one vector of `deleted` flags in place. greedy_deletion_set shows
 * the order: repair sets flags until no far path is found, prune_order lists the flagged vertices,
 * and prune clears each flag that can_return allows. The searches share one BallScratch, so a
 * result left in it has to be copied before the next search.
 */
#include "repair.hpp"

#include <algorithm>

namespace {

// The kept vertices of the components of g minus `deleted` that meet `seeds`.
std::vector<VertexId> region_of(const CompactGraph& g, const std::vector<char>& deleted,
                                const std::vector<VertexId>& seeds, BallScratch& scratch) {
  std::vector<char> in_region(g.size(), 0);
  std::vector<VertexId> region;
  for (VertexId s : seeds) {
    // A seed in a component already collected is skipped, so repeated seeds add no vertex twice.
    if (deleted[s] || in_region[s]) continue;
    for (VertexId v : component_of(g, deleted, s, scratch)) {
      in_region[v] = 1;
      region.push_back(v);
    }
  }
  return region;
}

}  // namespace

bool repair(const CompactGraph& g, std::vector<char>& deleted, std::vector<VertexId> sources,
            const std::vector<char>& locked, BallScratch& scratch, std::mt19937_64& rng, std::size_t most) {
  std::vector<double> score(g.size(), 0.0);
  std::vector<char> hit(g.size(), 0);
  std::size_t deletions = 0;
  for (;;) {
    // The limit is checked between rounds only, so a round may overshoot it. On false the
    // deletions made so far stay in `deleted`.
    if (deletions > most) return false;
    sources = region_of(g, deleted, sources, scratch);
    std::vector<FarPath> paths;
    for (VertexId s : sources) far_paths_from(g, deleted, s, scratch, 1, false, paths);
    if (paths.empty()) return true;
    std::shuffle(paths.begin(), paths.end(), rng);
    // A vertex of weight 2 on three paths scores 1.5 and beats one of weight 4 on five paths,
    // which scores 1.25.
    for (const FarPath& p : paths)
      for (VertexId v : p.v) score[v] += 1.0 / static_cast<double>(g.weight[v]);
    for (const FarPath& p : paths) {
      // A path that lost a vertex earlier in this round is already broken and needs no second
      // deletion.
      if (hit[p.v[0]] || hit[p.v[1]] || hit[p.v[2]] || hit[p.v[3]]) continue;
      VertexId best = p.v[0];
      // Locked vertices are ranked far down rather than excluded, so a path of four locked
      // vertices still gives one up.
      auto rank = [&](VertexId v) { return locked.empty() || !locked[v] ? score[v] : score[v] - 1e9; };
      for (VertexId v : p.v)
        if (rank(v) > rank(best)) best = v;
      hit[best] = 1;
      deleted[best] = 1;
      ++deletions;
    }
    // Only the components that lost a vertex can hold a far pair now, and
    // each piece of them is next to a vertex deleted in this round.
    sources.clear();
    for (const FarPath& p : paths)
      for (VertexId v : p.v) {
        // Clearing hit[v] right after its first use means a deleted vertex shared by several paths
        // adds its neighbours only once.
        if (hit[v])
          for (VertexId u : g.neighbours(v))
            if (!deleted[u]) sources.push_back(u);
        score[v] = 0.0, hit[v] = 0;
      }
  }
}

bool can_return(const CompactGraph& g, std::vector<char>& deleted, VertexId v, BallScratch& scratch) {
  deleted[v] = 0;
  std::vector<FarPath> witness;
  // Back in a 2-club, v reaches its whole component within distance 2, so
  // the search from v alone bounds the component and may refute at once.
  bool club = far_paths_from(g, deleted, v, scratch, 1, false, witness) == 0;
  if (club) {
    // This is a copy because the searches in the loop work on the same scratch while the component
    // is walked.
    std::vector<VertexId> component = scratch.queue;
    for (VertexId u : component)
      if (far_paths_from(g, deleted, u, scratch, 1, false, witness) > 0) {
        club = false;
        break;
      }
  }
  deleted[v] = 1;
  return club;
}

void prune(const CompactGraph& g, std::vector<char>& deleted, const std::vector<VertexId>& candidates,
           BallScratch& scratch) {
  for (bool returned = true; returned;) {
    returned = false;
    for (VertexId v : candidates)
      if (deleted[v] && can_return(g, deleted, v, scratch)) deleted[v] = 0, returned = true;
  }
}

std::vector<VertexId> prune_order(const CompactGraph& g, const std::vector<char>& deleted,
                                  std::mt19937_64& rng) {
  std::vector<VertexId> order;
  for (VertexId v = 0; v < g.size(); ++v)
    if (deleted[v]) order.push_back(v);
  std::shuffle(order.begin(), order.end(), rng);
  std::stable_sort(order.begin(), order.end(),
                   [&](VertexId a, VertexId b) { return g.weight[a] > g.weight[b]; });
  return order;
}

std::vector<char> greedy_deletion_set(const CompactGraph& g, BallScratch& scratch, std::mt19937_64& rng) {
  std::vector<char> deleted(g.size(), 0);
  // All flags are still 0, so every vertex is a source. With no limit passed, repair cannot give
  // up, and its result needs no check.
  repair(g, deleted, kept_vertices(deleted), {}, scratch, rng);
  prune(g, deleted, prune_order(g, deleted, rng), scratch);
  return deleted;
}
