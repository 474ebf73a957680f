// Far paths: the pairs at distance 3 in what a deletion set leaves, each
// with a shortest path, and the 2-club test built on them.
#include <gtest/gtest.h>

#include <limits>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/model/far_paths.hpp"

namespace {

using namespace engine_fixtures;

// Distances in g minus `deleted` from s, by a plain breadth-first search; -1 unreached.
std::vector<int> distances(const CompactGraph& g, const std::vector<char>& deleted, VertexId s) {
  std::vector<int> dist(g.size(), -1);
  std::queue<VertexId> q;
  dist[s] = 0;
  q.push(s);
  while (!q.empty()) {
    VertexId u = q.front();
    q.pop();
    for (VertexId w : g.neighbours(u))
      if (!deleted[w] && dist[w] < 0) dist[w] = dist[u] + 1, q.push(w);
  }
  return dist;
}

std::string path_text(const FarPath& p) {
  std::string out;
  for (VertexId v : p.v) out += static_cast<char>('a' + v);
  return out;
}

std::string paths_text(const std::vector<FarPath>& paths) {
  std::string out;
  for (const FarPath& p : paths) out += (out.empty() ? "" : " ") + path_text(p);
  return out;
}

struct FromCase {
  const char* name;
  const char* edges;
  const char* deleted;
  char source;
  bool larger_only;
  std::size_t limit;
  const char* paths;  // paths_text of what far_paths_from appends
};

const FromCase kFromCases[] = {
    // a - b - c - d
    {"path_end_to_end", "ab bc cd", "", 'a', true, 10, "abcd"},
    {"larger_only_skips_smaller_far_vertices", "ab bc cd", "", 'd', true, 10, ""},
    {"both_directions_without_larger_only", "ab bc cd", "", 'd', false, 10, "dcba"},
    {"deleted_vertex_breaks_the_path", "ab bc cd", "b", 'a', false, 10, ""},
    // a - b - c - d - e: from a, only d is at distance 3 (e is at 4).
    {"depth_four_is_not_far", "ab bc cd de", "", 'a', false, 10, "abcd"},
    // The cycle a-b-c-d-e-f-a: from a, d is far by either side; one path.
    {"cycle_of_six_one_path_per_far_vertex", "ab bc cd de ef fa", "", 'a', false, 10, "abcd"},
    // a - b - c - d and c - e: two far vertices from a, the limit keeps one.
    {"limit_stops_the_search", "ab bc cd ce", "", 'a', false, 1, "abcd"},
    {"every_far_vertex_up_to_the_limit", "ab bc cd ce", "", 'a', false, 5, "abcd abce"},
    // A shortcut a - c makes d only 2 away.
    {"chord_brings_the_far_vertex_near", "ab bc cd ac", "", 'a', false, 10, ""},
};

class FarPathsFrom : public testing::TestWithParam<FromCase> {};

TEST_P(FarPathsFrom, Fixtures) {
  const FromCase& c = GetParam();
  CompactGraph g = letters(c.edges);
  BallScratch scratch(g.size());
  std::vector<FarPath> out;
  std::size_t found = far_paths_from(g, set_of(c.deleted, g.size()), static_cast<VertexId>(c.source - 'a'),
                                     scratch, c.limit, c.larger_only, out);
  EXPECT_EQ(paths_text(out), c.paths);
  EXPECT_EQ(found, out.size());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FarPathsFrom, testing::ValuesIn(kFromCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A search that starts as the stamp counter wraps: every vertex reached
// before, whatever stamp it kept, counts as unreached again.
TEST(BallScratch, SearchAcrossTheWrapOfTheStampSeesEveryVertexAfresh) {
  CompactGraph g = letters("ab bc cd");
  std::vector<char> none(g.size(), 0);
  BallScratch scratch(g.size());
  search_ball(g, none, 0, 3, scratch);
  ASSERT_EQ(scratch.queue.size(), 4u);
  // The entries hold 1, 2, 3 and the last stamp: one of them is the first
  // value after the wrap.
  scratch.seen = {1, 2, 3, std::numeric_limits<std::uint32_t>::max()};
  scratch.epoch = std::numeric_limits<std::uint32_t>::max();
  search_ball(g, none, 3, 3, scratch);
  EXPECT_EQ(scratch.queue, (std::vector<VertexId>{3, 2, 1, 0}));
  EXPECT_EQ(std::vector<int>(scratch.depth.begin(), scratch.depth.end()), (std::vector<int>{3, 2, 1, 0}));
}

// On random graphs and deletion sets: find_far_paths with room enough
// reports every far pair once, each with a shortest path of kept
// vertices; leaves_two_clubs and component_of agree with plain searches.
TEST(FarPaths, AgreeWithPlainBreadthFirstSearch) {
  std::mt19937 rng(17);
  for (int i = 0; i < 150; ++i) {
    SmallGraph s = varied_graph(i, 4, 14);
    CompactGraph g = compact(s);
    std::vector<char> deleted(g.size(), 0);
    for (auto& d : deleted) d = rng() % 4 == 0;
    SCOPED_TRACE("graph " + std::to_string(i) + ":\n" + s.edge_list() + "deleted " + letters_of(deleted));
    BallScratch scratch(g.size());

    std::set<std::pair<VertexId, VertexId>> expected;
    for (VertexId u = 0; u < g.size(); ++u) {
      if (deleted[u]) continue;
      std::vector<int> dist = distances(g, deleted, u);
      for (VertexId v = u + 1; v < g.size(); ++v)
        if (!deleted[v] && dist[v] == 3) expected.insert({u, v});
    }
    std::vector<FarPath> paths = find_far_paths(g, deleted, kept_vertices(deleted), scratch, g.size(), 1000);
    std::set<std::pair<VertexId, VertexId>> found;
    for (const FarPath& p : paths) {
      EXPECT_TRUE(found.insert({p.v[0], p.v[3]}).second) << "pair reported twice: " << path_text(p);
      for (int k = 0; k < 4; ++k) EXPECT_FALSE(deleted[p.v[k]]) << path_text(p);
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(g.adjacent(p.v[k], p.v[k + 1])) << path_text(p);
    }
    EXPECT_EQ(found, expected);

    // One per source at most, and never past the overall limit.
    std::vector<FarPath> one_each = find_far_paths(g, deleted, kept_vertices(deleted), scratch, 1, 1000);
    std::set<VertexId> sources;
    for (const FarPath& p : one_each) EXPECT_TRUE(sources.insert(p.v[0]).second);
    EXPECT_LE(find_far_paths(g, deleted, kept_vertices(deleted), scratch, g.size(), 2).size(), 2u);

    EXPECT_EQ(leaves_two_clubs(g, deleted, scratch), expected.empty());
    EXPECT_EQ(leaves_two_clubs(g, deleted, scratch), valid_deletion(g, deleted));

    for (VertexId v = 0; v < g.size(); ++v) {
      if (deleted[v]) continue;
      std::vector<VertexId> members = component_of(g, deleted, v, scratch);
      ASSERT_FALSE(members.empty());
      EXPECT_EQ(members[0], v);
      std::vector<int> dist = distances(g, deleted, v);
      std::set<VertexId> reached;
      for (VertexId u = 0; u < g.size(); ++u)
        if (dist[u] >= 0) reached.insert(u);
      EXPECT_EQ(std::set<VertexId>(members.begin(), members.end()), reached);
      EXPECT_EQ(members.size(), reached.size()) << "a member listed twice";
    }
  }
}

struct ClubCase {
  const char* name;
  const char* edges;
  const char* deleted;
  bool clubs;  // what leaves_two_clubs answers
};

// Shapes where the shortcuts of the 2-club test matter: a vertex joined to
// its whole component, a hub joined to most of it, vertices outside a hub's
// neighbourhood reached through other neighbours, and deletions that make
// or unmake a universal vertex.
const ClubCase kClubCases[] = {
    {"star_has_a_universal_vertex", "ab ac ad ae af", "", true},
    // A tail a - f - g off the star's centre: g is 3 from every leaf.
    {"star_with_a_tail", "ab ac ad ae af fg", "", false},
    {"deleting_the_tail_makes_the_hub_universal", "ab ac ad ae af fg", "f", true},
    {"deleting_the_tail_end_leaves_a_pendant", "ab ac ad ae af fg", "g", true},
    // The hub a misses only g, which hangs off the leaf b.
    {"near_universal_hub_with_one_far_vertex", "ab ac ad ae af gb", "", false},
    // g is joined to every leaf of a, so it is 2 from all of them and from a.
    {"far_vertex_joined_to_every_leaf", "ab ac ad ae af gb gc gd ge gf", "", true},
    // a and b share the leaves c..h and are not joined: no vertex is universal.
    {"two_hubs_sharing_the_leaves", "ac ad ae af ag ah bc bd be bf bg bh", "", true},
    {"pendant_on_one_of_two_hubs", "ac ad ae af ag ah bc bd be bf bg bh ai", "", false},
    // The hub a misses h, which is 2 from each leaf through b or c:
    //   d, e on b; f, g on c; h on b and c.
    {"outside_vertex_reached_through_leaves", "ab ac ad ae af ag hb hc bd be cf cg", "", true},
    {"outside_vertex_one_leaf_short", "ab ac ad ae af ag hb hc bd be cf", "", false},
    // The Petersen graph: diameter 2, every degree 3.
    {"two_club_without_a_hub", "ab bc cd de ea af bg ch di ej fh hj jg gi if", "", true},
    {"cycle_of_five", "ab bc cd de ea", "", true},
    {"cycle_of_six", "ab bc cd de ef fa", "", false},
    // a has 5 neighbours in a component of 6, but f is deleted: a is not
    // universal, and g, on b, is 3 from c.
    {"deleted_neighbour_does_not_make_a_hub_universal", "ab ac ad ae af bg", "f", false},
    // Without the centre a, the leaves b..f are a path.
    {"deleted_hub_leaves_a_long_path", "ab ac ad ae af bc cd de ef", "a", false},
    {"deleted_hub_leaves_isolated_leaves", "ab ac ad ae af", "a", true},
    {"one_component_of_two_is_not", "ab bc ca de ef fg gh", "", false},
    {"two_components_both_clubs", "ab bc ca de ef fg gd", "", true},
    {"everything_deleted", "ab bc cd", "abcd", true},
};

class LeavesTwoClubs : public testing::TestWithParam<ClubCase> {};

TEST_P(LeavesTwoClubs, Fixtures) {
  const ClubCase& c = GetParam();
  CompactGraph g = letters(c.edges);
  std::vector<char> deleted = set_of(c.deleted, g.size());
  ASSERT_EQ(valid_deletion(g, deleted), c.clubs) << "the fixture is wrong";
  BallScratch scratch(g.size());
  EXPECT_EQ(leaves_two_clubs(g, deleted, scratch), c.clubs);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LeavesTwoClubs, testing::ValuesIn(kClubCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A random graph around hubs: each of 1 to 3 hubs is joined to most other
// vertices, the rest of the edges are sparse, sometimes with a tail of up
// to 3 vertices off a hub.
CompactGraph hub_graph(std::mt19937& rng) {
  std::uniform_real_distribution<double> coin(0.0, 1.0);
  const VertexId n = 5 + rng() % 36, hubs = 1 + rng() % 3;
  const double joined = 0.7 + 0.1 * static_cast<double>(rng() % 4), sparse = 0.02 * static_cast<double>(rng() % 6);
  std::vector<std::pair<VertexId, VertexId>> edges;
  const VertexId tail = rng() % 2 ? rng() % 4 : 0, body = n - tail;
  for (VertexId u = 0; u < body; ++u)
    for (VertexId v = u + 1; v < body; ++v)
      if (coin(rng) < (u < hubs ? joined : sparse)) edges.emplace_back(u, v);
  for (VertexId t = body; t < n; ++t) edges.emplace_back(t == body ? 0 : t - 1, t);
  return make_compact_graph(n, edges);
}

// On hub-like and varied random graphs with random deletions (the hubs
// deleted now and then): leaves_two_clubs agrees with plain searches from
// every vertex.
TEST(LeavesTwoClubs, AgreesWithPlainSearchesOnRandomGraphs) {
  std::mt19937 rng(29);
  for (int i = 0; i < 400; ++i) {
    CompactGraph g = i % 4 ? hub_graph(rng) : compact(varied_graph(i, 4, 16));
    std::vector<char> deleted(g.size(), 0);
    const std::uint32_t rate = rng() % 4;  // deletions per 16 vertices
    for (auto& d : deleted) d = rng() % 16 < rate;
    SCOPED_TRACE("graph " + std::to_string(i) + ":\n" + small(g).edge_list() + "deleted " + letters_of(deleted));
    BallScratch scratch(g.size());
    EXPECT_EQ(leaves_two_clubs(g, deleted, scratch), valid_deletion(g, deleted));
  }
}

// K_{2,n}: a 2-club with no universal vertex, large enough that the test
// asks the stop test before it is done.
TEST(LeavesTwoClubs, AStopThatFiresEndsTheTestUnproven) {
  constexpr VertexId LEAVES = 5000;
  std::vector<std::pair<VertexId, VertexId>> edges;
  for (VertexId v = 2; v < LEAVES + 2; ++v) edges.insert(edges.end(), {{0, v}, {1, v}});
  CompactGraph g = make_compact_graph(LEAVES + 2, edges);
  std::vector<char> none(g.size(), 0);
  BallScratch scratch(g.size());
  EXPECT_TRUE(leaves_two_clubs(g, none, scratch));
  int asked = 0;
  EXPECT_FALSE(leaves_two_clubs(g, none, scratch, [&] { return ++asked > 0; }));
  EXPECT_EQ(asked, 1);
}

}  // namespace
