/*
 * Turns kept vertices into weights before a solve and reads the outcome back afterwards. The value
 * apply_costs_and_keep returns is the threshold judge_kept compares with each component's bounds,
 * so the same value must reach both. kept_far_apart uses only the edges and the kept marks, never
 * the weights.
 */
#include "solve/model/keep.hpp"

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
  // Dividing avoids forming kept_count * keep_weight, which could overflow. With costs 3, 5, 2 and
  // the second vertex kept, free_weight is 5 and keep_weight 6, 11 in total.
  if (kept_count > 0 && keep_weight > (MOST_TOTAL_WEIGHT - free_weight) / kept_count) return -1;
  for (VertexId v = 0; v < g.size(); ++v) g.weight[v] = !kept.empty() && kept[v] ? keep_weight : costs[v];
  return keep_weight;
}

bool kept_far_apart(const CompactGraph& g, const std::vector<char>& kept) {
  if (kept.empty()) return false;
  // group[v] == c + 1 for the members of the c-th group of kept vertices
  // joined through kept ones; near[u] == a + 1 once u is counted as within
  // distance 2 of a.
  std::vector<VertexId> group(g.size(), 0), near(g.size(), 0), members;
  VertexId groups = 0;
  for (VertexId start = 0; start < g.size(); ++start) {
    if (!kept[start] || group[start] != 0) continue;
    const VertexId id = ++groups;
    members.assign(1, start);
    group[start] = id;
    // Indexed because push_back extends members during the scan and may move its storage.
    for (std::size_t i = 0; i < members.size(); ++i)
      for (VertexId u : g.neighbours(members[i]))
        if (kept[u] && group[u] == 0) group[u] = id, members.push_back(u);
    for (VertexId a : members) {
      std::size_t reached = 0;
      auto count = [&](VertexId u) {
        if (near[u] != a + 1) near[u] = a + 1, reached += group[u] == id;
      };
      count(a);
      for (VertexId x : g.neighbours(a)) {
        count(x);
        for (VertexId y : g.neighbours(x)) count(y);
      }
      // The steps through x and y may pass vertices not kept, so distances are those in g. If g is
      // a path of four kept vertices, an end reaches 3 of 4.
      if (reached < members.size()) return true;
    }
  }
  return false;
}

void judge_kept(Answer& answer, std::int64_t keep_weight) {
  // With nothing kept, a threshold of 0 would turn even a lower bound of 0 into infeasible.
  if (keep_weight == 0) return;
  bool infeasible = false, found = true;
  for (const ComponentAnswer& c : answer.components) {
    infeasible = infeasible || c.lower >= keep_weight;
    found = found && c.upper < keep_weight;
  }
  if (infeasible) answer.status = RunStatus::infeasible;
  if (infeasible || !found) {
    answer.found = false;
    answer.deleted.assign(answer.deleted.size(), 0);
  }
}
