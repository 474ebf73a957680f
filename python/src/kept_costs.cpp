#include "kept_costs.hpp"

#include <limits>

namespace {

// Largest total weight handed to the engine: sums of bounds must not overflow.
constexpr std::int64_t MOST_TOTAL_WEIGHT = std::numeric_limits<std::int64_t>::max() / 4;

}  // namespace

std::optional<KeptWeights> kept_weights(const std::vector<std::int64_t>& costs, const std::vector<char>& kept) {
  KeptWeights result;
  std::int64_t free_total = 0;
  std::int64_t kept_count = 0;
  for (std::size_t v = 0; v < costs.size(); ++v) {
    if (kept[v]) {
      ++kept_count;
      continue;
    }
    if (costs[v] > MOST_TOTAL_WEIGHT - free_total) return std::nullopt;
    free_total += costs[v];
  }
  result.kept_weight = free_total + 1;
  result.any_kept = kept_count > 0;
  if (kept_count > 0 && result.kept_weight > (MOST_TOTAL_WEIGHT - free_total) / kept_count) return std::nullopt;
  result.weights = costs;
  for (std::size_t v = 0; v < costs.size(); ++v)
    if (kept[v]) result.weights[v] = result.kept_weight;
  return result;
}

KeptAnswer kept_answer(const Answer& answer, const KeptWeights& weights) {
  KeptAnswer result;
  result.status = status_text(answer.status);
  result.lower = answer.lower;
  if (!weights.any_kept) {
    result.upper = answer.upper;
    return result;
  }
  // Every set that keeps them all weighs less than one kept vertex.
  if (answer.lower >= weights.kept_weight) {
    result.status = "infeasible";
    return result;
  }
  if (answer.upper < weights.kept_weight) result.upper = answer.upper;
  return result;
}
