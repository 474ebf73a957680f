/*
 * Finds a maximum flow by repeated breadth-first search over a dense residual matrix, and draws
 * random networks to try it on.
 */
#include "support/reference_flow.hpp"

#include <algorithm>
#include <climits>
#include <queue>

// s and t must differ: with s == t the search succeeds at once in every round and the return is
// never reached.
long reference_max_flow(int n, const std::vector<Arc>& arcs, int s, int t) {
  std::vector<std::vector<long>> res(n, std::vector<long>(n, 0));
  for (const Arc& a : arcs) res[a.from][a.to] += a.cap;
  long total = 0;
  while (true) {
    std::vector<int> prev(n, -1);
    prev[s] = s;
    std::queue<int> q;
    q.push(s);
    while (!q.empty() && prev[t] < 0) {
      int x = q.front();
      q.pop();
      for (int y = 0; y < n; ++y)
        if (prev[y] < 0 && res[x][y] > 0) {
          prev[y] = x;
          q.push(y);
        }
    }
    if (prev[t] < 0) return total;
    long push = LONG_MAX;
    for (int y = t; y != s; y = prev[y]) push = std::min(push, res[prev[y]][y]);
    for (int y = t; y != s; y = prev[y]) {
      res[prev[y]][y] -= push;
      // Reverse capacity lets a later path take this flow back.
      res[y][prev[y]] += push;
    }
    total += push;
  }
}

RandomNetwork random_network(std::mt19937& rng, int most_nodes) {
  // With most_nodes 5 the remainder is 0 to 3, giving 2 to 5 nodes; most_nodes 1 would divide by
  // zero.
  RandomNetwork net{2 + static_cast<int>(rng() % static_cast<unsigned>(most_nodes - 1)), {}};
  int count = static_cast<int>(rng() % (3 * net.n + 1));
  for (int i = 0; i < count; ++i) {
    int a = static_cast<int>(rng() % net.n);
    int b = static_cast<int>(rng() % net.n);
    if (a != b) net.arcs.push_back({a, b, static_cast<long>(rng() % 10)});
  }
  return net;
}
