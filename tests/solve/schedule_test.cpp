// Both sides of the engine together on weighted components, as the run
// schedules them: with time enough every component closes at its weighted
// optimum; stopped at once, each still gets a valid set and honest bounds.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/model/reduce.hpp"
#include "solve/run/schedule.hpp"

namespace {

using namespace engine_fixtures;

struct EngineCase {
  const char* name;
  unsigned threads;
  std::size_t clause_limit;
  VertexId extra_sides_smallest;  // components this large get further sides when threads are spare
  bool upper_side_alone = false;  // no lower side: the linear search must close every component
};

const VertexId kNoExtraSides = EngineSettings{}.extra_sides_smallest;

const EngineCase kEngineCases[] = {
    {"one_thread", 1, EngineSettings{}.clause_limit, kNoExtraSides},
    {"three_threads", 3, EngineSettings{}.clause_limit, kNoExtraSides},
    {"lazy_clauses", 1, 0, kNoExtraSides},
    {"lazy_clauses_three_threads", 3, 0, kNoExtraSides},
    // Every component gets its further lower sides and walks.
    {"further_sides_four_threads", 4, EngineSettings{}.clause_limit, 0},
    {"further_sides_eight_threads", 8, EngineSettings{}.clause_limit, 0},
    {"further_sides_lazy_clauses", 8, 0, 0},
    // On one thread the upper side sits out turns once its set stops getting
    // lighter; alone in the queue it must still come back and close.
    {"upper_side_alone_one_thread", 1, EngineSettings{}.clause_limit, kNoExtraSides, true},
    {"upper_side_alone_two_threads", 2, EngineSettings{}.clause_limit, kNoExtraSides, true},
};

class SolveComponents : public testing::TestWithParam<EngineCase> {};

TEST_P(SolveComponents, ClosesEveryComponentAtItsWeightedOptimum) {
  const EngineCase& c = GetParam();
  std::vector<Component> components = weighted_components(0, 60);
  RunControl control;
  EngineSettings settings;
  settings.threads = c.threads;
  settings.clause_limit = c.clause_limit;
  settings.extra_sides_smallest = c.extra_sides_smallest;
  settings.parts.lower_side = !c.upper_side_alone;
  // Short turns, so that the walks of many components end soon.
  if (c.upper_side_alone) settings.longest_slice = std::chrono::milliseconds(6);
  int progress_calls = 0;
  RunList runs = solve_components(components, control, settings, [&](const RunList&) { ++progress_calls; });
  EXPECT_GT(progress_calls, 0);
  ASSERT_EQ(runs.size(), components.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const CompactGraph& g = components[i].graph;
    ComponentRun& run = *runs[i];
    SCOPED_TRACE("component " + std::to_string(i) + ":\n" + small(g).edge_list());
    const std::int64_t optimum = min_weight_deletion(g);
    EXPECT_TRUE(run.closed.load());
    EXPECT_NE(run.closed_by, ClosedBy::open);
    if (c.upper_side_alone) {
      EXPECT_EQ(run.closed_by, ClosedBy::upper_side);
    }
    EXPECT_EQ(run.upper.load(), optimum);
    EXPECT_EQ(run.lower.load(), optimum);
    std::vector<char> best = best_solution(run);
    ASSERT_EQ(best.size(), g.size());
    EXPECT_TRUE(valid_deletion(g, best)) << "best " << letters_of(best);
    EXPECT_EQ(total_weight(g, best), optimum);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, SolveComponents, testing::ValuesIn(kEngineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SolveComponents, StoppedAtOnceEachComponentStillGetsAValidSetAndHonestBounds) {
  std::vector<Component> components = weighted_components(100, 40);
  RunControl control;
  set_time_limit(control, 0);
  const EngineSettings settings;
  RunList runs = solve_components(components, control, settings, [](const RunList&) {});
  complete_solutions(runs);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const CompactGraph& g = components[i].graph;
    ComponentRun& run = *runs[i];
    SCOPED_TRACE("component " + std::to_string(i) + ":\n" + small(g).edge_list());
    const std::int64_t optimum = min_weight_deletion(g);
    std::vector<char> best = best_solution(run);
    ASSERT_EQ(best.size(), g.size());
    EXPECT_TRUE(valid_deletion(g, best));
    EXPECT_EQ(total_weight(g, best), run.upper.load());
    EXPECT_LE(run.lower.load(), optimum);
    EXPECT_GE(run.upper.load(), optimum);
  }
}

}  // namespace
