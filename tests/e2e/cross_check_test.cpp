// The printed answers of both solvers on seeded random graphs of varied
// shape, held to an exhaustive search: twoclub, and twoclub-solve with one
// thread, with four, with the path clauses added only as models need
// them, and with parts of its engine turned off, must print a valid deletion set of the smallest size. Every row
// runs on the same graphs against the same optimum, so twoclub-solve's
// size equals twoclub's on each of them. Under a time limit too short to
// prove anything, twoclub-solve must still print a valid set and bounds
// that hold: lower bound <= optimum <= size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "checker.hpp"
#include "support/brute_force.hpp"
#include "support/run_solver.hpp"

namespace {

struct Shape {
  const char* name;
  int kind;
  int min_n;
  int max_n;
  int count;
};

const Shape kShapes[] = {
    {"sparse", 0, 5, 14, 80},      {"dense", 1, 5, 13, 60},
    {"disconnected", 2, 8, 14, 80}, {"twins", 3, 6, 14, 80},
    {"pendant_paths", 4, 6, 14, 80},
    // Components past the 16 vertices that the split settles itself reach the engines.
    {"sparse_past_settled", 0, 20, 26, 40},
};

struct Program {
  const char* name;
  const char* binary;
  const char* args;
  bool exact;  // must prove the optimum; otherwise only honest bounds
};

const Program kPrograms[] = {
    {"twoclub", TWOCLUB_BINARY, "", true},
    {"solve_one_thread", TWOCLUB_SOLVE_BINARY, "--quiet --threads 1", true},
    {"solve_four_threads", TWOCLUB_SOLVE_BINARY, "--quiet --threads 4", true},
    {"solve_lazy_clauses", TWOCLUB_SOLVE_BINARY, "--quiet --threads 1 --clause-limit 0", true},
    // Lazy clauses with no room for many far pairs per model (50 KB of solvers: 100 clauses).
    {"solve_few_far_pairs", TWOCLUB_SOLVE_BINARY, "--quiet --threads 2 --clause-limit 0 --solver-memory 0.05", true},
    // The cube phase at once on one thread, beside the first lower side.
    {"solve_cubes_one_thread", TWOCLUB_SOLVE_BINARY, "--quiet --threads 1 --cube-after 0", true},
    // Each side closing alone, and the core-guided search without its refinements.
    {"solve_lower_side_alone", TWOCLUB_SOLVE_BINARY, "--quiet --threads 1 --without local-search,linear-search", true},
    {"solve_upper_side_alone", TWOCLUB_SOLVE_BINARY, "--quiet --threads 1 --without lower-side", true},
    {"solve_plain_cores", TWOCLUB_SOLVE_BINARY,
     "--quiet --threads 2 --without twins,fixed,seed,disjoint-cores,trim,minimize,harden,phases", true},
    {"solve_time_limit_0", TWOCLUB_SOLVE_BINARY, "--quiet --time-limit 0", false},
    {"solve_time_limit_1ms", TWOCLUB_SOLVE_BINARY, "--quiet --time-limit 0.001 --threads 2", false},
};

bool is_solve(const Program& p) { return std::string(p.binary) == TWOCLUB_SOLVE_BINARY; }

// TWOCLUB_CROSS_CHECK_SCALE=N runs N times as many graphs (by hand).
int scale() {
  const char* value = std::getenv("TWOCLUB_CROSS_CHECK_SCALE");
  return value ? std::max(1, std::atoi(value)) : 1;
}

void check_one(const Program& program, const SmallGraph& g, const std::string& label) {
  RunResult run = run_binary(program.binary, g.edge_list(), program.args);
  const std::string context = label + "\n" + g.edge_list() + run.out;
  ASSERT_EQ(run.status, 0) << context << run.err;

  std::vector<bool> deleted(g.n, false);
  SolveReport report = parse_solve_report(run.out);
  for (const std::string& name : report.names) {
    ASSERT_EQ(name[0], 'v') << context;
    int id = std::stoi(name.substr(1));
    ASSERT_FALSE(deleted[id]) << name << " printed twice\n" << context;
    deleted[id] = true;
  }
  const int count = static_cast<int>(report.names.size());
  const int optimum = min_deletion_size(g);
  EXPECT_TRUE(is_two_club_cluster(g, deleted)) << context;
  EXPECT_EQ(report.size, count) << context;
  if (program.exact) {
    EXPECT_EQ(count, optimum) << context;
  }
  if (is_solve(program)) {
    if (program.exact) {
      EXPECT_EQ(report.status, "optimal") << context;
    }
    if (report.status == "optimal") {
      EXPECT_EQ(count, optimum) << context;
      EXPECT_EQ(report.lower, count) << context;
    } else {
      EXPECT_EQ(report.status, "time limit") << context;
    }
    EXPECT_GE(report.lower, 0) << context;
    EXPECT_LE(report.lower, optimum) << context;
    EXPECT_GE(count, optimum) << context;
  }
#ifdef TWOCLUB_CHECK_BINARY
  EXPECT_EQ(checker_status(g.edge_list(), run.out), 0) << context;
#endif
}

using CrossCase = std::tuple<Program, Shape>;

class CrossCheck : public testing::TestWithParam<CrossCase> {};

TEST_P(CrossCheck, RandomGraphs) {
  const auto& [program, shape] = GetParam();
  for (int i = 0; i < shape.count * scale(); ++i) {
    std::uint32_t seed = 1000u * static_cast<std::uint32_t>(shape.kind) + static_cast<std::uint32_t>(i);
    int n = shape.min_n + i % (shape.max_n - shape.min_n + 1);
    SmallGraph g = random_small_graph(seed, n, shape.kind);
    check_one(program, g, std::string(program.name) + " on " + shape.name + " seed " + std::to_string(seed));
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, CrossCheck,
                         testing::Combine(testing::ValuesIn(kPrograms), testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
