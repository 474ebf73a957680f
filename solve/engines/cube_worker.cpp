#include "solve/engines/cube_worker.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "solve/engines/sat_solver.hpp"

namespace {

// How long a worker waits when every cube left is in other workers' hands:
// their budgets may split them.
constexpr auto WAIT_FOR_SPLITS = std::chrono::milliseconds(10);

double seconds_between(SteadyClock::time_point from, SteadyClock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Builds the solver and the totalizer up to the best weight, or notes that
// they do not fit; a build that was stopped leaves no solver.
void build_worker(ComponentRun& run, CubeWorker& worker, const StopTest& stop) {
  const CompactGraph& g = run.component->graph;
  const std::vector<std::pair<int, std::int64_t>> inputs = vertex_weight_inputs(g);
  const std::int64_t bound = run.upper.load();
  if (totalizer_cost(inputs, bound) > worker.totalizer_limit) {
    worker.no_solver = true;
    return;
  }
  make_clauses(run);
  if (stop()) return;
  worker.scratch = BallScratch(g.size());
  worker.marks = RepairMarks(g.size());
  worker.rng.seed(run.settings->seed);
  worker.solver = make_solver(run, worker.slice_end, worker.give_up, worker.vars);
  worker.total = build_totalizer(*worker.solver, worker.vars, inputs, bound, stop);
  if (worker.total.bound < std::min(bound, totalizer_size(worker.total))) worker.solver.reset();
}

// Points the solver's phases at the best set.
void best_phases(ComponentRun& run, CubeWorker& worker) {
  const std::vector<char> best = best_solution(run);
  for (VertexId v = 0; v < best.size(); ++v) worker.solver->phase(best[v] ? vertex_var(v) : -vertex_var(v));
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

CubeResult work_on_cube(ComponentRun& run, CubeWorker& worker, const Cube& cube, std::int64_t target,
                        SteadyClock::time_point deadline) {
  const CompactGraph& g = run.component->graph;
  const StopTest stop = stop_test_of(run);
  worker.slice_end = deadline;
  if (!worker.solver && !worker.no_solver) build_worker(run, worker, stop);
  if (worker.no_solver) return CubeResult::no_solver;
  if (!worker.solver) return CubeResult::open;
  while (!should_stop(run) && SteadyClock::now() < deadline) {
    if (!add_new_clauses(run.clauses, worker.clauses_taken, *worker.solver, stop)) return CubeResult::open;
    best_phases(run, worker);
    for (int literal : cube) worker.solver->assume(literal);
    if (target <= totalizer_size(worker.total)) worker.solver->assume(-totalizer_output(worker.total, target));
    const int result = worker.solver->solve();
    if (result == 20) return CubeResult::refuted;
    if (result != 10) return CubeResult::open;
    std::vector<char> deleted = model_deletion_set(g, *worker.solver);
    std::optional<std::size_t> far =
        add_model_clauses(g, deleted, worker.scratch, model_pairs_per_source(run), run.clauses, stop);
    if (!far) return CubeResult::open;
    // Valid, it weighs less than the target; repaired, it may still.
    offer_model(run, std::move(deleted), *far == 0, worker.scratch, worker.marks, worker.rng, ClosedBy::upper_side);
    if (run.upper.load() < target) return CubeResult::lighter;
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

bool cube_step(ComponentRun& run, CubeWorker& worker, SteadyClock::time_point slice_end, double budget) {
  while (!should_stop(run) && SteadyClock::now() < slice_end) {
    if (!worker.cube) {
      worker.cube = take_cube(run.cubes);
      worker.spent = 0;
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
          split_cube(run.cubes, *worker.cube);
          worker.cube.reset();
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
