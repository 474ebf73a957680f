/*
 * Checks a deletion set against the input graph itself, spells run statuses and orders the
 * clusters left; the functions work from their arguments alone and share no state.
 */
#include "solve/model/answer.hpp"

#include <algorithm>

#include "solve/model/far_paths.hpp"
#include "solve/model/reduce.hpp"

bool answer_is_valid(const CompactGraph& input, const Answer& answer) {
  BallScratch scratch(input.size());
  // Never stopped: no answer is printed unchecked, so the test must be fast
  // instead (near-linear on hubs and cliques).
  return leaves_two_clubs(input, answer.deleted, scratch);
}

const char* status_text(RunStatus status) {
  switch (status) {
    case RunStatus::optimal:
      return "optimal";
    case RunStatus::time_limit:
      return "time limit";
    case RunStatus::interrupted:
      return "interrupted";
    case RunStatus::memory_limit:
      return "memory limit";
    case RunStatus::infeasible:
      return "infeasible";
  }
  return "";
}

std::vector<std::vector<VertexId>> ordered_clusters(const CompactGraph& input, const std::vector<char>& deleted) {
  std::vector<std::vector<VertexId>> clusters = connected_components(input, deleted);
  // Components arrive in order of their smallest vertex, and the stable sort keeps that order
  // among equal sizes: sizes 2, 5, 2 become 5, then the two 2s as they came.
  std::stable_sort(clusters.begin(), clusters.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return clusters;
}

