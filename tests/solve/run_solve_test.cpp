// Two solves in one process, as two Python threads make them: each owns
// its clock, its stop cause and its memory shedding, so that each ends by
// its own cause with its own bounds, and two solves at once give the
// answers each gives alone. Football stays open for minutes, so a solve of
// it ends by its limit or its stop, never by closing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "graph/compact_graph.hpp"
#include "read/read_graph.hpp"
#include "solve/run/run_solve.hpp"

namespace {

// Time limit of the solve that is left to run out.
constexpr double RUN_OUT_SECONDS = 2.0;
// Slack below that limit by which it still counts as run out.
constexpr double CLOCK_SLACK = 0.1;

CompactGraph graph_of(const std::string& path) {
  GraphInput input;
  ReadFailure failure;
  EXPECT_TRUE(read_graph_file(path, GraphFormat::automatic, input, failure)) << path << ": " << failure.message;
  return std::move(input.graph);
}

CompactGraph football() { return graph_of(std::string(TWOCLUB_TEST_DATA) + "/football.txt"); }

SolveSettings two_threads(double time_limit) {
  SolveSettings settings;
  settings.threads = 2;
  settings.time_limit = time_limit;
  return settings;
}

struct Solve {
  CompactGraph graph;
  SolveRequest request;
  SolveSettings settings;
  SolveHooks hooks;
  SolveOutcome outcome;
};

// Runs the solves side by side, each on a thread of its own.
void run_side_by_side(std::vector<Solve*> solves) {
  std::vector<std::thread> threads;
  for (Solve* s : solves)
    threads.emplace_back([s] { s->outcome = run_solve(s->graph, s->request, s->settings, s->hooks); });
  for (std::thread& t : threads) t.join();
}

// The solve left alone to its limit: it ran it out, with honest bounds.
void expect_ran_out(const Solve& s) {
  EXPECT_EQ(s.outcome.answer.status, RunStatus::time_limit);
  EXPECT_GE(s.outcome.answer.seconds, RUN_OUT_SECONDS - CLOCK_SLACK);
  EXPECT_TRUE(s.outcome.valid);
  EXPECT_LE(s.outcome.answer.lower, s.outcome.answer.upper);
}

TEST(TwoSolves, AMemoryLimitStopsOnlyItsOwnSolve) {
  Solve limited{football(), {}, two_threads(RUN_OUT_SECONDS), {}, {}};
  limited.settings.memory_limit = 1;  // megabytes: past at once
  Solve free{football(), {}, two_threads(RUN_OUT_SECONDS), {}, {}};
  run_side_by_side({&limited, &free});
  EXPECT_EQ(limited.outcome.answer.status, RunStatus::memory_limit);
  EXPECT_TRUE(limited.outcome.valid);
  expect_ran_out(free);
}

TEST(TwoSolves, AProgressHookThatAsksToStopStopsOnlyItsOwnSolve) {
  Solve stopped{football(), {}, two_threads(RUN_OUT_SECONDS), {}, {}};
  stopped.hooks.progress = [](const BoundsSnapshot& bounds) { return bounds.seconds > 0.2; };
  Solve plain{football(), {}, two_threads(RUN_OUT_SECONDS), {}, {}};
  int calls = 0;
  plain.hooks.progress = [&calls](const BoundsSnapshot&) { return ++calls < 0; };
  run_side_by_side({&stopped, &plain});
  EXPECT_EQ(stopped.outcome.answer.status, RunStatus::interrupted);
  EXPECT_LT(stopped.outcome.answer.seconds, RUN_OUT_SECONDS - CLOCK_SLACK);
  expect_ran_out(plain);
  EXPECT_GT(calls, 0);
}

TEST(TwoSolves, AStopFlagStopsOnlyTheSolveItIsHandedTo) {
  std::atomic<bool> flag{false};
  Solve flagged{football(), {}, two_threads(RUN_OUT_SECONDS), {}, {}};
  flagged.request.stop_flag = &flag;
  Solve other{football(), {}, two_threads(RUN_OUT_SECONDS), {}, {}};
  std::thread raise([&flag] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    flag = true;
  });
  run_side_by_side({&flagged, &other});
  raise.join();
  EXPECT_EQ(flagged.outcome.answer.status, RunStatus::interrupted);
  EXPECT_TRUE(flagged.outcome.valid);
  expect_ran_out(other);
}

TEST(TwoSolves, SideBySideGiveTheOptimaTheyGiveAlone) {
  // The networks and their proven optima (bench/data/README.md).
  const std::vector<std::pair<std::string, std::int64_t>> networks = {
      {"karate", 6}, {"dolphins", 20}, {"lesmis", 12}, {"polbooks", 39}, {"adjnoun", 42}};
  std::vector<Solve> solves;
  solves.reserve(2 * networks.size());
  for (const auto& [name, optimum] : networks)
    for (int copy = 0; copy < 2; ++copy)
      solves.push_back({graph_of(std::string(TWOCLUB_EXAMPLES) + "/../bench/data/" + name + ".txt"), {},
                        two_threads(60), {}, {}});
  std::vector<Solve*> all;
  for (Solve& s : solves) all.push_back(&s);
  run_side_by_side(all);
  for (std::size_t i = 0; i < solves.size(); ++i) {
    SCOPED_TRACE(networks[i / 2].first);
    const Answer& answer = solves[i].outcome.answer;
    EXPECT_EQ(answer.status, RunStatus::optimal);
    EXPECT_EQ(answer.upper, networks[i / 2].second);
    EXPECT_EQ(answer.lower, networks[i / 2].second);
    EXPECT_TRUE(solves[i].outcome.valid);
  }
}

TEST(RunSolve, CostsAndKeptVerticesComeInRawAndAreJudgedByTheCall) {
  // The path a - b - c - d: keeping b and c forces a or d out, and a costs less;
  // kept all, it is no answer.
  struct Case {
    const char* name;
    std::vector<std::int64_t> costs;
    std::vector<char> kept;
    RunStatus status;
    std::int64_t upper;  // meaningful when a set was found
  };
  const std::vector<Case> cases = {
      {"plain", {}, {}, RunStatus::optimal, 1},
      {"costs", {5, 1, 1, 5}, {}, RunStatus::optimal, 1},
      {"kept_middle", {2, 1, 1, 3}, {0, 1, 1, 0}, RunStatus::optimal, 2},
      {"kept_ends", {}, {1, 0, 0, 1}, RunStatus::optimal, 1},
      {"kept_all", {}, {1, 1, 1, 1}, RunStatus::infeasible, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompactGraph g = make_compact_graph(4, {{0, 1}, {1, 2}, {2, 3}});
    SolveRequest request;
    request.costs = c.costs;
    request.kept = c.kept;
    const SolveOutcome outcome = run_solve(g, request, two_threads(10), {});
    EXPECT_EQ(outcome.answer.status, c.status);
    EXPECT_TRUE(outcome.valid);
    if (c.status == RunStatus::optimal) {
      EXPECT_EQ(outcome.answer.upper, c.upper);
    }
  }
}

TEST(RunSolve, CostsPastTheEnginesRangeAreRefusedBeforeAnyWork) {
  CompactGraph g = make_compact_graph(3, {{0, 1}, {1, 2}});
  SolveRequest request;
  request.costs = {INT64_MAX / 2, INT64_MAX / 2, 1};
  EXPECT_TRUE(run_solve(g, request, two_threads(10), {}).weight_too_large);
}

}  // namespace
