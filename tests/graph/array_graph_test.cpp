// The array copy of the live graph: each position of G.V lists the
// positions of its neighbours in the order of its edges list, also after
// deletions have moved vertices and entries around.
#include "graph/array_graph.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/brute_force.hpp"
#include "support/test_graph.hpp"
#include "undo/edge_deletion.hpp"

namespace {

void expect_mirrors(const Graph& G, const ArrayGraph& C) {
  ASSERT_EQ(C.first.size(), G.V.size() + 1);
  EXPECT_EQ(C.first[0], 0u);
  EXPECT_EQ(C.first[G.V.size()], C.adj.size());
  for (std::size_t i = 0; i < G.V.size(); ++i) {
    std::vector<Vertex*> listed;
    for (std::uint32_t at = C.first[i]; at < C.first[i + 1]; ++at) listed.push_back(G.V[C.adj[at]]);
    std::vector<Vertex*> expected;
    for (auto& [y, e] : G.V[i]->edges) expected.push_back(y);
    EXPECT_EQ(listed, expected) << G.V[i]->name;
  }
}

TEST(ArrayGraph, MirrorsTheLiveGraphThroughDeletions) {
  std::mt19937 rng(20261227);
  ArrayGraph C;  // one copy rebuilt throughout, as the searches do
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    SmallGraph g = random_small_graph(seed, 5 + static_cast<int>(seed % 10), static_cast<int>(seed % 5));
    TestGraph T(g.edge_list());
    while (true) {
      build_array_graph(T.G, C);
      expect_mirrors(T.G, C);
      if (T.G.E.empty()) break;
      delete_edge(T.G, T.G.E[rng() % T.G.E.size()]);
    }
  }
}

}  // namespace
