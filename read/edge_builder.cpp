#include "read/edge_builder.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// The buffer is closed up rather than grown while it holds at least this
// many pairs for each distinct one.
constexpr double REPEATS_WORTH_CLOSING = 3;

}  // namespace

double EdgeBuilder::distinct_estimate() const {
  constexpr double slots = static_cast<double>(std::size_t{1} << SKETCH_BITS);
  double sum = 0;
  std::size_t empty = 0;
  for (std::uint8_t rank : sketch_) {
    sum += std::ldexp(1.0, -rank);
    if (rank == 0) ++empty;
  }
  const double estimate = 0.7213 / (1 + 1.079 / slots) * slots * slots / sum;
  // Few pairs: count the empty slots instead.
  if (estimate <= 2.5 * slots && empty > 0) return slots * std::log(slots / static_cast<double>(empty));
  return estimate;
}

void EdgeBuilder::compact() {
  std::sort(edges_.begin(), edges_.end());
  edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
}

void EdgeBuilder::make_room() {
  if (edges_.size() >= FIRST_COMPACTED_EDGES &&
      REPEATS_WORTH_CLOSING * distinct_estimate() <= static_cast<double>(edges_.size())) {
    compact();
    // Growing now would only put off the next close-up.
    if (2 * edges_.size() <= edges_.capacity()) return;
  }
  const std::size_t capacity = std::max<std::size_t>(1024, 2 * edges_.capacity());
  check_watch(watch_, capacity * sizeof(edges_[0]));
  edges_.reserve(capacity);
}

CompactGraph build_graph(VertexId n, EdgeBuilder& builder) {
  std::vector<std::pair<VertexId, VertexId>>& edges = builder.edges_;
  CompactGraph g;
  check_watch(builder.watch_, (static_cast<std::size_t>(n) + 1) * sizeof(std::uint32_t) +
                                  2 * edges.size() * sizeof(VertexId));
  std::vector<std::uint32_t> fill(static_cast<std::size_t>(n) + 1, 0);
  for (auto [u, v] : edges) {
    assert(u < v && v < n);
    ++fill[u + 1];
    ++fill[v + 1];
  }
  for (VertexId v = 0; v < n; ++v) fill[v + 1] += fill[v];
  std::vector<VertexId> adj(fill[n]);
  g.offset = fill;
  for (auto [u, v] : edges) {
    adj[fill[u]++] = v;
    adj[fill[v]++] = u;
  }
  std::vector<std::pair<VertexId, VertexId>>().swap(edges);
  // Sort each list and close up the repeats, moving the lists down.
  std::uint32_t kept = 0;
  for (VertexId v = 0; v < n; ++v) {
    auto begin = adj.begin() + g.offset[v];
    auto end = adj.begin() + g.offset[v + 1];
    std::sort(begin, end);
    g.offset[v] = kept;
    auto last = std::unique(begin, end);
    kept = static_cast<std::uint32_t>(std::copy(begin, last, adj.begin() + kept) - adj.begin());
  }
  g.offset[n] = kept;
  adj.resize(kept);
  adj.shrink_to_fit();
  g.adj = std::move(adj);
  g.weight.assign(n, 1);
  return g;
}
