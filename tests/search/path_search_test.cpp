// find_p4: the heaviest shortest path between two vertices at distance 3,
// with its tie rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "search/path_search.hpp"
#include "support/brute_force.hpp"
#include "support/test_graph.hpp"
#include "undo/constraints.hpp"
#include "undo/edge_deletion.hpp"
#include "search/workspace.hpp"

namespace {

// Applies "name=weight" entries separated by spaces.
void set_weights(TestGraph& T, const std::string& text) {
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    auto eq = item.find('=');
    T.v(item.substr(0, eq))->weight = std::stoll(item.substr(eq + 1));
  }
}

struct P4Case {
  const char* name;
  const char* edges;
  const char* weights;    // "name=weight ..."
  const char* permanent;  // names made permanent
  const char* expected;   // "a b c d", or "" for no path
};

// Fixtures (edge lines in the order given, which fixes G.V and every
// edges list):
//
//   c4_pendant:  t - y,  4-cycle w - x - y - z - w, y lists x before z.
//                From t level 2 is x, z; w is reached through x first and
//                z, later in the level with an equal score, takes it over.
//
//   diamond_tail:      p
//                    /   \   (p and q both join s to r)
//                   s     r - t
//                    \   /
//                      q
//
//   diamond_tail: from s, r is reached through p and taken over by q (same
//   level, equal score); t hangs below r.
//
//   cycle6: a - b - c - d - f - e - a; from a level 2 is c, f and f takes
//   d over from c.
const P4Case kP4Cases[] = {
    {"empty", "", "", "", ""},
    {"triangle", "a b\nb c\nc a\n", "", "", ""},
    {"star", "c l1\nc l2\nc l3\nc l4\n", "", "", ""},
    {"complete4", "a b\na c\na d\nb c\nb d\nc d\n", "", "", ""},
    {"cycle5", "a b\nb c\nc d\nd e\ne a\n", "", "", ""},
    // The reversed path seen from u4 weighs the same and does not replace it.
    {"path4", "u1 u2\nu2 u3\nu3 u4\n", "", "", "u1 u2 u3 u4"},
    {"cycle6", "a b\nb c\nc d\nd f\nf e\ne a\n", "", "", "a e f d"},
    {"c4_pendant", "t y\nx y\ny z\nz w\nw x\n", "", "", "t y z w"},
    // A strictly heavier earlier parent keeps the vertex.
    {"c4_pendant_heavy_x", "t y\nx y\ny z\nz w\nw x\n", "x=2", "", "t y x w"},
    {"diamond_tail", "s p\ns q\np r\nq r\nr t\n", "", "", "s q r t"},
    {"diamond_tail_heavy_p", "s p\ns q\np r\nq r\nr t\n", "p=2", "", "s p r t"},
    // u1..u4 weighs 4 and comes first; u2..u5 weighs 6 and wins; u5..u2,
    // seen last, is just as heavy and does not replace it.
    {"path5_heavy_end", "u1 u2\nu2 u3\nu3 u4\nu4 u5\n", "u5=3", "", "u2 u3 u4 u5"},
    // The second path comes later in G.V but carries a permanent vertex.
    {"permanent_second_path", "a b\nb c\nc d\ne f\nf g\ng h\n", "", "g", "e f g h"},
    // Permanence outweighs any small ordinary weight.
    {"permanent_beats_weight", "a b\nb c\nc d\ne f\nf g\ng h\n", "a=50 b=50", "h",
     "e f g h"},
};

class FindP4 : public testing::TestWithParam<P4Case> {};

TEST_P(FindP4, ReturnsHeaviestPathByTieRules) {
  Workspace ws;
  const P4Case& c = GetParam();
  TestGraph T(c.edges);
  set_weights(T, c.weights);
  for (const std::string& name : split_names(c.permanent)) mark_permanent(T.G, T.v(name));

  Vertex* P[4] = {T.G.V.empty() ? nullptr : T.G.V[0], nullptr, nullptr, nullptr};
  find_p4(T.G, ws, P[0], P[1], P[2], P[3]);

  std::vector<std::string> expected = split_names(c.expected);
  if (expected.empty()) {
    for (Vertex* x : P) EXPECT_EQ(x, nullptr);
  } else {
    EXPECT_EQ(TestGraph::names({P[0], P[1], P[2], P[3]}), expected);
  }
  expect_scratch_clean(T);
  expect_consistent(T);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindP4, testing::ValuesIn(kP4Cases),
                         [](const testing::TestParamInfo<P4Case>& info) {
                           return std::string(info.param.name);
                         });

// Deleting an edge moves entries inside the lists; the path follows the
// live graph: live edges, ends at distance exactly 3.
TEST(FindP4, FollowsTheLiveGraphAfterAnEdgeDeletion) {
  Workspace ws;
  // The 8-cycle v1-v2-v3-v4-v8-v7-v6-v5-v1; then v1-v2 goes, leaving the
  // path v2-v3-v4-v8-v7-v6-v5-v1.
  TestGraph T("v1 v2\nv2 v3\nv3 v4\nv5 v6\nv6 v7\nv7 v8\nv1 v5\nv4 v8\n");
  Vertex* P[4];
  find_p4(T.G, ws, P[0], P[1], P[2], P[3]);
  // From v1 level 3 is v4 (via v2, v3), then v7 (via v5, v6): v4 stays.
  EXPECT_EQ(TestGraph::names({P[0], P[1], P[2], P[3]}),
            (std::vector<std::string>{"v1", "v2", "v3", "v4"}));

  delete_edge(T.G, T.v("v1")->edges[0].second);
  find_p4(T.G, ws, P[0], P[1], P[2], P[3]);
  ASSERT_NE(P[0], nullptr);
  EXPECT_EQ(TestGraph::names({P[0], P[1], P[2], P[3]}),
            (std::vector<std::string>{"v1", "v5", "v6", "v7"}));
  EXPECT_TRUE(T.G.contains_edge(P[0], P[1]));
  EXPECT_TRUE(T.G.contains_edge(P[1], P[2]));
  EXPECT_TRUE(T.G.contains_edge(P[2], P[3]));
  expect_scratch_clean(T);
  expect_consistent(T);
}

// On random weighted graphs with some permanent vertices, the path joins two
// vertices at distance 3 and weighs as much as the heaviest shortest path
// between any such pair, computed here from plain distance tables.
TEST(FindP4, RandomGraphsGetAHeaviestPath) {
  Workspace ws;
  for (int kind = 0; kind < 5; ++kind) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      SmallGraph g = random_small_graph(seed * 13 + kind, 7 + seed % 6, kind);
      TestGraph T(g.edge_list());
      std::mt19937 rng(seed * 101 + kind);
      std::vector<std::int64_t> w(g.n, 1);
      for (int i = 0; i < g.n; ++i) {
        auto found = T.G.name_map.find("v" + std::to_string(i));
        if (found == T.G.name_map.end()) continue;
        Vertex* x = found->second;
        x->weight = 1 + static_cast<std::int64_t>(rng() % 3);
        if (rng() % 7 == 0) mark_permanent(T.G, x);
        w[i] = path_weight(x);
      }
      std::vector<std::vector<bool>> adj(g.n, std::vector<bool>(g.n, false));
      for (auto [u, v] : g.edges) adj[u][v] = adj[v][u] = true;
      std::vector<std::vector<int>> dist(g.n, std::vector<int>(g.n, -1));
      for (int s = 0; s < g.n; ++s) {
        std::vector<int> queue{s};
        dist[s][s] = 0;
        for (std::size_t i = 0; i < queue.size(); ++i)
          for (int y = 0; y < g.n; ++y)
            if (adj[queue[i]][y] && dist[s][y] < 0) {
              dist[s][y] = dist[s][queue[i]] + 1;
              queue.push_back(y);
            }
      }
      // Heaviest shortest path over all pairs at distance 3.
      std::int64_t best = 0;
      for (int s = 0; s < g.n; ++s)
        for (int t = 0; t < g.n; ++t)
          if (dist[s][t] == 3)
            for (int b = 0; b < g.n; ++b)
              for (int c = 0; c < g.n; ++c)
                if (adj[s][b] && adj[b][c] && adj[c][t])
                  best = std::max(best, w[s] + w[b] + w[c] + w[t]);

      Vertex* P[4];
      find_p4(T.G, ws, P[0], P[1], P[2], P[3]);
      std::string label = g.edge_list();
      if (best == 0) {
        EXPECT_EQ(P[0], nullptr) << label;
        continue;
      }
      ASSERT_NE(P[0], nullptr) << label;
      int id[4];
      for (int j = 0; j < 4; ++j) id[j] = std::stoi(P[j]->name.substr(1));
      EXPECT_EQ(dist[id[0]][id[3]], 3) << label;
      EXPECT_TRUE(adj[id[0]][id[1]] && adj[id[1]][id[2]] && adj[id[2]][id[3]]) << label;
      EXPECT_EQ(w[id[0]] + w[id[1]] + w[id[2]] + w[id[3]], best) << label;
      expect_scratch_clean(T);
    }
  }
}

// The path find_p4 must return, found the plain way: every start in G.V
// order searched with heaviest_paths_from, the first strictly heavier path
// kept, nothing skipped.
std::vector<Vertex*> plain_heaviest_path(Graph& G) {
  LevelLists lists;
  std::vector<Vertex*> best_path(4, nullptr);
  std::int64_t best = 0;
  for (Vertex* start : G.V) {
    heaviest_paths_from(start, lists);
    for (Vertex* v : lists.current) {
      Vertex* path[4];
      path_along_tmp(start, v, path);
      std::int64_t weight = 0;
      for (Vertex* x : path) weight += path_weight(x);
      if (weight > best) {
        best = weight;
        best_path.assign(path, path + 4);
      }
    }
    clear_touched(lists.touched);
  }
  return best_path;
}

// The starts find_p4 skips by its weight bounds never hold a heavier path,
// and the tie rules pick the very same path: random graphs with many
// permanent vertices (so weights differ widely), searched again after a few
// edge deletions.
TEST(FindP4, PicksThePathOfThePlainSearchOverEveryStart) {
  Workspace ws;
  std::mt19937 rng(20261226);
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    SmallGraph g = random_small_graph(seed, 7 + static_cast<int>(seed % 12), static_cast<int>(seed % 5));
    TestGraph T(g.edge_list());
    for (Vertex* x : std::vector<Vertex*>(T.G.V)) {
      x->weight = 1 + static_cast<std::int64_t>(rng() % 4);
      if (rng() % 4 == 0) mark_permanent(T.G, x);
    }
    for (int round = 0; round < 3 && !T.G.E.empty(); ++round) {
      Vertex* P[4];
      find_p4(T.G, ws, P[0], P[1], P[2], P[3]);
      EXPECT_EQ(std::vector<Vertex*>(P, P + 4), plain_heaviest_path(T.G)) << "seed " << seed << " round " << round;
      expect_scratch_clean(T);
      delete_edge(T.G, T.G.E[rng() % T.G.E.size()]);
    }
  }
}

}  // namespace
