// Cube and conquer against exhaustive search: cube workers alone on a
// component split at once, and the whole schedule with the cube phase
// forced from the lower side's first step, on weighted graphs with kept
// vertices. A tiny cube budget makes the workers split cubes over and
// over, so the halves must keep covering the space: a cube lost would let
// the phase close a component above its optimum.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "keeping_answer.hpp"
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

// How the workers of a test refute, split and share.
struct WorkerVariant {
  const char* name;
  bool cores;
  SplitRule split;
  bool share;
};

constexpr WorkerVariant VARIANTS[] = {
    {"one call, split order, no sharing", false, SplitRule::order, false},
    {"one call, split by cores, sharing", false, SplitRule::cores, true},
    {"cores, split order, sharing", true, SplitRule::order, true},
    {"cores, split by cores, no sharing", true, SplitRule::cores, false},
    {"cores, split by cores, sharing", true, SplitRule::cores, true},
};

void set_variant(CubeWorker& worker, const WorkerVariant& variant) {
  worker.totalizer_limit = 1'000'000;
  worker.cores = variant.cores;
  worker.split = variant.split;
  worker.share_longest = variant.share ? 8 : 0;
}

// True when some valid set of g lighter than `target` violates `clause`.
bool violated_below(const CompactGraph& g, const std::vector<int>& clause, std::int64_t target) {
  for (std::uint32_t mask = 0; mask < (1u << g.size()); ++mask) {
    const std::vector<char> deleted = from_mask(mask, g.size());
    const bool satisfied = std::any_of(clause.begin(), clause.end(), [&](int l) {
      return (l > 0) == (deleted[std::abs(l) - 1] != 0);
    });
    if (!satisfied && total_weight(g, deleted) < target && valid_deletion(g, deleted)) return true;
  }
  return false;
}

TEST(CubeWorkers, CloseEachComponentAtItsWeightedOptimumWithEveryVariant) {
  std::vector<Component> components = weighted_components(300, 30);
  for (const WorkerVariant& variant : VARIANTS) {
    SCOPED_TRACE(variant.name);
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
      // must not meet the workers' totalizers or their shared clauses.
      if (i % 3 == 0) run.wanted_form = ModelForm::compact;
      std::vector<char> start = greedy_deletion_set(g, 0, {});
      offer_solution(run, start, total_weight(g, start), ClosedBy::upper_side);
      if (run.closed.load()) continue;
      begin_cube_phase(run, 2);
      CubeWorker first, second;
      set_variant(first, variant);
      set_variant(second, variant);
      for (int step = 0; step < 5000 && !run.closed.load(); ++step)
        for (CubeWorker* w : {&first, &second})
          cube_step(run, *w, SteadyClock::now() + std::chrono::milliseconds(20), i % 2 ? NO_BUDGET : TINY_BUDGET);
      ASSERT_TRUE(run.closed.load());
      EXPECT_EQ(run.upper.load(), optimum);
      EXPECT_EQ(run.lower.load(), optimum);
      EXPECT_TRUE(valid_deletion(g, best_solution(run)));
      const CubeFigures figures = cube_figures(run.cubes);
      if (figures.refuted > 4) ++splits_seen;
      // Cores that rest on no cube literal may close the component first.
      if (variant.cores) continue;
      EXPECT_EQ(figures.open, 0u);
      EXPECT_DOUBLE_EQ(figures.refuted_share, 1.0) << "the refuted cubes must cover the space";
      // Without budget every cube splits until it fixes every vertex.
      if (i % 2) {
        EXPECT_EQ(figures.refuted, std::size_t{1} << g.size()) << "every cube fixes every vertex";
      }
    }
    EXPECT_GT(splits_seen, 0u) << "no cube was split";
  }
}

// A worker asked above the best weight (the best got lighter after the
// caller read it) asks below the best: its totalizer reaches no higher. On
// the whole space it finds lighter sets until the best is the optimum,
// then refutes it (or its cores, resting on no cube literal, close the
// component).
TEST(CubeWorkers, AskedAboveTheBestWeightAskBelowTheBest) {
  std::vector<Component> components = weighted_components(700, 30);
  for (const WorkerVariant& variant : VARIANTS) {
    SCOPED_TRACE(variant.name);
    for (std::size_t i = 0; i < components.size(); ++i) {
      const CompactGraph& g = components[i].graph;
      SCOPED_TRACE("component " + std::to_string(i) + ":\n" + small(g).edge_list());
      RunControl control;
      EngineSettings settings;
      ComponentRun run;
      set_up_run(run, components[i], control, settings);
      std::vector<char> start = greedy_deletion_set(g, 0, {});
      offer_solution(run, start, total_weight(g, start), ClosedBy::upper_side);
      if (run.closed.load()) continue;
      CubeWorker worker;
      set_variant(worker, variant);
      const std::int64_t above = total_weight(g, std::vector<char>(g.size(), 1)) + 1;
      CubeResult result = CubeResult::open;
      for (int call = 0; call < 200 && result != CubeResult::refuted && !run.closed.load(); ++call)
        result = work_on_cube(run, worker, {}, above, SteadyClock::now() + std::chrono::seconds(5));
      ASSERT_TRUE(result == CubeResult::refuted || run.closed.load());
      EXPECT_EQ(run.upper.load(), min_weight_deletion(g));
      EXPECT_TRUE(valid_deletion(g, best_solution(run)));
    }
  }
}

// Every clause a worker shared holds below the target it was shared under,
// and so for every receiver that takes it (its target is that or lower):
// no valid set lighter than the target violates it. The best set starts
// heavy and falls as the workers find lighter ones, so clauses are shared
// under many targets.
TEST(CubeWorkers, EverySharedClauseHoldsForItsReceivers) {
  std::vector<Component> components = weighted_components(600, 40);
  std::size_t shared = 0, taken = 0;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const CompactGraph& g = components[i].graph;
    if (g.size() < 6) continue;
    SCOPED_TRACE("component " + std::to_string(i) + ":\n" + small(g).edge_list());
    RunControl control;
    EngineSettings settings;
    ComponentRun run;
    set_up_run(run, components[i], control, settings);
    // All but one vertex deleted: valid and as heavy as can be.
    std::vector<char> start(g.size(), 1);
    start[0] = 0;
    offer_solution(run, start, total_weight(g, start), ClosedBy::upper_side);
    begin_cube_phase(run, 1);
    std::vector<CubeWorker> workers(3);
    for (std::size_t k = 0; k < workers.size(); ++k) set_variant(workers[k], VARIANTS[2 + k % 3]);
    for (int step = 0; step < 5000 && !run.closed.load(); ++step)
      for (CubeWorker& w : workers) cube_step(run, w, SteadyClock::now() + std::chrono::milliseconds(20), TINY_BUDGET);
    ASSERT_TRUE(run.closed.load());
    EXPECT_EQ(run.upper.load(), min_weight_deletion(g));
    std::lock_guard guard(run.cubes.learnt.lock);
    for (const SharedClause& clause : run.cubes.learnt.clauses) {
      ++shared;
      for (int l : clause.literals) ASSERT_LE(std::abs(l), static_cast<int>(g.size())) << "not a vertex variable";
      EXPECT_FALSE(violated_below(g, clause.literals, clause.target)) << "a shared clause cuts off a set below its target";
    }
    for (const CubeWorker& w : workers) taken += w.shared_taken;
  }
  EXPECT_GT(shared, 0u) << "no clause was shared";
  EXPECT_GT(taken, 0u) << "no worker looked at the shared clauses";
}

TEST(ClauseExchange, GivesAClauseOnlyToOtherWorkersOfTargetsNoHigherThanItsOwn) {
  ClauseExchange exchange;
  const std::size_t a = join_exchange(exchange), b = join_exchange(exchange);
  std::vector<SharedClause> batch = {{{1, -2}, 10, a}, {{3}, 7, a}, {{-4}, 12, b}};
  share_clauses(exchange, batch);
  EXPECT_TRUE(batch.empty());
  struct Row {
    std::size_t receiver;
    std::int64_t target;
    std::vector<std::vector<int>> expected;
  };
  const Row rows[] = {
      {b, 10, {{1, -2}}},       // the clause of target 7 would cut sets of weight 7..9
      {b, 7, {{1, -2}, {3}}},   // both hold below 7; its own clause is not handed back
      {a, 12, {{-4}}},
      {a, 13, {}},              // nothing was learnt under a target this high
  };
  for (const Row& row : rows) {
    std::size_t seen = 0;
    std::vector<std::vector<int>> out;
    take_shared(exchange, seen, row.receiver, row.target, out);
    EXPECT_EQ(out, row.expected) << row.receiver << " " << row.target;
    EXPECT_EQ(seen, 3u);
  }
}

TEST(CubePhase, ForcedAtOnceFindsTheLeastKeepingCostOnEveryThreadCount) {
  std::size_t phases = 0, spare_phases = 0;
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
    // Every refutation, split rule and sharing in turn.
    settings.parts.cube_cores = seed % 2 == 0;
    settings.core_split = seed % 4 < 2;
    settings.share_longest = seed % 3 == 1 ? 0 : 8;
    settings.extra_sides_smallest = 0;
    // On 4 threads the component's further sides are lower sides, and
    // every other such seed leaves the phase to the cube worker that its
    // first upper side carries, as on 1 and 2 threads: no stall comes in
    // time for the further lower sides to turn.
    const bool spare_only = seed % 6 == 2;
    settings.cube_after = spare_only ? 1000 : 0;
    settings.cube_budget = TINY_BUDGET;
    // The lower side's first step does next to nothing: the phase starts at once.
    settings.first_slice = std::chrono::microseconds(1);
    RunList runs = solve_components(components, control, settings, [](const RunList&) {});
    for (const auto& run : runs) {
      phases += run->cubes.started.load();
      if (spare_only) spare_phases += run->cubes.started.load();
    }
    expect_least_keeping_answer(g, runs, kept, keep_weight, expected);
  }
  EXPECT_GT(phases, 0u) << "no component went into its cube phase";
  EXPECT_GT(spare_phases, 0u) << "no component went into its cube phase for threads to spare";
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
