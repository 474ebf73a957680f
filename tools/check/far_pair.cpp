#include "check/far_pair.hpp"

namespace {

// Search depth that finds the far end of a violating pair.
constexpr int kViolationDistance = 3;

// Breadth-first search from `source` over the live graph, stopped after
// `depth` levels; records distance and parent of each vertex reached and
// returns how many were reached. `dist` must be -1 everywhere on entry;
// `reached` lists the vertices set, for the caller to reset.
int bounded_search(const EdgeGraph& g, const std::vector<bool>& deleted, int source, int depth,
                   std::vector<int>& dist, std::vector<int>& parent, std::vector<int>& reached) {
  reached.clear();
  reached.push_back(source);
  dist[source] = 0;
  parent[source] = -1;
  for (std::size_t head = 0; head < reached.size(); ++head) {
    int v = reached[head];
    if (dist[v] == depth) break;
    for (int w : g.adjacent[v]) {
      if (deleted[w] || dist[w] >= 0) continue;
      dist[w] = dist[v] + 1;
      parent[w] = v;
      reached.push_back(w);
    }
  }
  return static_cast<int>(reached.size());
}

void reset(std::vector<int>& dist, const std::vector<int>& reached) {
  for (int v : reached) dist[v] = -1;
}

}  // namespace

std::optional<std::vector<int>> find_distance3_path(const EdgeGraph& g, const std::vector<bool>& deleted,
                                                    const Clustering& clusters) {
  const int n = g.vertex_count();
  std::vector<int> dist(n, -1);
  std::vector<int> parent(n, -1);
  std::vector<int> reached;
  for (int u = 0; u < n; ++u) {
    if (deleted[u]) continue;
    const int size = static_cast<int>(clusters.members[clusters.cluster_of[u]].size());
    int within_two = bounded_search(g, deleted, u, 2, dist, parent, reached);
    reset(dist, reached);
    if (within_two == size) continue;
    bounded_search(g, deleted, u, kViolationDistance, dist, parent, reached);
    int far = -1;
    for (int v : reached)
      if (dist[v] == kViolationDistance && (far < 0 || v < far)) far = v;
    std::vector<int> path(kViolationDistance + 1);
    for (int i = kViolationDistance, v = far; i >= 0; --i, v = parent[v]) path[i] = v;
    reset(dist, reached);
    return path;
  }
  return std::nullopt;
}
