// How many cube workers get tasks of their own when a component's cube
// phase begins: the spare threads at most, on every thread count, so that
// no cube worker takes turns with a lower side; within the solver budget.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixtures.hpp"
#include "solve/engines/lower_side.hpp"
#include "solve/run/cube_phase.hpp"
#include "solve/state/run_setup.hpp"

namespace {

using namespace engine_fixtures;

TEST(CubeHelpers, NeverMoreThanTheSpareThreadsOnAnyThreadCount) {
  struct Row {
    unsigned threads;
    std::size_t busy;      // tasks already on the run's threads
    std::size_t expected;  // cube workers with tasks of their own
  };
  const Row rows[] = {
      {1, 2, 0},    // one thread for a lower and an upper side: nothing spare
      {2, 2, 0},
      {3, 3, 0},    // a further lower side on the third thread keeps it
      {3, 2, 1},
      {4, 4, 0},
      {8, 5, 3},
      {15, 15, 0},
      {15, 9, 6},
  };
  Component component;
  component.graph = letters("ab bc cd de ea");
  for (const Row& row : rows) {
    RunControl control;
    EngineSettings settings;
    settings.threads = row.threads;
    ComponentRun run;
    set_up_run(run, component, control, settings);
    run.solver_budget = 0;  // any
    EXPECT_EQ(cube_helpers(run, settings, row.busy), row.expected) << row.threads << " threads, " << row.busy << " busy";
    // A budget for two solvers of this component holds two workers at most.
    run.solver_budget = 2 * lower_side_bytes(component.graph.size(), run.clauses.clauses.size());
    EXPECT_EQ(cube_helpers(run, settings, row.busy), std::min<std::size_t>(row.expected, 2));
  }
}

}  // namespace
