// A fixture for tests that rewrite the global rule table: whatever a test
// writes into it is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "rules/optimize.hpp"

class RuleTableTest : public testing::Test {
 protected:
  void SetUp() override { std::copy(enabled_rules, enabled_rules + RULE_SLOTS, saved_); }
  void TearDown() override { std::copy(saved_, saved_ + RULE_SLOTS, enabled_rules); }

  // Fills the table with `ids`, then 0s.
  static void set_table(const std::vector<int>& ids) {
    std::fill(enabled_rules, enabled_rules + RULE_SLOTS, 0);
    std::copy(ids.begin(), ids.end(), enabled_rules);
  }

 private:
  std::int32_t saved_[RULE_SLOTS];
};
