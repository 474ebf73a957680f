// Kept vertices as weights: the weight that keeps them, the quick proof of
// infeasibility, and the engine's optimum over those weights against
// exhaustive search over the sets that delete no kept vertex.
#include <gtest/gtest.h>

#include <random>

#include "engine_fixtures.hpp"
#include "solve/model/keep.hpp"
#include "solve/model/reduce.hpp"
#include "solve/run/schedule.hpp"

namespace {

using engine_fixtures::compact;
using engine_fixtures::from_mask;
using engine_fixtures::least_keeping_cost;
using engine_fixtures::letters;
using engine_fixtures::set_of;
using engine_fixtures::valid_deletion;

TEST(Keep, KeptVerticesWeighMoreThanAllTheRest) {
  CompactGraph g = letters("ab bc cd");
  EXPECT_EQ(apply_costs_and_keep(g, {3, 1, 4, 2}, set_of("bd", 4)), 3 + 4 + 1);
  EXPECT_EQ(g.weight, (std::vector<std::int64_t>{3, 8, 4, 8}));
  EXPECT_EQ(apply_costs_and_keep(g, {3, 1, 4, 2}, {}), 0);
  EXPECT_EQ(g.weight, (std::vector<std::int64_t>{3, 1, 4, 2}));
  // Past the total allowed the graph is left as it was.
  EXPECT_EQ(apply_costs_and_keep(g, {MOST_TOTAL_WEIGHT / 2, 1, MOST_TOTAL_WEIGHT / 2, 1}, set_of("b", 4)), -1);
  EXPECT_EQ(g.weight, (std::vector<std::int64_t>{3, 1, 4, 2}));
}

struct ApartCase {
  const char* edges;
  const char* kept;
  bool apart;
};

const ApartCase kApartCases[] = {
    {"ab bc cd", "abcd", true},          // a kept P4: a and d 3 apart
    {"ab bc cd ae de", "abcd", false},   // a and d 2 apart through e
    {"ab bc cd", "abd", false},          // d is joined to the rest only through c
    {"ab bc cd de", "ace", false},       // no two kept ones joined through kept ones
    {"ab bc", "abc", false},             // a kept P3 is a 2-club
    {"ab bc cd de ef", "bcde", true},    // b and e 3 apart
    {"", "", false},
};

TEST(Keep, KeptFarApartIsAProofOfInfeasibility) {
  for (const ApartCase& c : kApartCases) {
    SCOPED_TRACE(std::string(c.edges) + " / " + c.kept);
    CompactGraph g = letters(c.edges, 6);
    EXPECT_EQ(kept_far_apart(g, set_of(c.kept, 6)), c.apart);
  }
  // Sound on random graphs: when it says so, no valid set keeps them all.
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    CompactGraph g = compact(random_small_graph(seed, 8, static_cast<int>(seed % 5)));
    std::mt19937 rng(seed);
    std::vector<char> kept(g.size());
    for (auto& k : kept) k = rng() % 2;
    if (kept_far_apart(g, kept)) {
      EXPECT_EQ(least_keeping_cost(g, std::vector<std::int64_t>(g.size(), 1), kept), -1) << seed;
    }
  }
}

TEST(Keep, EnginesOnKeepWeightsFindTheLeastKeepingCost) {
  int infeasible = 0;
  for (std::uint32_t seed = 0; seed < 60; ++seed) {
    SCOPED_TRACE(seed);
    CompactGraph g = compact(random_small_graph(seed, 9, static_cast<int>(seed % 5)));
    std::vector<std::int64_t> cost = engine_fixtures::random_weights(seed, g.size(), 4);
    std::mt19937 rng(seed);
    std::vector<char> kept(g.size());
    for (auto& k : kept) k = rng() % 3 == 0;
    const std::int64_t expected = least_keeping_cost(g, cost, kept);
    const std::int64_t keep_weight = apply_costs_and_keep(g, cost, kept);

    RunControl control;
    std::vector<Component> components = reduce_and_split(g);
    EngineSettings settings;
    settings.threads = 2;
    RunList runs = solve_components(components, control, settings, [](const RunList&) {});
    complete_solutions(runs);
    Answer answer = gather_answer(g.size(), runs);
    judge_kept(answer, keep_weight);
    if (expected < 0) {
      ++infeasible;
      EXPECT_EQ(answer.status, RunStatus::infeasible);
      EXPECT_FALSE(answer.found);
      continue;
    }
    ASSERT_TRUE(answer.found);
    EXPECT_EQ(answer.upper, expected);
    EXPECT_EQ(answer.lower, expected);
    for (VertexId v = 0; v < g.size(); ++v) EXPECT_FALSE(kept[v] && answer.deleted[v]) << v;
    EXPECT_TRUE(valid_deletion(g, answer.deleted));
  }
  EXPECT_GT(infeasible, 0);
}

}  // namespace
