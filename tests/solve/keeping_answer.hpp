// The check of a whole solve against exhaustive search when some vertices
// are kept: the runs completed and their answer judged as a solve does,
// then held to the least keeping cost.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/model/keep.hpp"
#include "solve/run/schedule.hpp"

namespace engine_fixtures {

// `expected` is the least keeping cost of g, negative when no valid set
// keeps every vertex of `kept`; `keep_weight` what apply_costs_and_keep gave.
inline void expect_least_keeping_answer(const CompactGraph& g, RunList& runs, const std::vector<char>& kept,
                                        std::int64_t keep_weight, std::int64_t expected) {
  complete_solutions(runs);
  Answer answer = gather_answer(g.size(), runs);
  judge_kept(answer, keep_weight);
  if (expected < 0) {
    EXPECT_EQ(answer.status, RunStatus::infeasible);
    return;
  }
  ASSERT_TRUE(answer.found);
  EXPECT_EQ(answer.upper, expected);
  EXPECT_EQ(answer.lower, expected);
  for (VertexId v = 0; v < g.size(); ++v) EXPECT_FALSE(kept[v] && answer.deleted[v]) << v;
  EXPECT_TRUE(valid_deletion(g, answer.deleted));
}

}  // namespace engine_fixtures
