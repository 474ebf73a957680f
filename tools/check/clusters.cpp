/*
 * Labels the components of undeleted vertices with an explicit stack, then orders them by size and
 * inverts the lists into an index by vertex.
 */
#include "tools/check/clusters.hpp"

#include <algorithm>

Clustering find_clusters(const EdgeGraph& g, const std::vector<bool>& deleted) {
  const int n = g.vertex_count();
  std::vector<int> label(n, -1);
  std::vector<std::vector<int>> found;  // in order of smallest vertex id
  std::vector<int> stack;
  for (int start = 0; start < n; ++start) {
    if (deleted[start] || label[start] >= 0) continue;
    const int index = static_cast<int>(found.size());
    std::vector<int>& members = found.emplace_back();
    label[start] = index;
    stack.push_back(start);
    while (!stack.empty()) {
      int v = stack.back();
      stack.pop_back();
      members.push_back(v);
      for (int w : g.adjacent[v]) {
        if (deleted[w] || label[w] >= 0) continue;
        // Labelled when pushed, not when popped, so a vertex reached from several neighbours
        // enters the stack and the member list once.
        label[w] = index;
        stack.push_back(w);
      }
    }
    std::sort(members.begin(), members.end());
  }
  // Stable: clusters of equal size keep the order of their smallest vertex.
  std::stable_sort(found.begin(), found.end(),
                   [](const std::vector<int>& a, const std::vector<int>& b) { return a.size() > b.size(); });
  Clustering result;
  // The search labels are stale after the sort, so final positions are used: components found with
  // sizes 1 and 3 end at 1 and 0.
  result.cluster_of.assign(n, -1);
  for (std::size_t c = 0; c < found.size(); ++c)
    for (int v : found[c]) result.cluster_of[v] = static_cast<int>(c);
  result.members = std::move(found);
  return result;
}
