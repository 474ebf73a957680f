/*
 * Tests the report's optional lower bound against a set size supplied by the caller, and returns
 * text for the first contradiction it meets.
 */
#include "tools/check/bound_claim.hpp"

#include <string_view>

namespace {

// The status of a run whose bounds met.
constexpr std::string_view kOptimal = "optimal";

}  // namespace

std::string bound_claim_failure(const Report& report, long long set_size, const std::string& report_source) {
  if (!report.lower_bound) return "";
  const long long bound = *report.lower_bound;
  const std::string where = report_source + ":" + std::to_string(report.lower_bound_line) + ": ";
  // Equality is tested first, so an optimal report with bound 5 and set size 4 gets this message,
  // not the one below.
  if (report.status == kOptimal && bound != set_size)
    return where + "the report says optimal but its lower bound " + std::to_string(bound) +
           " differs from the set size " + std::to_string(set_size);
  if (bound > set_size)
    return where + "the report's lower bound " + std::to_string(bound) + " is above the set size " +
           std::to_string(set_size);
  return "";
}
