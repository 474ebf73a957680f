/*
 * Expresses kept vertices through weights alone and reads the engine's answer back. costs_fit has
 * to pass before apply_costs_and_keep, which adds without overflow checks. The weight that returns
 * is the threshold kept_answer compares the bounds with.
 */
#include "kept_costs.hpp"

#include <limits>

namespace {

// Largest total weight handed to the engine: sums of bounds must not overflow.
constexpr std::int64_t MOST_TOTAL_WEIGHT = std::numeric_limits<std::int64_t>::max() / 4;

}  // namespace

bool costs_fit(const std::vector<std::int64_t>& costs, const std::vector<char>& kept) {
  std::int64_t free_total = 0;
  std::int64_t kept_count = 0;
  for (std::size_t v = 0; v < costs.size(); ++v) {
    if (kept[v]) {
      ++kept_count;
      continue;
    }
    if (costs[v] > MOST_TOTAL_WEIGHT - free_total) return false;
    free_total += costs[v];
  }
  // Dividing avoids overflow in free_total + kept_count * keep_weight: free costs 2 and 3 with two
  // kept vertices total 5 + 2 * 6 = 17.
  return kept_count == 0 || free_total + 1 <= (MOST_TOTAL_WEIGHT - free_total) / kept_count;
}

std::int64_t apply_costs_and_keep(CompactGraph& g, const std::vector<std::int64_t>& costs,
                                  const std::vector<char>& kept) {
  std::int64_t free_total = 0;
  bool any_kept = false;
  for (VertexId v = 0; v < g.size(); ++v) {
    g.weight[v] = costs[v];
    if (kept[v])
      any_kept = true;
    else
      free_total += costs[v];
  }
  if (!any_kept) return 0;
  // The + 1 keeps this above 0 even when every vertex is kept, as 0 stands for none kept.
  const std::int64_t keep_weight = free_total + 1;
  for (VertexId v = 0; v < g.size(); ++v)
    if (kept[v]) g.weight[v] = keep_weight;
  return keep_weight;
}

KeptAnswer kept_answer(const Answer& answer, std::int64_t keep_weight) {
  KeptAnswer result;
  result.status = status_text(answer.status);
  result.lower = answer.lower;
  if (keep_weight == 0) {
    result.upper = answer.upper;
    return result;
  }
  // Every set that keeps them all weighs less than one kept vertex.
  if (answer.lower >= keep_weight) {
    result.status = "infeasible";
    return result;
  }
  // With keep_weight 6, an upper of 7 means the set found deletes a kept vertex, so upper stays
  // empty.
  if (answer.upper < keep_weight) result.upper = answer.upper;
  return result;
}
