// The seed of the lower side: vertex-disjoint far paths of the component,
// each a core by itself, so their number is a lower bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "lower_side.hpp"

namespace {

using namespace engine_fixtures;

TEST(DisjointFarPaths, AreDisjointFarPathsAndNoMoreThanTheOptimum) {
  for (int i = 0; i < 150; ++i) {
    SmallGraph s = varied_graph(i, 4, 14);
    CompactGraph g = compact(s);
    SCOPED_TRACE("graph " + std::to_string(i) + ":\n" + s.edge_list());
    std::vector<FarPath> paths = disjoint_far_paths(g);
    std::vector<char> used(g.size(), 0);
    std::vector<char> none(g.size(), 0);
    BallScratch scratch(g.size());
    for (const FarPath& p : paths) {
      for (VertexId v : p.v) {
        EXPECT_FALSE(used[v]) << "vertex " << v << " in two paths";
        used[v] = 1;
      }
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(g.adjacent(p.v[k], p.v[k + 1]));
      // The ends are at distance 3 in the whole graph.
      search_ball(g, none, p.v[0], 2, scratch);
      bool near = false;
      for (VertexId u : scratch.queue) near = near || u == p.v[3];
      EXPECT_FALSE(near) << p.v[0] << " and " << p.v[3] << " are within distance 2";
    }
    EXPECT_LE(static_cast<int>(paths.size()), min_deletion_size(s));
    if (!valid_deletion(g, none)) {
      EXPECT_FALSE(paths.empty()) << "a graph that is no 2-club cluster has a far path";
    }
  }
}

}  // namespace
