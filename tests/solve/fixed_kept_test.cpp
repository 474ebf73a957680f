// The vertices fixed kept before the clauses: each rule on a fixture where
// it fires and one where it must not, and against exhaustive search on
// seeded weighted graphs with kept vertices: forbidding the deletion of
// every fixed vertex at once leaves the least keeping cost as it was, and
// the engines, given the fixed vertices as units, still close every
// component at it with a valid set.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "keeping_answer.hpp"
#include "solve/model/fixed_kept.hpp"
#include "solve/model/keep.hpp"
#include "solve/model/reduce.hpp"
#include "solve/run/schedule.hpp"

namespace {

using namespace engine_fixtures;

std::string fixed_letters(const FixedKept& fixed, VertexId n) {
  std::vector<char> flags(n, 0);
  for (VertexId v : fixed.vertices) flags[v] = 1;
  return letters_of(flags);
}

TEST(FixedKept, EachRuleFiresWhereItHoldsAndNowhereElse) {
  struct Case {
    const char* name;
    const char* edges;
    std::vector<std::int64_t> weights;  // empty: all 1
    const char* fixed;
    std::size_t off_paths, pendants;
  };
  const std::vector<Case> cases = {
      // e sees the rest within 2 and lies on no induced path of four, yet
      // g lies 3 from a; a hangs on f, whose other neighbours are joined.
      {"off_paths", "af bc bd be bf cd de df dg ef", {}, "ae", 1, 1},
      {"none_on_a_cycle", "ab bc cd de ea", {}, "", 0, 0},
      // The ends of a path of five hang on vertices with one other neighbour.
      {"pendant_ends", "ab bc cd de", {}, "ae", 0, 2},
      {"pendant_lighter_than_its_neighbour", "ab bc cd de", {1, 2, 1, 2, 1}, "", 0, 0},
      {"pendant_as_heavy_as_its_neighbour", "ab bc cd de", {2, 2, 1, 2, 3}, "ae", 0, 2},
      // a hangs on b, whose other neighbours c and d are joined: a triangle with tails.
      {"pendant_on_a_clique", "ab bc bd cd ce df", {}, "aef", 0, 3},
      // b's other neighbours c and d are not joined: deleting b could part them.
      {"pendant_on_a_fork", "ab bc bd ce df", {}, "ef", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CompactGraph g = letters(c.edges, 0, c.weights);
    const FixedKept fixed = fixed_kept_vertices(g);
    EXPECT_EQ(fixed_letters(fixed, g.size()), c.fixed);
    EXPECT_EQ(fixed.off_paths, c.off_paths);
    EXPECT_EQ(fixed.pendants, c.pendants);
  }
}

TEST(FixedKept, ForbiddingEveryFixedVertexKeepsTheLeastKeepingCost) {
  std::size_t fired = 0, off_paths = 0;
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    SCOPED_TRACE(seed);
    const int n = 6 + static_cast<int>(seed % 7);
    CompactGraph g = compact(random_small_graph(seed + 900, n, static_cast<int>(seed % 5)));
    const std::vector<std::int64_t> cost = random_weights(seed, g.size(), 1 + seed % 3);
    std::mt19937 rng(seed);
    std::vector<char> kept(g.size());
    for (auto& k : kept) k = rng() % 6 == 0;
    const std::int64_t expected = least_keeping_cost(g, cost, kept);
    // The rules see the weights the engines see: kept vertices heavy.
    apply_costs_and_keep(g, cost, kept);
    const FixedKept fixed = fixed_kept_vertices(g);
    std::vector<char> forbidden = kept;
    for (VertexId v : fixed.vertices) forbidden[v] = 1;
    EXPECT_EQ(least_keeping_cost(g, cost, forbidden), expected) << small(g).edge_list();
    fired += !fixed.vertices.empty();
    off_paths += fixed.off_paths;
  }
  EXPECT_GT(fired, 40u);
  EXPECT_GT(off_paths, 0u);
}

TEST(FixedKept, TheEnginesCloseAtTheLeastKeepingCostWithTheFixedVerticesAsUnits) {
  std::size_t fired = 0;
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE(seed);
    // Pendant paths and sparse graphs, where the pendant rule fires.
    CompactGraph g = compact(random_small_graph(seed + 1700, 12, seed % 2 ? 4 : 0));
    const std::vector<std::int64_t> cost = random_weights(seed, g.size(), 3);
    std::mt19937 rng(seed);
    std::vector<char> kept(g.size());
    for (auto& k : kept) k = rng() % 7 == 0;
    const std::int64_t expected = least_keeping_cost(g, cost, kept);
    const std::int64_t keep_weight = apply_costs_and_keep(g, cost, kept);
    RunControl control;
    const std::vector<Component> components = reduce_and_split(g);
    for (const Component& c : components) fired += !c.fixed.vertices.empty();
    EngineSettings settings;
    settings.threads = 1;
    RunList runs = solve_components(components, control, settings, [](const RunList&) {});
    expect_least_keeping_answer(g, runs, kept, keep_weight, expected);
  }
  EXPECT_GT(fired, 5u);
}

}  // namespace
