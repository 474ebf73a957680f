// The quick search for a far path finds exactly the path that the full
// breadth-first search reports first, and when there is none it leaves
// the same search behind.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/model/far_paths.hpp"
#include "solve/model/first_far_path.hpp"

namespace {

using namespace engine_fixtures;

// Compares the two searches from every kept vertex of g minus `deleted`.
void expect_same_as_breadth_first(const CompactGraph& g, const std::vector<char>& deleted, const std::string& label) {
  BallScratch quick(g.size()), full(g.size());
  for (VertexId s = 0; s < g.size(); ++s) {
    if (deleted[s]) continue;
    std::vector<FarPath> expected;
    far_paths_from(g, deleted, s, full, 1, false, expected);
    FarPath found{};
    bool has = first_far_path(g, deleted, s, quick, found);
    ASSERT_EQ(has, !expected.empty()) << label << " from " << s;
    if (has) {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(found.v[i], expected[0].v[i]) << label << " from " << s << " at " << i;
      continue;
    }
    ASSERT_EQ(quick.queue, full.queue) << label << " from " << s;
    for (VertexId v : quick.queue) {
      EXPECT_EQ(quick.depth[v], full.depth[v]) << label << " from " << s << " vertex " << v;
      if (v != s) {
        EXPECT_EQ(quick.parent[v], full.parent[v]) << label << " from " << s << " vertex " << v;
      }
    }
  }
}

TEST(FirstFarPath, IsTheBreadthFirstSearchsFirstPath) {
  std::mt19937 coin(5);
  for (int i = 0; i < 200; ++i) {
    SmallGraph s = varied_graph(i, 4, 16);
    CompactGraph g = compact(s);
    std::vector<char> deleted(g.size(), 0);
    if (i % 2)
      for (auto& d : deleted) d = coin() % 6 == 0;
    expect_same_as_breadth_first(g, deleted, s.edge_list() + "deleted " + letters_of(deleted));
  }
}

// Sparse and denser random graphs, with vertices of high degree among
// them, whose far vertices are tested by binary searches from the source.
TEST(FirstFarPath, IsTheBreadthFirstSearchsFirstPathOnLargerGraphs) {
  struct Row {
    VertexId n;
    std::size_t m;
  };
  const Row rows[] = {{300, 400}, {300, 900}, {200, 2000}};
  for (const Row& row : rows) {
    CompactGraph g = random_sparse(row.n, row.n, row.m);
    expect_same_as_breadth_first(g, std::vector<char>(g.size(), 0), "G(" + std::to_string(row.n) + ", " +
                                                                         std::to_string(row.m) + ")");
  }
  // Hubs with leaves e..z, tested from a by binary searches: in the first
  // d is far from a, in the second it is next to b.
  for (std::string edges : {"ab bc cd", "ab bc bd cd"}) {
    for (char x = 'e'; x <= 'z'; ++x) edges += std::string(" d") + x;
    CompactGraph hub = letters(edges);
    expect_same_as_breadth_first(hub, std::vector<char>(hub.size(), 0), edges);
  }
}

}  // namespace
