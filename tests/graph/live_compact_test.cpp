// The compact copy of the live graph: each position of G.V lists the
// positions of its neighbours in the order of its edges list, also after
// deletions have moved vertices and entries around.
#include "graph/live_compact.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/brute_force.hpp"
#include "support/test_graph.hpp"
#include "undo/edge_deletion.hpp"

namespace {

void expect_mirrors(const Graph& G, const CompactGraph& C) {
  ASSERT_EQ(C.size(), G.V.size());
  ASSERT_EQ(C.offset.size(), G.V.size() + 1);
  EXPECT_EQ(C.offset[0], 0u);
  EXPECT_EQ(C.offset[G.V.size()], C.adj.size());
  EXPECT_FALSE(C.sorted);
  for (std::size_t i = 0; i < G.V.size(); ++i) {
    EXPECT_EQ(C.weight[i], G.V[i]->weight) << G.V[i]->name;
    std::vector<Vertex*> listed;
    for (VertexId y : C.neighbours(static_cast<VertexId>(i))) listed.push_back(G.V[y]);
    std::vector<Vertex*> expected;
    for (auto& [y, e] : G.V[i]->edges) expected.push_back(y);
    EXPECT_EQ(listed, expected) << G.V[i]->name;
  }
}

TEST(LiveCompact, MirrorsTheLiveGraphThroughDeletions) {
  std::mt19937 rng(20261227);
  CompactGraph C;  // one copy rebuilt throughout, as the searches do
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    SmallGraph g = random_small_graph(seed, 5 + static_cast<int>(seed % 10), static_cast<int>(seed % 5));
    TestGraph T(g.edge_list());
    for (Vertex* v : T.G.V) v->weight = 1 + static_cast<std::int64_t>(v->id % 3);
    while (true) {
      build_live_compact(T.G, C);
      expect_mirrors(T.G, C);
      if (T.G.E.empty()) break;
      delete_edge(T.G, T.G.E[rng() % T.G.E.size()]);
    }
  }
}

}  // namespace
