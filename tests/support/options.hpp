// Settings for the tests that run the rules in an order of their own.
#pragma once

#include <algorithm>
#include <vector>

#include "search/core_options.hpp"

// The default options with a rule table of `ids`, then 0s.
inline CoreOptions with_rules(const std::vector<int>& ids) {
  CoreOptions options;
  std::fill(options.enabled_rules, options.enabled_rules + RULE_SLOTS, 0);
  std::copy(ids.begin(), ids.end(), options.enabled_rules);
  return options;
}
