// Twin merging and the split into components: what the merged graph stands
// for, that merging goes on until no twins are left, and that neither step
// changes the optimum.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/model/reduce.hpp"

namespace {

using namespace engine_fixtures;

// The groups of a merge as letters with their weights, "abc:3 d:1", in
// order of the result's vertices; members sorted within a group.
std::string groups_text(const CompactGraph& merged, const std::vector<std::vector<VertexId>>& members) {
  std::string out;
  for (VertexId i = 0; i < merged.size(); ++i) {
    std::vector<VertexId> group = members[i];
    std::sort(group.begin(), group.end());
    if (i) out += ' ';
    for (VertexId v : group) out += static_cast<char>('a' + v);
    out += ':' + std::to_string(merged.weight[i]);
  }
  return out;
}

// True when u and v have the same open or the same closed neighbourhood.
bool twins(const CompactGraph& g, VertexId u, VertexId v) {
  std::vector<VertexId> nu(g.neighbours(u).begin(), g.neighbours(u).end());
  std::vector<VertexId> nv(g.neighbours(v).begin(), g.neighbours(v).end());
  if (nu == nv) return !nu.empty();
  nu.push_back(u);
  nv.push_back(v);
  std::sort(nu.begin(), nu.end());
  std::sort(nv.begin(), nv.end());
  return nu == nv;
}

struct MergeCase {
  const char* name;
  const char* edges;
  std::vector<std::int64_t> weights;  // empty: all 1
  const char* groups;                 // groups_text of the result
};

// Groups come out in order of their smallest vertex, as merge_twins keeps
// the smallest vertex of each group.
const MergeCase kMergeCases[] = {
    // a - b - c - d - e: no twins, nothing merges.
    {"path_has_no_twins", "ab bc cd de", {}, "a:1 b:1 c:1 d:1 e:1"},
    // a and e hang from b (same open neighbourhood {b}):
    //   a
    //    >- b - c - d
    //   e
    {"false_twins", "ab eb bc cd", {}, "ae:2 b:1 c:1 d:1"},
    {"false_twins_add_their_weights", "ab eb bc cd", {2, 1, 1, 1, 5}, "ae:7 b:1 c:1 d:1"},
    // b and e are joined and share a and c (same closed neighbourhood):
    //     b
    //   / | `
    //  a  |  c - d
    //   ` | /
    //     e
    {"true_twins", "ab ae be bc ec cd", {}, "a:1 be:2 c:1 d:1"},
    // a and b share {c, d}; merged, they have the closed neighbourhood of c,
    // so c joins them in a second round, and what is left is a path:
    //   a --- c
    //   | \ / |
    //   |  X  |      (a and b both joined to c and d; c - d)
    //   | / \ |
    //   b --- d - e - f
    {"merges_repeat_until_no_twins", "ac ad bc bd cd de ef", {}, "abc:3 d:1 e:1 f:1"},
    // The leaves of a star merge, then the merged leaf and the centre.
    {"star_collapses_to_one_vertex", "ab ac ad", {}, "abcd:4"},
    // a, b, c, d a clique with the tail d - e - f: a, b and c share their
    // closed neighbourhood; d keeps e apart from them.
    {"clique_with_a_tail_merges_the_clique", "ab ac ad bc bd cd de ef", {}, "abc:3 d:1 e:1 f:1"},
};

class MergeTwins : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeTwins, GroupsAndWeights) {
  const MergeCase& c = GetParam();
  CompactGraph g = letters(c.edges, 0, c.weights);
  std::vector<std::vector<VertexId>> members;
  CompactGraph merged = merge_twins(g, members);
  EXPECT_EQ(groups_text(merged, members), c.groups);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MergeTwins, testing::ValuesIn(kMergeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MergeTwins, AStopBeforeTheFirstRoundLeavesTheGraphAsItIs) {
  CompactGraph g = letters("ab ac ad", 0, {1, 2, 3, 4});
  std::vector<std::vector<VertexId>> members;
  CompactGraph same = merge_twins(g, members, [] { return true; });
  EXPECT_EQ(groups_text(same, members), "a:1 b:2 c:3 d:4");
  EXPECT_EQ(same.adj, g.adj);
}

TEST(MergeTwins, MergedGraphIsTheQuotientWithoutTwinsAndTheSameOptimum) {
  for (int i = 0; i < 120; ++i) {
    // Twin-rich graphs mostly, the other kinds as well.
    SmallGraph s = i % 2 ? random_small_graph(500u + i, 5 + i % 7, 3) : varied_graph(i, 5, 11);
    CompactGraph g = compact(s);
    std::vector<std::vector<VertexId>> members;
    CompactGraph merged = merge_twins(g, members);
    SCOPED_TRACE("graph " + std::to_string(i) + ":\n" + s.edge_list());
    ASSERT_EQ(members.size(), merged.size());

    // The groups partition the vertices and carry their weights.
    std::vector<int> group_of(g.size(), -1);
    for (VertexId i2 = 0; i2 < merged.size(); ++i2) {
      std::int64_t weight = 0;
      for (VertexId v : members[i2]) {
        ASSERT_LT(v, g.size());
        ASSERT_EQ(group_of[v], -1) << "vertex " << v << " in two groups";
        group_of[v] = static_cast<int>(i2);
        weight += g.weight[v];
      }
      EXPECT_EQ(merged.weight[i2], weight);
    }
    for (VertexId v = 0; v < g.size(); ++v) EXPECT_NE(group_of[v], -1) << "vertex " << v << " in no group";

    // Two vertices of different groups are joined exactly when their groups are.
    for (VertexId u = 0; u < g.size(); ++u)
      for (VertexId v = 0; v < g.size(); ++v)
        if (group_of[u] != group_of[v]) {
          EXPECT_EQ(g.adjacent(u, v), merged.adjacent(group_of[u], group_of[v])) << u << " " << v;
        }

    for (VertexId u = 0; u < merged.size(); ++u)
      for (VertexId v = u + 1; v < merged.size(); ++v) EXPECT_FALSE(twins(merged, u, v)) << u << " " << v;

    EXPECT_EQ(min_weight_deletion(merged), min_deletion_size(s));
  }
}

// Input vertices (letters):
//   x - y - z - x     a triangle: a 2-club, dropped
//   p - q - r         three vertices: a 2-club, dropped
//   k                 isolated, dropped
//   a - b - c - d     with e also on b: kept, a and e merged
//   e /
//   f - g - h - i - j a path of five: kept, nothing merged
// A component's groups as letters with their weights, "ae:2 b:1".
std::string members_text(const Component& c) {
  std::string out;
  for (std::size_t i = 0; i < c.members.size(); ++i) {
    if (i) out += ' ';
    for (VertexId v : c.members[i]) out += static_cast<char>('a' + v);
    out += ':' + std::to_string(c.graph.weight[i]);
  }
  return out;
}

TEST(ReduceAndSplit, DropsTwoClubsAndSplitsTheRest) {
  CompactGraph input = letters("xy yz zx pq qr ab eb bc cd fg gh hi ij", 'z' - 'a' + 1);
  std::vector<Component> parts = reduce_and_split(input);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(members_text(parts[0]), "ae:2 b:1 c:1 d:1");
  EXPECT_EQ(parts[0].input_vertices, 5u);
  EXPECT_EQ(parts[0].input_edges, 4u);
  EXPECT_EQ(parts[0].graph.edge_count(), 3u);
  EXPECT_EQ(members_text(parts[1]), "f:1 g:1 h:1 i:1 j:1");
  EXPECT_EQ(parts[1].input_vertices, 5u);
  EXPECT_EQ(parts[1].input_edges, 4u);
}

// Once the stop test fires, components of four vertices or more come as
// they are: the star k - l, m, n is a 2-club, and a and e stay apart.
TEST(ReduceAndSplit, AfterAStopComponentsComeUnmergedAndUntested) {
  CompactGraph input = letters("xy yz zx ab eb bc cd kl km kn", 'z' - 'a' + 1);
  std::vector<Component> parts = reduce_and_split(input, true, [] { return true; });
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(members_text(parts[0]), "a:1 b:1 c:1 d:1 e:1");
  EXPECT_EQ(parts[0].graph.edge_count(), 4u);
  EXPECT_EQ(members_text(parts[1]), "k:1 l:1 m:1 n:1");
  EXPECT_EQ(parts[1].input_vertices, 4u);
}

TEST(ReduceAndSplit, ComponentOptimaAddUpToTheOptimum) {
  for (int i = 0; i < 80; ++i) {
    SmallGraph s = i % 2 ? random_small_graph(900u + i, 8 + i % 7, 2) : varied_graph(i, 6, 13);
    CompactGraph input = compact(s);
    SCOPED_TRACE("graph " + std::to_string(i) + ":\n" + s.edge_list());
    // Every third graph with a stop that fires at once: the components
    // come unreduced, and still add up to the optimum.
    std::vector<Component> parts =
        i % 3 ? reduce_and_split(input) : reduce_and_split(input, true, [] { return true; });

    std::vector<char> covered(input.size(), 0);
    std::int64_t sum = 0;
    for (const Component& c : parts) {
      std::size_t count = 0;
      for (const std::vector<VertexId>& group : c.members) {
        EXPECT_TRUE(std::is_sorted(group.begin(), group.end()));
        for (VertexId v : group) {
          ASSERT_LT(v, input.size());
          EXPECT_FALSE(covered[v]) << "input vertex " << v << " in two components";
          covered[v] = 1;
          ++count;
        }
      }
      EXPECT_EQ(count, c.input_vertices);
      sum += min_weight_deletion(c.graph);
    }
    // What was dropped needs no deletion: deleting every kept component's
    // vertices leaves a valid graph.
    EXPECT_TRUE(valid_deletion(input, covered));
    EXPECT_EQ(sum, min_deletion_size(s));
  }
}

}  // namespace
