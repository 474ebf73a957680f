#include "solve/engines/upper_side.hpp"

#include <algorithm>
#include <optional>
#include <thread>

#include "solve/engines/sat_solver.hpp"
#include "solve/model/repair.hpp"

namespace {

// Local search moves between looks at the clock.
constexpr std::size_t MOVES_PER_LOOK = 16;
// The walk's seed, before the run's seed is added.
constexpr std::uint64_t WALK_SEED = 0x2c1ab;
// The step from which the linear search runs.
constexpr std::size_t LINEAR_SEARCH_FROM_STEP = 4;
// Components of at least this many vertices get the star set before the
// greedy one, whose rounds take seconds there, and their further walks
// start from the run's best set instead of a greedy set of their own:
// several greedy sets at once would cost their scratch each, for sets
// alike.
constexpr VertexId LARGE_COMPONENT = 1 << 16;
// How long a further walk waits for the run's first set.
constexpr auto FIRST_SET_WAIT = std::chrono::milliseconds(5);

// A further walk of a large component starts from the run's best set, once
// there is one; false while there is none.
bool start_from_best(ComponentRun& run, UpperSide& side) {
  std::vector<char> best = best_solution(run);
  if (best.empty()) {
    std::this_thread::sleep_for(FIRST_SET_WAIT);
    return false;
  }
  side.walk = start_local_search(run.component->graph, std::move(best), WALK_SEED + side.seed);
  side.started = true;
  return true;
}

// Stopped, the greedy set is still valid: it is offered all the same.
void start(ComponentRun& run, UpperSide& side, const StopTest& stop) {
  const CompactGraph& g = run.component->graph;
  if (g.size() >= LARGE_COMPONENT) {
    std::vector<char> stars = star_deletion_set(g);
    offer_solution(run, stars, total_weight(g, stars), ClosedBy::upper_side);
  }
  std::vector<char> greedy = greedy_deletion_set(g, side.seed, stop);
  offer_solution(run, greedy, total_weight(g, greedy), ClosedBy::upper_side);
  side.walk = start_local_search(g, std::move(greedy), WALK_SEED + side.seed);
  side.started = true;
}

// Builds the solver and its totalizer up to the current best weight, or
// notes that they do not fit; a solver whose build was stopped is dropped.
void build_solver(ComponentRun& run, UpperSide& side, const StopTest& stop) {
  const CompactGraph& g = run.component->graph;
  const std::vector<std::pair<int, std::int64_t>> inputs = vertex_weight_inputs(g);
  std::int64_t bound = run.upper.load();
  if (totalizer_cost(inputs, bound) > side.totalizer_limit) {
    side.no_solver = true;
    return;
  }
  make_clauses(run);
  if (stop()) return;
  side.solver = make_solver(run, side.slice_end, side.give_up, side.vars);
  side.total = build_totalizer(*side.solver, side.vars, inputs, bound, stop);
  if (side.total.bound < std::min(bound, totalizer_size(side.total))) {
    side.solver.reset();
    side.no_solver = true;
  }
}

// Takes the best set of the run into the walk when the walk has a heavier one.
void share_best(ComponentRun& run, UpperSide& side) {
  if (run.upper.load() < side.walk.best_weight)
    offer_to_local_search(run.component->graph, side.walk, best_solution(run));
}

// One solver call under "at most best - 1"; a model whose check was
// stopped is dropped.
void linear_search_call(ComponentRun& run, UpperSide& side, const StopTest& stop) {
  const CompactGraph& g = run.component->graph;
  if (!add_new_clauses(run.clauses, side.clauses_taken, *side.solver, stop)) return;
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
  std::optional<std::size_t> found =
      add_model_clauses(g, deleted, side.walk.scratch, model_pairs_per_source(run), run.clauses, stop);
  if (!found) return;
  offer_model(run, std::move(deleted), *found == 0, side.walk.scratch, side.walk.marks, side.walk.rng,
              ClosedBy::upper_side);
}

}  // namespace

void upper_step(ComponentRun& run, UpperSide& side, SteadyClock::time_point slice_end) {
  const CompactGraph& g = run.component->graph;
  const StopTest stop = stop_test_of(run);
  side.slice_end = slice_end;
  const bool large = g.size() >= LARGE_COMPONENT;
  if (!side.started && large && side.walk_only && !start_from_best(run, side)) return;
  if (!side.started) start(run, side, stop);
  share_best(run, side);
  if (!run.settings->parts.linear_search || side.walk_only) side.no_solver = true;
  ++side.steps;
  if (!side.solver && !side.no_solver && side.steps >= LINEAR_SEARCH_FROM_STEP) build_solver(run, side, stop);
  // Without the solver the walk has the whole slice, with it the first half.
  SteadyClock::time_point now = SteadyClock::now();
  SteadyClock::time_point walk_end = side.solver ? now + (slice_end - now) / 2 : slice_end;
  while (run.settings->parts.local_search && !should_stop(run) && SteadyClock::now() < walk_end)
    if (local_search_moves(g, side.walk, MOVES_PER_LOOK, stop))
      offer_solution(run, side.walk.best, side.walk.best_weight, ClosedBy::upper_side);
  if (side.solver && !should_stop(run)) linear_search_call(run, side, stop);
}
