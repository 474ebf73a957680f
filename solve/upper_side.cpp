#include "upper_side.hpp"

#include "repair.hpp"
#include "sat_solver.hpp"

namespace {

// Local search moves between looks at the clock.
constexpr std::size_t MOVES_PER_LOOK = 16;
// The step from which the linear search runs.
constexpr std::size_t LINEAR_SEARCH_FROM_STEP = 4;

void start(ComponentRun& run, UpperSide& side) {
  const CompactGraph& g = run.component->graph;
  BallScratch scratch(g.size());
  std::mt19937_64 rng(g.size());
  std::vector<char> greedy = greedy_deletion_set(g, scratch, rng);
  offer_solution(run, greedy, total_weight(g, greedy), ClosedBy::upper_side);
  side.walk = start_local_search(g, std::move(greedy), 0x2c1ab);
  side.started = true;
}

// Builds the solver and its totalizer up to the current best weight, or
// notes that they do not fit.
void build_solver(ComponentRun& run, UpperSide& side) {
  const CompactGraph& g = run.component->graph;
  std::vector<std::pair<int, std::int64_t>> inputs;
  for (VertexId v = 0; v < g.size(); ++v) inputs.emplace_back(vertex_var(v), g.weight[v]);
  std::int64_t bound = run.upper.load();
  if (totalizer_cost(inputs, bound) > side.totalizer_limit) {
    side.no_solver = true;
    return;
  }
  make_clauses(run);
  side.solver = make_solver(run, side.slice_end, side.give_up, side.vars);
  side.total = build_totalizer(*side.solver, side.vars, inputs, bound);
}

// Takes the best set of the run into the walk when the walk has a heavier one.
void share_best(ComponentRun& run, UpperSide& side) {
  if (run.upper.load() < side.walk.best_weight)
    offer_to_local_search(run.component->graph, side.walk, best_solution(run));
}

// One solver call under "at most best - 1".
void linear_search_call(ComponentRun& run, UpperSide& side) {
  const CompactGraph& g = run.component->graph;
  add_new_clauses(run.clauses, side.clauses_taken, *side.solver);
  std::int64_t best = run.upper.load();
  std::vector<char> phases = best_solution(run);
  for (VertexId v = 0; v < g.size(); ++v) side.solver->phase(phases[v] ? vertex_var(v) : -vertex_var(v));
  if (best <= totalizer_size(side.total)) side.solver->assume(-totalizer_output(side.total, best));
  int result = side.solver->solve();
  if (result == 20) {
    raise_lower(run, best, ClosedBy::upper_side);
    return;
  }
  if (result != 10) return;
  std::vector<char> deleted = model_deletion_set(g, *side.solver);
  bool valid = add_model_clauses(g, deleted, side.walk.scratch, run.clauses) == 0;
  offer_model(run, std::move(deleted), valid, side.walk.scratch, side.walk.rng, ClosedBy::upper_side);
}

}  // namespace

void upper_step(ComponentRun& run, UpperSide& side, SteadyClock::time_point slice_end) {
  const CompactGraph& g = run.component->graph;
  side.slice_end = slice_end;
  if (!side.started) start(run, side);
  share_best(run, side);
  if (!run.parts.linear_search) side.no_solver = true;
  ++side.steps;
  if (!side.solver && !side.no_solver && side.steps >= LINEAR_SEARCH_FROM_STEP) build_solver(run, side);
  // Without the solver the walk has the whole slice, with it the first half.
  SteadyClock::time_point now = SteadyClock::now();
  SteadyClock::time_point walk_end = side.solver ? now + (slice_end - now) / 2 : slice_end;
  while (run.parts.local_search && !should_stop(run) && SteadyClock::now() < walk_end)
    if (local_search_moves(g, side.walk, MOVES_PER_LOOK))
      offer_solution(run, side.walk.best, side.walk.best_weight, ClosedBy::upper_side);
  if (side.solver && !should_stop(run)) linear_search_call(run, side);
}
