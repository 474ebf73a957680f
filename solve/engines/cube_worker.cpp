#include "solve/engines/cube_worker.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "solve/engines/sat_solver.hpp"
#include "solve/engines/seed_packing.hpp"

namespace {

// How long a worker waits when every cube left is in other workers' hands:
// their budgets may split them.
constexpr auto WAIT_FOR_SPLITS = std::chrono::milliseconds(10);
// Conflicts of the re-solve that trims a core in a cube.
constexpr int TRIM_CONFLICTS = 1000;

double seconds_between(SteadyClock::time_point from, SteadyClock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

bool has_literal(const Cube& cube, int literal) { return std::find(cube.begin(), cube.end(), literal) != cube.end(); }

// One soft literal !x_v per vertex, of its weight: the cores that rest on
// no cube literal, before the first of them.
void vertex_softs(const CompactGraph& g, LowerSide& side) {
  side.softs.clear();
  side.soft_of.clear();
  for (VertexId v = 0; v < g.size(); ++v) {
    side.soft_of[-vertex_var(v)] = side.softs.size();
    side.softs.push_back({-vertex_var(v), g.weight[v], -1, 0});
  }
  side.lower = 0;
}

// Starts the cores from disjoint far paths, as the lower side does: each
// is a core through its clause, which the store is given when it does not
// hold every clause.
void seed_cores(ComponentRun& run, CubeWorker& worker, const StopTest& stop) {
  if (!run.settings->parts.seed) return;
  const CompactGraph& g = run.component->graph;
  const std::vector<FarPath> seeds = disjoint_far_paths(g, stop, run.settings->seed + worker.sender + 1);
  if (!run.clauses.complete) add_far_path_clauses(g, seeds, run.clauses);
  if (!add_new_clauses(run.clauses, worker.side.clauses_taken, *worker.side.solver, stop)) return;
  for (const FarPath& p : seeds)
    relax_core(worker.side, {-vertex_var(p.v[0]), -vertex_var(p.v[1]), -vertex_var(p.v[2]), -vertex_var(p.v[3])});
}

// Fixes "weight below target" in the solver: only lighter sets are looked
// for from now on.
void harden_target(CubeWorker& worker, std::int64_t target) {
  if (target >= worker.hardened) return;
  worker.hardened = target;
  if (target > totalizer_size(worker.total)) return;
  worker.side.solver->add(-totalizer_output(worker.total, target));
  worker.side.solver->add(0);
}

// Builds the solver and the totalizer up to the target, or notes that they
// do not fit; a build that was stopped leaves no solver.
void build_worker(ComponentRun& run, CubeWorker& worker, std::int64_t target, const StopTest& stop) {
  const CompactGraph& g = run.component->graph;
  const std::vector<std::pair<int, std::int64_t>> inputs = vertex_weight_inputs(g);
  if (totalizer_cost(inputs, target) > worker.totalizer_limit) {
    worker.no_solver = true;
    return;
  }
  make_clauses(run);
  if (stop()) return;
  LowerSide& side = worker.side;
  worker.sender = join_exchange(run.cubes.learnt);
  side.scratch = BallScratch(g.size());
  side.marks = RepairMarks(g.size());
  side.clauses_taken = 0;
  worker.rng.seed(run.settings->seed);
  side.solver = make_solver(run, side.slice_end, side.give_up, side.vars);
  worker.total = build_totalizer(*side.solver, side.vars, inputs, target, stop);
  if (worker.total.bound < std::min(target, totalizer_size(worker.total))) {
    side.solver.reset();
    return;
  }
  worker.hardened = std::numeric_limits<std::int64_t>::max();
  harden_target(worker, target);
  side.sums.clear();
  side.sum_weight.clear();
  vertex_softs(g, side);
  if (worker.cores) seed_cores(run, worker, stop);
  worker.rests_on.clear();
  worker.named.assign(g.size(), 0);
  if (worker.share_longest > 0) {
    worker.learnt.vertex_vars = static_cast<int>(g.size());
    worker.learnt.longest = worker.share_longest;
    side.solver->connect_learner(&worker.learnt);
  }
}

// Points the solver's phases at the best set.
void best_phases(ComponentRun& run, CubeWorker& worker) {
  const std::vector<char> best = best_solution(run);
  for (VertexId v = 0; v < best.size(); ++v) worker.side.solver->phase(best[v] ? vertex_var(v) : -vertex_var(v));
}

// Feeds the solver the store's new clauses and the clauses the other
// workers shared that hold for it; false when stopped first.
bool feed(ComponentRun& run, CubeWorker& worker, const StopTest& stop) {
  LowerSide& side = worker.side;
  if (!add_new_clauses(run.clauses, side.clauses_taken, *side.solver, stop)) return false;
  if (worker.share_longest == 0) return true;
  std::vector<std::vector<int>> shared;
  take_shared(run.cubes.learnt, worker.shared_taken, worker.sender, worker.hardened, shared);
  for (const std::vector<int>& clause : shared) {
    for (int l : clause) side.solver->add(l);
    side.solver->add(0);
  }
  return true;
}

// Hands what the solver learnt to the exchange, under the target it holds.
void share_learnt(ComponentRun& run, CubeWorker& worker) {
  if (worker.share_longest == 0 || worker.learnt.out.empty()) return;
  std::vector<SharedClause> batch;
  batch.reserve(worker.learnt.out.size());
  for (std::vector<int>& clause : worker.learnt.out) batch.push_back({std::move(clause), worker.hardened, worker.sender});
  worker.learnt.out.clear();
  share_clauses(run.cubes.learnt, batch);
}

int solve_under(CubeWorker& worker, const std::vector<int>& lits, int conflicts = -1) {
  for (int l : lits) worker.side.solver->assume(l);
  worker.side.solver->limit("conflicts", conflicts);
  return worker.side.solver->solve();
}

// Rests the cores on `literals` too, keeping first the cores that rest on none.
void rest_on(CubeWorker& worker, const std::vector<int>& literals) {
  if (literals.empty()) return;
  if (worker.rests_on.empty()) {
    worker.everywhere.softs = worker.side.softs;
    worker.everywhere.soft_of = worker.side.soft_of;
    worker.everywhere.lower = worker.side.lower;
  }
  for (int l : literals)
    if (!has_literal(worker.rests_on, l)) worker.rests_on.push_back(l);
}

// Fits the cores to `cube`: those of the last cube when it fixes every
// literal they rest on, else those that rest on none; then a vertex the
// cube deletes costs its weight at once.
void cores_for(CubeWorker& worker, const Cube& cube) {
  LowerSide& side = worker.side;
  const bool kept = std::all_of(worker.rests_on.begin(), worker.rests_on.end(),
                                [&](int l) { return has_literal(cube, l); });
  if (!kept) {
    side.softs = worker.everywhere.softs;
    side.soft_of = worker.everywhere.soft_of;
    side.lower = worker.everywhere.lower;
    worker.rests_on.clear();
    std::fill(worker.named.begin(), worker.named.end(), 0);
  }
  for (int l : cube) {
    if (l < 0) continue;
    SoftLiteral& soft = side.softs[side.soft_of.at(-l)];
    if (soft.weight == 0) continue;
    rest_on(worker, {l});
    side.lower += soft.weight;
    soft.weight = 0;
  }
}

// The cube's literals and every soft literal still of weight.
std::vector<int> core_assumptions(const CubeWorker& worker, const Cube& cube) {
  std::vector<int> lits(cube.begin(), cube.end());
  for (const SoftLiteral& soft : worker.side.softs)
    if (soft.weight > 0) lits.push_back(soft.literal);
  return lits;
}

// The failed assumptions of the last refutation among `lits`, trimmed by
// one more call under them.
std::vector<int> failed_core(CubeWorker& worker, const std::vector<int>& lits) {
  std::vector<int> core;
  for (int l : lits)
    if (worker.side.solver->failed(l)) core.push_back(l);
  if (core.size() <= 2) return core;
  std::reverse(core.begin(), core.end());
  if (solve_under(worker, core, TRIM_CONFLICTS) != 20) return core;
  std::vector<int> smaller;
  for (int l : core)
    if (worker.side.solver->failed(l)) smaller.push_back(l);
  return smaller;
}

// The model of the solver checked: its far pairs' clauses go to the store,
// and a valid set is offered; the set and whether it was valid, nothing
// when the check was stopped.
std::optional<std::pair<std::vector<char>, bool>> checked_model(ComponentRun& run, CubeWorker& worker,
                                                                const StopTest& stop) {
  const CompactGraph& g = run.component->graph;
  std::vector<char> deleted = model_deletion_set(g, *worker.side.solver);
  std::optional<std::size_t> far =
      add_model_clauses(g, deleted, worker.side.scratch, model_pairs_per_source(run), run.clauses, stop);
  if (!far) return std::nullopt;
  return std::make_pair(std::move(deleted), *far == 0);
}

// One call below the target under the cube's literals.
CubeResult one_call(ComponentRun& run, CubeWorker& worker, const Cube& cube, std::int64_t target,
                    const StopTest& stop) {
  best_phases(run, worker);
  const int result = solve_under(worker, cube);
  share_learnt(run, worker);
  if (result == 20) return CubeResult::refuted;
  if (result != 10) return CubeResult::open;
  auto model = checked_model(run, worker, stop);
  if (!model) return CubeResult::open;
  // Valid, it weighs less than the target; repaired, it may still.
  offer_model(run, std::move(model->first), model->second, worker.side.scratch, worker.side.marks, worker.rng,
              ClosedBy::upper_side);
  return run.upper.load() < target ? CubeResult::lighter : CubeResult::open;
}

// One call of the core-guided search in the cube; nothing when it made a
// core and should go on.
std::optional<CubeResult> core_call(ComponentRun& run, CubeWorker& worker, const Cube& cube, std::int64_t target,
                                    const StopTest& stop) {
  LowerSide& side = worker.side;
  if (side.lower >= target) return CubeResult::refuted;
  const std::vector<int> lits = core_assumptions(worker, cube);
  best_phases(run, worker);
  const int result = solve_under(worker, lits);
  share_learnt(run, worker);
  if (result == 0) return CubeResult::open;
  if (result == 20) {
    const std::vector<int> core = failed_core(worker, lits);
    std::vector<int> fixed, softs;
    for (int l : core) (has_literal(cube, l) ? fixed : softs).push_back(l);
    if (softs.empty()) return CubeResult::refuted;
    for (int l : softs)
      if (l < 0 && -l <= static_cast<int>(worker.named.size())) ++worker.named[-l - 1];
    rest_on(worker, fixed);
    relax_core(side, softs, fixed.empty());
    if (worker.rests_on.empty()) raise_lower(run, side.lower, ClosedBy::cubes);
    return std::nullopt;
  }
  auto model = checked_model(run, worker, stop);
  if (!model) return CubeResult::open;
  if (!model->second) return std::nullopt;
  const std::int64_t weight = total_weight(run.component->graph, model->first);
  offer_solution(run, model->first, weight, ClosedBy::upper_side);
  // Every soft literal of weight holds: no set of the cube is lighter.
  if (weight <= side.lower) {
    if (worker.rests_on.empty()) raise_lower(run, weight, ClosedBy::cubes);
    return CubeResult::refuted;
  }
  return one_call(run, worker, cube, target, stop);
}

// Every assignment of the first `depth` variables of `order`.
std::vector<Cube> all_cubes(const std::vector<int>& order, std::size_t depth) {
  std::vector<Cube> cubes(1);
  for (std::size_t d = 0; d < depth && d < order.size(); ++d) {
    std::vector<Cube> next;
    for (const Cube& c : cubes)
      for (int literal : {order[d], -order[d]}) {
        next.push_back(c);
        next.back().push_back(literal);
      }
    cubes = std::move(next);
  }
  return cubes;
}

}  // namespace

bool LearntClauses::learning(int size) {
  clause.clear();
  vertices_only = true;
  return size > 0 && static_cast<std::size_t>(size) <= longest;
}

void LearntClauses::learn(int lit) {
  if (lit == 0) {
    if (vertices_only && !clause.empty()) out.push_back(clause);
    clause.clear();
    vertices_only = true;
    return;
  }
  if (std::abs(lit) > vertex_vars) vertices_only = false;
  clause.push_back(lit);
}

void configure_cube_worker(CubeWorker& worker, const EngineSettings& settings) {
  worker.totalizer_limit = settings.totalizer_limit;
  worker.cores = settings.parts.cube_cores;
  worker.split = settings.core_split ? SplitRule::cores : SplitRule::order;
  worker.share_longest = settings.share_longest;
}

CubeResult work_on_cube(ComponentRun& run, CubeWorker& worker, const Cube& cube, std::int64_t target,
                        SteadyClock::time_point deadline) {
  const StopTest stop = stop_test_of(run);
  worker.side.slice_end = deadline;
  // The best may have got lighter since the caller read it: a set no
  // lighter than the best is no news, and the totalizer is built no higher.
  target = std::min(target, run.upper.load());
  // The solver holds "below hardened": asked above it, it starts over.
  if (worker.side.solver && target > worker.hardened) worker.side.solver.reset();
  if (!worker.side.solver && !worker.no_solver) build_worker(run, worker, target, stop);
  if (worker.no_solver) return CubeResult::no_solver;
  if (!worker.side.solver) return CubeResult::open;
  harden_target(worker, target);
  if (worker.cores) cores_for(worker, cube);
  while (!should_stop(run) && SteadyClock::now() < deadline) {
    if (!feed(run, worker, stop)) return CubeResult::open;
    if (!worker.cores) {
      const CubeResult result = one_call(run, worker, cube, target, stop);
      if (result == CubeResult::open && run.upper.load() >= target && !should_stop(run) &&
          SteadyClock::now() < deadline)
        continue;
      return result;
    }
    if (std::optional<CubeResult> result = core_call(run, worker, cube, target, stop)) return *result;
  }
  return CubeResult::open;
}

std::vector<int> cube_split_order(ComponentRun& run) {
  const CompactGraph& g = run.component->graph;
  std::vector<std::size_t> hits(g.size(), 0);
  {
    std::lock_guard guard(run.clauses.lock);
    for (const std::vector<int>& clause : run.clauses.clauses)
      for (int l : clause)
        if (l > 0 && l <= static_cast<int>(g.size())) ++hits[l - 1];
  }
  std::vector<VertexId> vertices(g.size());
  for (VertexId v = 0; v < g.size(); ++v) vertices[v] = v;
  std::stable_sort(vertices.begin(), vertices.end(), [&](VertexId a, VertexId b) {
    if (hits[a] != hits[b]) return hits[a] > hits[b];
    return g.weight[a] < g.weight[b];
  });
  std::vector<int> order;
  order.reserve(vertices.size());
  for (VertexId v : vertices) order.push_back(vertex_var(v));
  return order;
}

void begin_cube_phase(ComponentRun& run, std::size_t depth) {
  if (run.cubes.started.load()) return;
  std::vector<int> order = cube_split_order(run);
  std::vector<Cube> cubes = all_cubes(order, depth);
  start_cubes(run.cubes, std::move(cubes), std::move(order));
}

int split_variable(const CubeWorker& worker) {
  if (worker.split != SplitRule::cores || !worker.cube) return 0;
  int best = 0;
  std::size_t most = 0;
  for (std::size_t v = 0; v < worker.named.size(); ++v) {
    const int var = static_cast<int>(v) + 1;
    if (worker.named[v] <= most || has_literal(*worker.cube, var) || has_literal(*worker.cube, -var)) continue;
    most = worker.named[v];
    best = var;
  }
  return best;
}

bool cube_step(ComponentRun& run, CubeWorker& worker, SteadyClock::time_point slice_end, double budget) {
  while (!should_stop(run) && SteadyClock::now() < slice_end) {
    if (!worker.cube) {
      worker.cube = take_cube(run.cubes);
      worker.spent = 0;
      std::fill(worker.named.begin(), worker.named.end(), 0);
      if (!worker.cube) {
        if (cube_figures(run.cubes).open == 0) return false;
        std::this_thread::sleep_for(std::min<SteadyClock::duration>(WAIT_FOR_SPLITS, slice_end - SteadyClock::now()));
        return true;
      }
    }
    // A cube that fixes every variable cannot be split: it has the slice.
    const bool splittable = worker.cube->size() < run.cubes.split_order.size();
    const SteadyClock::time_point begun = SteadyClock::now();
    const SteadyClock::time_point deadline =
        splittable ? std::min(slice_end, begun + std::chrono::duration_cast<SteadyClock::duration>(
                                                     std::chrono::duration<double>(std::max(0.0, budget - worker.spent))))
                   : slice_end;
    const CubeResult result = work_on_cube(run, worker, *worker.cube, run.upper.load(), deadline);
    worker.spent += seconds_between(begun, SteadyClock::now());
    switch (result) {
      case CubeResult::refuted:
        if (refute_cube(run.cubes, *worker.cube)) raise_lower(run, run.upper.load(), ClosedBy::cubes);
        worker.cube.reset();
        break;
      case CubeResult::lighter:
        break;
      case CubeResult::open:
        if (splittable && worker.spent >= budget && !should_stop(run)) {
          // The worker goes on with the half its best set lies in, with its
          // solver and cores as they are; the other half waits its turn.
          int var = split_variable(worker);
          if (var == 0) var = next_split_variable(run.cubes, *worker.cube);
          const std::vector<char> best = best_solution(run);
          const bool deleted = var > 0 && static_cast<std::size_t>(var) <= best.size() && best[var - 1];
          const Cube parent = *worker.cube;
          worker.cube = split_cube(run.cubes, parent, var, deleted ? var : -var);
          worker.spent = 0;
        }
        break;
      case CubeResult::no_solver:
        release_cube(run, worker);
        return false;
    }
  }
  return true;
}

void release_cube(ComponentRun& run, CubeWorker& worker) {
  if (worker.cube) give_back_cube(run.cubes, *worker.cube);
  worker.cube.reset();
}
