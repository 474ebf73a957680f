// The rule pipeline: one pass of each rule in the order of the rule table,
// stopping as soon as the budget is used up.
#pragma once

#include <cstdint>

#include "graph/graph.hpp"

// Rule ids of the table.
enum RuleId : std::int32_t {
  RULE_NONE = 0,
  RULE_TWIN = 1,
  RULE_KPLUS_DISJOINT = 2,
  RULE_PERMANENT_CLUB = 3,
  RULE_SIMPLE_CHOICE = 4,
  RULE_TWO_CLUB_PURGE = 5,
};

// Number of slots of the rule table.
constexpr int RULE_SLOTS = 16;

// The rule table, walked in slot order; ids outside 1..5 do nothing.
extern std::int32_t enabled_rules[RULE_SLOTS];

// Runs each slot once while k > 0 (tested before every slot).
void graph_optimize(Graph& G, long long& k);
