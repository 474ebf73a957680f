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

// Breadth-first search from s over the arcs with capacity left, recording
// each reached node's parent arc; t is reached but never expanded.
void residual_tree(IndexFlow& F, int s, int t) {
  F.parent.assign(F.nodes, -1);
  F.queue.assign(1, s);
  F.parent[s] = -2;  // reached, without an arc
  for (std::size_t at = 0; at < F.queue.size(); ++at) {
    int x = F.queue[at];
    for (int a : F.out[x]) {
      int y = F.head[a];
      if (F.parent[y] != -1 || F.cap[a] == 0) continue;
      F.parent[y] = a;
      if (y != t) F.queue.push_back(y);
    }
  }
}

// Smallest capacity on the tree path from s to x and on the arc `last` out of x.
std::int64_t tree_path_capacity(const IndexFlow& F, int s, int x, int last) {
  std::int64_t bottleneck = F.cap[last];
  for (; x != s && bottleneck > 0; x = tail(F, F.parent[x]))
    bottleneck = std::min(bottleneck, F.cap[F.parent[x]]);
  return bottleneck;
}

void send(IndexFlow& F, int a, std::int64_t f) {
  F.cap[a] -= f;
  F.cap[a ^ 1] += f;
  assert(F.cap[a] >= 0 && F.cap[a ^ 1] >= 0);
}

}  // namespace

std::int64_t index_flow_up_to(IndexFlow& F, int s, int t, std::int64_t limit) {
  std::int64_t total = 0;
  while (true) {
    residual_tree(F, s, t);
    if (F.parent[t] == -1) return total;
    // Every arc into t from a reached node ends a tree path; push what each
    // still carries once the paths before it took their share.
    // (An arc leaving t pairs with a residual arc into t, so it counts too.)
    for (int paired : F.out[t]) {
      int last = paired ^ 1;
      int x = tail(F, last);
      if (F.parent[x] == -1 || x == t) continue;
      std::int64_t bottleneck = tree_path_capacity(F, s, x, last);
      if (bottleneck == 0) continue;
      send(F, last, bottleneck);
      for (; x != s; x = tail(F, F.parent[x])) send(F, F.parent[x], bottleneck);
      total += bottleneck;
      if (total > limit) return total;
    }
  }
}
