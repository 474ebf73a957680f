// The totalizer on a real solver: assuming !output(j) must admit exactly
// the input assignments whose weighted sum is below j, for every j up to
// the bound, whether the outputs were built at once or raised later.
#include <gtest/gtest.h>

#include <cadical.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "solve/engines/totalizer.hpp"

namespace {

struct TotalizerCase {
  const char* name;
  std::vector<std::int64_t> weights;  // one input literal each
  bool negated;                       // inputs are negative literals
  std::int64_t first_bound;           // the bound of build_totalizer
  std::int64_t final_bound;           // raised by extend_totalizer when larger
};

const TotalizerCase kCases[] = {
    {"one_input", {1}, false, 1, 1},
    {"unit_weights", {1, 1, 1, 1, 1}, false, 5, 5},
    {"unit_weights_low_bound", {1, 1, 1, 1, 1}, false, 2, 2},
    {"weights", {2, 1, 3, 1}, false, 7, 7},
    {"weights_low_bound", {2, 1, 3, 1}, false, 3, 3},
    {"weight_above_bound", {5, 1, 2}, false, 2, 2},
    {"negative_literals", {1, 2, 1, 2}, true, 6, 6},
    {"bound_past_the_total", {1, 2}, false, 10, 10},
    {"extended_by_one", {1, 1, 1, 1}, false, 1, 2},
    {"extended_from_low_to_full", {2, 1, 3, 1, 2}, false, 2, 9},
    {"extended_weighted_negative", {3, 1, 2}, true, 1, 4},
    {"extended_unit_from_one_to_all", {1, 1, 1, 1, 1, 1}, false, 1, 6},
};

class TotalizerOutputs : public testing::TestWithParam<TotalizerCase> {};

TEST_P(TotalizerOutputs, AtMostJMinusOneAdmitsExactlyTheLighterAssignments) {
  const TotalizerCase& c = GetParam();
  const int n = static_cast<int>(c.weights.size());
  CaDiCaL::Solver solver;
  VariablePool vars;
  vars.next = n + 1;
  std::vector<std::pair<int, std::int64_t>> inputs;
  std::int64_t total = 0;
  for (int i = 0; i < n; ++i) {
    inputs.emplace_back(c.negated ? -(i + 1) : i + 1, c.weights[i]);
    total += c.weights[i];
  }
  Totalizer t = build_totalizer(solver, vars, inputs, c.first_bound);
  EXPECT_EQ(totalizer_size(t), total);
  EXPECT_EQ(t.bound, std::min(c.first_bound, total));
  std::vector<int> before;
  for (std::int64_t j = 1; j <= t.bound; ++j) before.push_back(totalizer_output(t, j));

  extend_totalizer(solver, vars, t, c.final_bound);
  const std::int64_t bound = std::min(c.final_bound, total);
  ASSERT_EQ(t.bound, bound);
  // Outputs handed out before the bound was raised keep their meaning.
  for (std::int64_t j = 1; j <= static_cast<std::int64_t>(before.size()); ++j)
    EXPECT_EQ(totalizer_output(t, j), before[j - 1]) << "output " << j << " changed";

  for (std::int64_t j = 1; j <= bound; ++j) {
    for (std::uint32_t mask = 0; mask < (1u << n); ++mask) {
      std::int64_t sum = 0;
      for (int i = 0; i < n; ++i) {
        // Input i is true when bit i is set.
        bool on = (mask >> i) & 1u;
        if (on) sum += c.weights[i];
        int var = i + 1;
        solver.assume((on != c.negated) ? var : -var);
      }
      solver.assume(-totalizer_output(t, j));
      int result = solver.solve();
      EXPECT_EQ(result, sum < j ? 10 : 20) << "j " << j << ", inputs " << mask << ", sum " << sum;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, TotalizerOutputs, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A build told to stop ends with a bound below the one asked; one never
// told builds it all. Stopping depends on the clauses added, not on time.
TEST(Totalizer, StoppedBuildEndsBelowTheBound) {
  std::vector<std::pair<int, std::int64_t>> inputs;
  for (int i = 1; i <= 2000; ++i) inputs.emplace_back(i, 1);
  const std::int64_t bound = 300;
  for (int k : {0, 1, 3, 1'000'000}) {
    int looks = 0;
    StopTest stop = [k, &looks] { return ++looks > k; };
    CaDiCaL::Solver solver;
    VariablePool vars;
    vars.next = 2001;
    Totalizer t = build_totalizer(solver, vars, inputs, bound, stop);
    if (looks > k) {
      EXPECT_LT(t.bound, bound) << "after " << k << " looks";
    } else {
      EXPECT_EQ(t.bound, bound) << "after " << k << " looks";
    }
  }
}

}  // namespace
