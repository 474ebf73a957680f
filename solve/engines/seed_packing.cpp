#include "solve/engines/seed_packing.hpp"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <random>

namespace {

// Sources of the seed packing between looks at the clock.
constexpr std::size_t STOP_LOOK_EVERY = 256;

// The seed packing is tried again along shuffled orders while the tries
// have visited fewer vertices than this (in their breadth-first searches
// and their orders), and at most PACKING_TRIES times.
constexpr std::size_t PACKING_TRIES = 64;
constexpr std::size_t PACKING_VISITS = 4'000'000;

// Vertex-disjoint far paths, greedy along `order`; adds the vertices its
// searches visit to `visits`.
std::vector<FarPath> pack_far_paths(const CompactGraph& g, const std::vector<VertexId>& order,
                                    const StopTest& stop, BallScratch& scratch,
                                    std::size_t& visits) {
  std::vector<char> used(g.size(), 0);
  std::vector<char> none(g.size(), 0);
  std::vector<FarPath> packed;
  for (std::size_t i = 0; i < order.size(); ++i) {
    VertexId a = order[i];
    if (used[a]) continue;
    if (stop && i % STOP_LOOK_EVERY == 0 && stop()) break;
    search_ball(g, none, a, 3, scratch);
    visits += scratch.queue.size();
    // A far vertex reached through unused vertices only.
    const std::uint32_t epoch = scratch.epoch;
    for (VertexId d : scratch.queue) {
      if (scratch.depth[d] != 3 || used[d]) continue;
      bool found = false;
      for (VertexId c : g.neighbours(d)) {
        if (used[c] || scratch.seen[c] != epoch || scratch.depth[c] != 2) continue;
        for (VertexId b : g.neighbours(c)) {
          if (used[b] || scratch.seen[b] != epoch || scratch.depth[b] != 1) continue;
          packed.push_back(FarPath{{a, b, c, d}});
          used[a] = used[b] = used[c] = used[d] = 1;
          found = true;
          break;
        }
        if (found) break;
      }
      if (found) break;
    }
  }
  return packed;
}

}  // namespace

std::int64_t packed_weight(const CompactGraph& g, const std::vector<FarPath>& paths) {
  std::int64_t sum = 0;
  for (const FarPath& p : paths)
    sum += std::min({g.weight[p.v[0]], g.weight[p.v[1]], g.weight[p.v[2]], g.weight[p.v[3]]});
  return sum;
}

std::vector<FarPath> disjoint_far_paths(const CompactGraph& g, const StopTest& stop, std::uint64_t seed) {
  std::vector<VertexId> order(g.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](VertexId a, VertexId b) { return g.degree(a) < g.degree(b); });
  BallScratch scratch(g.size());
  std::size_t visits = 0;
  std::vector<FarPath> best = pack_far_paths(g, order, stop, scratch, visits);
  std::int64_t best_weight = packed_weight(g, best);
  // A path adds at most the mean weight of its four vertices.
  const std::int64_t most = std::accumulate(g.weight.begin(), g.weight.end(), std::int64_t{0}) / 4;
  // Low degree first still, but ties and near-ties broken at random: the
  // greedy packing is far from the largest, and other orders find larger ones.
  std::mt19937_64 rng(g.size() + seed);
  std::uniform_real_distribution<double> noise(0, 3);
  std::vector<double> key(g.size());
  for (std::size_t t = 0; t < PACKING_TRIES && visits < PACKING_VISITS && best_weight < most && !(stop && stop());
       ++t) {
    visits += g.size();
    for (VertexId v = 0; v < g.size(); ++v) key[v] = static_cast<double>(g.degree(v)) + noise(rng);
    std::sort(order.begin(), order.end(), [&](VertexId a, VertexId b) { return key[a] < key[b]; });
    std::vector<FarPath> packed = pack_far_paths(g, order, stop, scratch, visits);
    if (std::int64_t weight = packed_weight(g, packed); weight > best_weight) {
      best.swap(packed);
      best_weight = weight;
    }
  }
  return best;
}
