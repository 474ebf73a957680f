#include "tools/check/far_pair.hpp"

namespace {

// Search depth that finds the far end of a violating pair.
constexpr int kViolationDistance = 3;

// A vertex is a hub of its cluster when its live degree is at least the
// cluster's size over this; its list of the members outside its closed
// neighbourhood is then at most (divisor - 1) times its degree, so all such
// lists together cost O(m) to build and keep. A quarter still lets dense
// clusters without any near-universal vertex use their lists.
constexpr int kHubShareDivisor = 4;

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

std::vector<int> live_degrees(const EdgeGraph& g, const std::vector<bool>& deleted) {
  std::vector<int> degree(g.vertex_count(), 0);
  for (auto [a, b] : g.edges) {
    if (deleted[a] || deleted[b]) continue;
    ++degree[a];
    ++degree[b];
  }
  return degree;
}

// True when some member is adjacent to all others: the cluster is then a
// 2-club without further search.
bool has_universal_vertex(const std::vector<int>& members, const std::vector<int>& live_degree) {
  const int size = static_cast<int>(members.size());
  for (int v : members)
    if (live_degree[v] == size - 1) return true;
  return false;
}

// Work shared by the tests of one run: live degrees, the hub lists built so
// far, and marks that are valid while they equal the current round.
struct Reach {
  const EdgeGraph& g;
  const std::vector<bool>& deleted;
  const Clustering& clusters;
  std::vector<int> live_degree;
  std::vector<std::vector<int>> outside;  // by hub: its cluster's members not in its closed neighbourhood
  std::vector<bool> outside_built;        // by vertex: outside[v] holds its list
  std::vector<int> mark;                  // by vertex: round in which it was marked
  int round = 0;
  std::vector<int> dist, parent, reached;  // for bounded_search
};

Reach start_reach(const EdgeGraph& g, const std::vector<bool>& deleted, const Clustering& clusters) {
  const std::size_t n = g.names.size();
  return Reach{g,
               deleted,
               clusters,
               live_degrees(g, deleted),
               std::vector<std::vector<int>>(n),
               std::vector<bool>(n, false),
               std::vector<int>(n, 0),
               0,
               std::vector<int>(n, -1),
               std::vector<int>(n, -1),
               {}};
}

// Starts a new round of marks: every vertex counts as unmarked.
int next_round(Reach& r) { return ++r.round; }

const std::vector<int>& outside_of(Reach& r, int hub) {
  if (r.outside_built[hub]) return r.outside[hub];
  const int round = next_round(r);
  r.mark[hub] = round;
  for (int w : r.g.adjacent[hub])
    if (!r.deleted[w]) r.mark[w] = round;
  std::vector<int>& list = r.outside[hub];
  for (int x : r.clusters.members[r.clusters.cluster_of[hub]])
    if (r.mark[x] != round) list.push_back(x);
  r.outside_built[hub] = true;
  return list;
}

enum class Cover { all_within_two, some_farther, over_budget };

// Whether every member of v's cluster lies within distance 2 of v, decided
// through `hub`, a vertex of N[v]: all of N[hub] does, so only the members
// outside it need a look, each at its own neighbours. Gives up once more
// than `budget` adjacency entries have been read.
Cover cover_through(Reach& r, int v, int hub, long long budget) {
  const std::vector<int>& far = outside_of(r, hub);
  const int round = next_round(r);
  for (int w : r.g.adjacent[v])
    if (!r.deleted[w]) r.mark[w] = round;
  long long work = 0;
  for (int x : far) {
    if (r.mark[x] == round) continue;
    bool near = false;
    for (int w : r.g.adjacent[x]) {
      if (++work > budget) return Cover::over_budget;
      if (r.mark[w] == round) {
        near = true;
        break;
      }
    }
    if (!near) return Cover::some_farther;
  }
  return Cover::all_within_two;
}

// Whether all `size` members of v's cluster lie within distance 2 of v:
// through a hub when N[v] holds one, and by the plain search when there is
// none or the hub's way costs more.
bool within_two_of_all(Reach& r, int v, int size) {
  // What the plain search would read, and the member of N[v] with the most
  // live neighbours, which covers the most by itself.
  long long search_cost = 0;
  int hub = v;
  for (int w : r.g.adjacent[v]) {
    if (r.deleted[w]) continue;
    search_cost += static_cast<long long>(r.g.adjacent[w].size());
    if (r.live_degree[w] > r.live_degree[hub]) hub = w;
  }
  if (static_cast<long long>(r.live_degree[hub]) * kHubShareDivisor >= size) {
    Cover cover = cover_through(r, v, hub, search_cost);
    if (cover != Cover::over_budget) return cover == Cover::all_within_two;
  }
  int reached = bounded_search(r.g, r.deleted, v, 2, r.dist, r.parent, r.reached);
  reset(r.dist, r.reached);
  return reached == size;
}

std::vector<int> shortest_path_to_far_end(Reach& r, int u) {
  bounded_search(r.g, r.deleted, u, kViolationDistance, r.dist, r.parent, r.reached);
  int far = -1;
  for (int v : r.reached)
    if (r.dist[v] == kViolationDistance && (far < 0 || v < far)) far = v;
  std::vector<int> path(kViolationDistance + 1);
  for (int i = kViolationDistance, v = far; i >= 0; --i, v = r.parent[v]) path[i] = v;
  reset(r.dist, r.reached);
  return path;
}

}  // namespace

std::optional<std::vector<int>> find_distance3_path(const EdgeGraph& g, const std::vector<bool>& deleted,
                                                    const Clustering& clusters) {
  const int n = g.vertex_count();
  Reach r = start_reach(g, deleted, clusters);
  std::vector<bool> is_two_club(clusters.members.size());
  for (std::size_t c = 0; c < clusters.members.size(); ++c)
    is_two_club[c] = has_universal_vertex(clusters.members[c], r.live_degree);
  for (int u = 0; u < n; ++u) {
    if (deleted[u]) continue;
    const int c = clusters.cluster_of[u];
    if (is_two_club[c]) continue;
    if (!within_two_of_all(r, u, static_cast<int>(clusters.members[c].size())))
      return shortest_path_to_far_end(r, u);
  }
  return std::nullopt;
}
