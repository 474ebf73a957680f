// The desk of a solve's cubes, as a process elsewhere uses it: cubes
// worked on a copy of the component by a worker of its own still close
// each component at its optimum; a set offered from outside is taken only
// when valid; a checkpoint restored into a new solve of the same input
// goes on to the same optimum, and one of another input is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/engines/cube_worker.hpp"
#include "solve/model/reduce.hpp"
#include "solve/run/checkpoint.hpp"
#include "solve/run/cube_desk.hpp"
#include "solve/run/schedule.hpp"
#include "solve/state/run_setup.hpp"

namespace {

using namespace engine_fixtures;

using DeskHook = std::function<void(CubeDesk&, DeskMoment)>;

// Settings that send every component into its cube phase at once: the
// lower side's first step does next to nothing, then it has stalled.
EngineSettings cubes_at_once(unsigned threads) {
  EngineSettings settings;
  settings.threads = threads;
  settings.cube_after = 0;
  settings.cube_budget = 0.0005;
  settings.first_slice = std::chrono::microseconds(1);
  return settings;
}

// The components of g solved with `hook` at the desk, as a solve calls it,
// and completed; the summed bounds, or -1 when some component is open.
struct Solved {
  std::int64_t lower = 0;
  std::int64_t upper = 0;
  bool closed = true;
};

Solved solve_with_desk(const CompactGraph& g, const EngineSettings& settings, const DeskHook& hook,
                       double time_limit = -1) {
  std::vector<Component> components = reduce_and_split(g);
  RunControl control;
  set_time_limit(control, time_limit);
  CubeDesk desk;
  RunList runs = solve_components(
      components, control, settings,
      [&](const RunList&) {
        if (desk.runs) hook(desk, DeskMoment::during);
      },
      nullptr,
      [&](RunList& made) {
        desk.runs = &made;
        hook(desk, DeskMoment::before);
      });
  desk.runs = &runs;
  hook(desk, DeskMoment::after);
  complete_solutions(runs);
  Solved solved;
  for (const auto& run : runs) {
    solved.lower += run->lower.load();
    solved.upper += run->upper.load();
    solved.closed = solved.closed && run->closed.load();
  }
  return solved;
}

// A worker elsewhere: its own run over a copy of each component, fed the
// targets the desk hands out.
struct Elsewhere {
  RunControl control;
  EngineSettings settings;
  std::vector<Component> components;
  std::vector<std::unique_ptr<ComponentRun>> runs;
  std::vector<std::unique_ptr<CubeWorker>> workers;
  std::size_t answered = 0;  // cubes given a verdict

  void copy(CubeDesk& desk) {
    for (const auto& run : *desk.runs) components.push_back(*run->component);
    for (Component& c : components) {
      auto run = std::make_unique<ComponentRun>();
      set_up_run(*run, c, control, settings);
      runs.push_back(std::move(run));
      workers.push_back(std::make_unique<CubeWorker>());
      workers.back()->totalizer_limit = 1'000'000;
    }
  }

  // One cube, if one is open, worked and answered through the desk.
  void answer_one(CubeDesk& desk) {
    std::optional<HandedCube> handed = desk_take(desk);
    if (!handed) return;
    ComponentRun& run = *runs[handed->component];
    run.upper = handed->target;
    const CubeResult result = work_on_cube(run, *workers[handed->component], handed->cube, handed->target,
                                           SteadyClock::now() + std::chrono::milliseconds(5));
    ++answered;
    if (result == CubeResult::refuted) {
      desk_refuted(desk, *handed);
    } else if (result == CubeResult::lighter) {
      std::vector<VertexId> deleted;
      const std::vector<char> best = best_solution(run);
      for (VertexId v = 0; v < best.size(); ++v)
        if (best[v]) deleted.push_back(v);
      EXPECT_TRUE(desk_offer(desk, handed->component, deleted));
      desk_give_back(desk, *handed);
    } else if (handed->splittable) {
      desk_split(desk, *handed);
    } else {
      desk_give_back(desk, *handed);
    }
  }
};

TEST(CubeDesk, CubesWorkedElsewhereCloseEachComponentAtItsOptimum) {
  std::size_t answered = 0;
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    CompactGraph g = compact(varied_graph(1000 + i, 10, 14));
    const std::int64_t optimum = min_weight_deletion(g);
    Elsewhere elsewhere;
    const Solved solved = solve_with_desk(g, cubes_at_once(1), [&](CubeDesk& desk, DeskMoment moment) {
      if (moment == DeskMoment::before) elsewhere.copy(desk);
      if (moment == DeskMoment::during)
        for (int k = 0; k < 20; ++k) elsewhere.answer_one(desk);
    });
    EXPECT_TRUE(solved.closed);
    EXPECT_EQ(solved.upper, optimum);
    EXPECT_EQ(solved.lower, optimum);
    answered += elsewhere.answered;
  }
  EXPECT_GT(answered, 0u) << "no cube was worked elsewhere";
}

TEST(CubeDesk, TakesOnlyValidSetsFromOutside) {
  // The path a - b - c - d - e: {c} is valid, {a} is not, 9 is no vertex.
  CompactGraph g = make_compact_graph(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
  std::vector<bool> taken;
  const Solved solved = solve_with_desk(g, cubes_at_once(1), [&](CubeDesk& desk, DeskMoment moment) {
    if (moment == DeskMoment::before)
      taken = {desk_offer(desk, 0, {0}), desk_offer(desk, 0, {9}), desk_offer(desk, 0, {2})};
  });
  EXPECT_EQ(taken, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(solved.upper, 1);
}

TEST(CubeDesk, ACheckpointRestoredGoesOnToTheSameOptimumAndOnlyForItsInput) {
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    CompactGraph g = compact(varied_graph(2000 + i, 11, 14));
    const std::int64_t optimum = min_weight_deletion(g);
    // A first solve stopped at once, its state kept.
    std::string checkpoint;
    solve_with_desk(
        g, cubes_at_once(2),
        [&](CubeDesk& desk, DeskMoment moment) {
          if (moment == DeskMoment::after) checkpoint = checkpoint_text(desk);
        },
        0.001);
    ASSERT_FALSE(checkpoint.empty());
    // The next one goes on from it.
    bool restored = false;
    std::string why;
    const Solved solved = solve_with_desk(g, cubes_at_once(2), [&](CubeDesk& desk, DeskMoment moment) {
      if (moment == DeskMoment::before) restored = restore_checkpoint(desk, checkpoint, why);
    });
    EXPECT_TRUE(restored) << why;
    EXPECT_TRUE(solved.closed);
    EXPECT_EQ(solved.upper, optimum);
    EXPECT_EQ(solved.lower, optimum);
    // The same graph with other costs is another input, when it needs deletions.
    if (optimum == 0) continue;
    CompactGraph other = g;
    for (std::int64_t& w : other.weight) w *= 2;
    bool other_restored = true;
    solve_with_desk(other, cubes_at_once(1), [&](CubeDesk& desk, DeskMoment moment) {
      if (moment == DeskMoment::before) other_restored = restore_checkpoint(desk, checkpoint, why);
    });
    EXPECT_FALSE(other_restored);
  }
}

}  // namespace
