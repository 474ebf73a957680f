#include "component_run.hpp"

#include <algorithm>

#include "repair.hpp"

namespace {

// Closes the run when its bounds meet; best_lock is held.
void close_if_met(ComponentRun& run, ClosedBy by) {
  if (!run.closed && run.lower.load() >= run.upper.load()) {
    run.closed_by = by;
    run.closed = true;
  }
}

}  // namespace

void make_clauses(ComponentRun& run) {
  // A mutex rather than std::call_once: an exception (memory running out)
  // must pass through, which it cannot do through pthread_once here.
  std::lock_guard guard(run.clauses_lock);
  if (run.clauses_made) return;
  const CompactGraph& g = run.component->graph;
  if (!add_all_clauses(g, run.clause_limit, run.clauses)) {
    // Seed with one far pair from each vertex of the whole component.
    BallScratch scratch(g.size());
    std::vector<char> none(g.size(), 0);
    add_far_path_clauses(g, find_far_paths(g, none, kept_vertices(none), scratch, 2, 4 * g.size() + 16),
                         run.clauses);
  }
  run.clauses_made = true;
}

void offer_solution(ComponentRun& run, const std::vector<char>& deleted, std::int64_t weight, ClosedBy by) {
  std::lock_guard guard(run.best_lock);
  if (weight >= run.upper.load()) return;
  run.best = deleted;
  run.upper = weight;
  close_if_met(run, by);
}

void offer_model(ComponentRun& run, std::vector<char> deleted, bool valid, BallScratch& scratch,
                 std::mt19937_64& rng, ClosedBy by) {
  const CompactGraph& g = run.component->graph;
  if (!valid) {
    // Repair only adds weight: nothing to gain from a model already too heavy.
    if (total_weight(g, deleted) >= run.upper.load()) return;
    repair(g, deleted, kept_vertices(deleted), {}, scratch, rng);
  }
  prune(g, deleted, prune_order(g, deleted, rng), scratch);
  offer_solution(run, deleted, total_weight(g, deleted), by);
}

void raise_lower(ComponentRun& run, std::int64_t lower, ClosedBy by) {
  std::lock_guard guard(run.best_lock);
  // A bound proven only for sets lighter than the best may pass it; then
  // no lighter set exists and the best is optimal.
  lower = std::min(lower, run.upper.load());
  if (lower > run.lower.load()) run.lower = lower;
  close_if_met(run, by);
}

bool should_stop(const ComponentRun& run) { return run.closed.load() || time_is_up(*run.clock); }

std::vector<char> best_solution(ComponentRun& run) {
  std::lock_guard guard(run.best_lock);
  return run.best;
}
