/*
 * Discourages deleting kept vertices through weights alone: each costs more than all free vertices
 * together, and judge_kept later compares the bounds with that weight.
 */
#include "keep.hpp"

#include <cassert>

std::int64_t apply_costs_and_keep(CompactGraph& g, const std::vector<std::int64_t>& costs,
                                  const std::vector<char>& kept) {
  assert(costs.size() == g.size() && (kept.empty() || kept.size() == g.size()));
  std::int64_t free_weight = 0;
  std::int64_t kept_count = 0;
  for (VertexId v = 0; v < g.size(); ++v) {
    if (!kept.empty() && kept[v]) {
      ++kept_count;
    } else {
      free_weight += costs[v];
      if (free_weight > MOST_TOTAL_WEIGHT) return -1;
    }
  }
  const std::int64_t keep_weight = kept_count > 0 ? free_weight + 1 : 0;
  // Dividing avoids overflow in the product. Free costs 3 and 4 give keep_weight 8; two kept
  // vertices then need 7 + 16 to fit.
  if (kept_count > 0 && keep_weight > (MOST_TOTAL_WEIGHT - free_weight) / kept_count) return -1;
  for (VertexId v = 0; v < g.size(); ++v) g.weight[v] = !kept.empty() && kept[v] ? keep_weight : costs[v];
  return keep_weight;
}

void judge_kept(Answer& answer, std::int64_t keep_weight) {
  if (keep_weight == 0) return;
  bool infeasible = false, found = true;
  for (const ComponentAnswer& c : answer.components) {
    // Free vertices together weigh less than keep_weight, so this bound forces a kept one out.
    infeasible = infeasible || c.lower >= keep_weight;
    found = found && c.upper < keep_weight;
  }
  if (infeasible) answer.status = RunStatus::infeasible;
  if (infeasible || !found) {
    answer.found = false;
    answer.deleted.assign(answer.deleted.size(), 0);
  }
}
