// Cube and conquer against exhaustive search: cube workers alone on a
// component split at once, and the whole schedule with the cube phase
// forced from the lower side's first step, on weighted graphs with kept
// vertices. A tiny cube budget makes the workers split cubes over and
// over, so the halves must keep covering the space: a cube lost would let
// the phase close a component above its optimum.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/engines/cube_worker.hpp"
#include "solve/model/keep.hpp"
#include "solve/model/reduce.hpp"
#include "solve/model/repair.hpp"
#include "solve/run/schedule.hpp"
#include "solve/state/run_setup.hpp"

namespace {

using namespace engine_fixtures;

// Solver seconds a cube gets here: far too few, so cubes split; none at
// all, so that every cube splits until it fixes every vertex.
constexpr double TINY_BUDGET = 0.0005;
constexpr double NO_BUDGET = 0;

TEST(CubeWorkers, CloseEachComponentAtItsWeightedOptimum) {
  std::vector<Component> components = weighted_components(300, 30);
  std::size_t splits_seen = 0;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const CompactGraph& g = components[i].graph;
    SCOPED_TRACE("component " + std::to_string(i) + ":\n" + small(g).edge_list());
    const std::int64_t optimum = min_weight_deletion(g);
    RunControl control;
    EngineSettings settings;
    ComponentRun run;
    set_up_run(run, components[i], control, settings);
    // Every third component on the compact model: its auxiliary variables
    // must not meet the workers' totalizers.
    if (i % 3 == 0) run.wanted_form = ModelForm::compact;
    std::vector<char> start = greedy_deletion_set(g, 0, {});
    offer_solution(run, start, total_weight(g, start), ClosedBy::upper_side);
    if (run.closed.load()) continue;
    begin_cube_phase(run, 2);
    CubeWorker first, second;
    first.totalizer_limit = second.totalizer_limit = 1'000'000;
    for (int step = 0; step < 5000 && !run.closed.load(); ++step)
      for (CubeWorker* w : {&first, &second})
        cube_step(run, *w, SteadyClock::now() + std::chrono::milliseconds(20), i % 2 ? NO_BUDGET : TINY_BUDGET);
    ASSERT_TRUE(run.closed.load());
    EXPECT_EQ(run.upper.load(), optimum);
    EXPECT_EQ(run.lower.load(), optimum);
    EXPECT_TRUE(valid_deletion(g, best_solution(run)));
    const CubeFigures figures = cube_figures(run.cubes);
    EXPECT_EQ(figures.open, 0u);
    EXPECT_DOUBLE_EQ(figures.refuted_share, 1.0) << "the refuted cubes must cover the space";
    if (figures.refuted > 4) ++splits_seen;
    if (i % 2) {
      EXPECT_EQ(figures.refuted, std::size_t{1} << g.size()) << "every cube fixes every vertex";
    }
  }
  EXPECT_GT(splits_seen, 0u) << "no cube was split";
}

TEST(CubePhase, ForcedAtOnceFindsTheLeastKeepingCostOnEveryThreadCount) {
  std::size_t phases = 0;
  for (std::uint32_t seed = 0; seed < 60; ++seed) {
    SCOPED_TRACE(seed);
    CompactGraph g = compact(random_small_graph(seed + 500, 12, static_cast<int>(seed % 5)));
    std::vector<std::int64_t> cost = random_weights(seed, g.size(), 3);
    std::mt19937 rng(seed);
    std::vector<char> kept(g.size());
    for (auto& k : kept) k = rng() % 5 == 0;
    const std::int64_t expected = least_keeping_cost(g, cost, kept);
    const std::int64_t keep_weight = apply_costs_and_keep(g, cost, kept);

    RunControl control;
    std::vector<Component> components = reduce_and_split(g);
    EngineSettings settings;
    settings.threads = 1u << (seed % 3);
    settings.extra_sides_smallest = 0;
    settings.cube_after = 0;
    settings.cube_budget = TINY_BUDGET;
    // The lower side's first step does next to nothing: the phase starts at once.
    settings.first_slice = std::chrono::microseconds(1);
    RunList runs = solve_components(components, control, settings, [](const RunList&) {});
    for (const auto& run : runs) phases += run->cubes.started.load();
    complete_solutions(runs);
    Answer answer = gather_answer(g.size(), runs);
    judge_kept(answer, keep_weight);
    if (expected < 0) {
      EXPECT_EQ(answer.status, RunStatus::infeasible);
      continue;
    }
    ASSERT_TRUE(answer.found);
    EXPECT_EQ(answer.upper, expected);
    EXPECT_EQ(answer.lower, expected);
    for (VertexId v = 0; v < g.size(); ++v) EXPECT_FALSE(kept[v] && answer.deleted[v]) << v;
    EXPECT_TRUE(valid_deletion(g, answer.deleted));
  }
  EXPECT_GT(phases, 0u) << "no component went into its cube phase";
}

TEST(CubePhase, StoppedHalfWayItsBoundsStayHonest) {
  std::vector<Component> components = weighted_components(400, 30);
  RunControl control;
  set_time_limit(control, 0.05);
  EngineSettings settings;
  settings.threads = 4;
  settings.cube_after = 0;
  settings.cube_budget = TINY_BUDGET;
  settings.first_slice = std::chrono::microseconds(1);
  RunList runs = solve_components(components, control, settings, [](const RunList&) {});
  complete_solutions(runs);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const CompactGraph& g = components[i].graph;
    SCOPED_TRACE("component " + std::to_string(i) + ":\n" + small(g).edge_list());
    const std::int64_t optimum = min_weight_deletion(g);
    EXPECT_LE(runs[i]->lower.load(), optimum);
    EXPECT_GE(runs[i]->upper.load(), optimum);
    EXPECT_TRUE(valid_deletion(g, best_solution(*runs[i])));
  }
}

}  // namespace
