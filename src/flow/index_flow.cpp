#include "flow/index_flow.hpp"

#include <algorithm>
#include <cassert>

void index_flow_reset(IndexFlow& F, int nodes) {
  F.nodes = nodes;
  if (F.out.size() < static_cast<std::size_t>(nodes)) F.out.resize(nodes);
  for (int x = 0; x < nodes; ++x) F.out[x].clear();
  F.head.clear();
  F.cap.clear();
}

int index_flow_add_arc(IndexFlow& F, int a, int b, std::int64_t cap) {
  assert(0 <= a && a < F.nodes && 0 <= b && b < F.nodes);
  int forward = static_cast<int>(F.head.size());
  F.head.push_back(b);
  F.cap.push_back(cap);
  F.head.push_back(a);
  F.cap.push_back(0);
  F.out[a].push_back(forward);
  F.out[b].push_back(forward ^ 1);
  return forward;
}

namespace {

// The tail of arc a.
int tail(const IndexFlow& F, int a) { return F.head[a ^ 1]; }

void send(IndexFlow& F, int a, std::int64_t f) {
  F.cap[a] -= f;
  F.cap[a ^ 1] += f;
  assert(F.cap[a] >= 0 && F.cap[a ^ 1] >= 0);
}

// Breadth-first levels from s over the arcs with capacity left; true when
// t is reached. Nodes past t's level are of no use and stay unreached.
bool levels(IndexFlow& F, int s, int t) {
  F.level.assign(F.nodes, -1);
  F.queue.assign(1, s);
  F.level[s] = 0;
  for (std::size_t at = 0; at < F.queue.size(); ++at) {
    int x = F.queue[at];
    if (F.level[t] >= 0 && F.level[x] >= F.level[t]) break;
    for (int a : F.out[x]) {
      int y = F.head[a];
      if (F.level[y] != -1 || F.cap[a] == 0) continue;
      F.level[y] = F.level[x] + 1;
      F.queue.push_back(y);
    }
  }
  return F.level[t] >= 0;
}

// True when arc a leads one level up and has capacity left.
bool usable(const IndexFlow& F, int x, int a) {
  return F.cap[a] > 0 && F.level[F.head[a]] == F.level[x] + 1;
}

// Pushes one path from s to t through the levels, as much as it carries,
// and returns the amount; 0 when no such path is left. Each node's current
// arc only moves forward, past arcs that lead nowhere.
std::int64_t push_level_path(IndexFlow& F, int s, int t) {
  std::vector<int>& path = F.queue;  // arcs from s, reused
  path.clear();
  int x = s;
  while (x != t) {
    std::size_t& at = F.current[x];
    while (at < F.out[x].size() && !usable(F, x, F.out[x][at])) ++at;
    if (at < F.out[x].size()) {
      path.push_back(F.out[x][at]);
      x = F.head[path.back()];
      continue;
    }
    if (x == s) return 0;
    F.level[x] = -1;  // a dead end: no path runs through x any more
    x = tail(F, path.back());
    path.pop_back();
  }
  std::int64_t bottleneck = F.cap[path[0]];
  for (int a : path) bottleneck = std::min(bottleneck, F.cap[a]);
  for (int a : path) send(F, a, bottleneck);
  return bottleneck;
}

}  // namespace

std::int64_t index_flow_up_to(IndexFlow& F, int s, int t, std::int64_t limit) {
  std::int64_t total = 0;
  while (levels(F, s, t)) {
    F.current.assign(F.nodes, 0);
    while (std::int64_t pushed = push_level_path(F, s, t)) {
      total += pushed;
      if (total > limit) return total;
    }
  }
  return total;
}
