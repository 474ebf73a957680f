// One graph of many small components, with costs and kept vertices, as
// collaboration networks have them: the components of at most 16 vertices
// are settled before any engine and the larger ones go to the engines, and
// the whole answer must cost what exhaustive searches of the components
// add up to, keep every kept vertex, and pass the checker.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/brute_force.hpp"
#include "support/files.hpp"
#include "support/run_solver.hpp"

namespace {

// Weight that stands for a kept vertex in the exhaustive search: more than
// all the costs together, so that a lightest set keeps it when it can.
constexpr std::int64_t kKeptWeight = 1'000'000'000;

TEST(ManyComponents, AnswerCostsTheSumOfTheComponentOptima) {
  std::mt19937 rng(2026);
  std::string graph, costs, keep;
  std::set<std::string> kept_names;
  std::int64_t expected = 0;
  for (int i = 0; i < 70; ++i) {
    // Sizes 4 to 16, and two components of 18 for the engines.
    const int n = i < 68 ? 4 + i % 13 : 18;
    const SmallGraph g = random_small_graph(5000u + static_cast<std::uint32_t>(i), n, i % 5);
    const std::string prefix = "c" + std::to_string(i) + "_";
    for (auto [u, v] : g.edges) graph += prefix + std::to_string(u) + " " + prefix + std::to_string(v) + "\n";
    std::vector<std::int64_t> weight(g.n);
    for (int v = 0; v < g.n; ++v) {
      weight[v] = 1 + static_cast<std::int64_t>(rng() % 9);
      costs += prefix + std::to_string(v) + " " + std::to_string(weight[v]) + "\n";
    }
    // One kept vertex in every other component: a single one is always
    // kept by some valid set (all but it and its neighbours).
    if (i % 2 == 1 && !g.edges.empty()) {
      const int v = g.edges[rng() % g.edges.size()].first;
      weight[v] = kKeptWeight;
      keep += prefix + std::to_string(v) + "\n";
      kept_names.insert(prefix + std::to_string(v));
    }
    expected += min_deletion_weight(g, weight);
  }
  ASSERT_LT(expected, kKeptWeight);
  TempFile graph_file(graph), costs_file(costs), keep_file(keep);
  const std::string files =
      "'" + graph_file.path + "' --costs '" + costs_file.path + "' --keep '" + keep_file.path + "'";
  RunResult run = run_shell(std::string("'") + TWOCLUB_SOLVE_BINARY + "' -q --threads 2 " + files);
  ASSERT_EQ(run.status, 0) << run.err;
  SolveReport report = parse_solve_report(run.out);
  EXPECT_EQ(report.status, "optimal");
  EXPECT_EQ(report.lower, expected);
  EXPECT_NE(run.out.find("# cost: " + std::to_string(expected) + "\n"), std::string::npos) << run.out;
  for (const std::string& name : report.names) EXPECT_EQ(kept_names.count(name), 0u) << name << " is kept";
#ifdef TWOCLUB_CHECK_BINARY
  TempFile answer(run.out);
  RunResult check = run_shell(std::string("'") + TWOCLUB_CHECK_BINARY + "' " + files.substr(0, files.find(" --costs")) +
                              " '" + answer.path + "'" + files.substr(files.find(" --costs")));
  EXPECT_EQ(check.status, 0) << check.err;
#endif
}

}  // namespace
