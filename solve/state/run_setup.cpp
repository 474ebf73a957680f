/*
 * Fills in a run's control and derives the limits of its components from the settings and the
 * machine. make_component_runs hands each component to set_up_run, which stores the clause limit
 * and the solver budget and computes the clause room from that budget.
 */
#include "solve/state/run_setup.hpp"

#include <algorithm>

#include "solve/state/memory.hpp"

void start_control(RunControl& control, const SolveRequest& request, const SolveSettings& settings,
                   const EngineSettings& engine) {
  // Must come before set_time_limit, which counts the deadline from it.
  control.start = request.start;
  set_time_limit(control, settings.time_limit);
  control.memory_limit = engine.memory_limit;
  control.outside_stop = request.stop_flag;
}

std::size_t clause_limit_within(const EngineSettings& settings) {
  if (settings.memory_limit == 0) return settings.clause_limit;
  // A memory limit of 1 GiB gives 1 GiB / 2 / 256 = 2097152 clauses at most.
  return std::min(settings.clause_limit, settings.memory_limit / UPFRONT_CLAUSE_SHARE / BYTES_PER_UPFRONT_CLAUSE);
}

std::size_t solver_budget(const EngineSettings& settings) {
  std::size_t budget = settings.solver_memory;
  auto within = [&budget](std::size_t cap) {
    // A cap of 0 is no bound, and a budget of 0 takes the first real cap: from 0, caps of 0, 8 and
    // 6 leave 6.
    if (cap != 0) budget = budget == 0 ? cap : std::min(budget, cap);
  };
  within(settings.memory_limit / UPFRONT_CLAUSE_SHARE);
  within(machine_bytes() / MACHINE_SOLVER_SHARE);
  within(address_space_bytes() / MACHINE_SOLVER_SHARE);
  return budget;
}

void set_up_run(ComponentRun& run, const Component& component, RunControl& control, const EngineSettings& settings) {
  run.component = &component;
  run.control = &control;
  run.settings = &settings;
  run.clause_limit = clause_limit_within(settings);
  run.solver_budget = solver_budget(settings);
  run.clause_room = run.solver_budget / (STORE_COPIES * BYTES_PER_UPFRONT_CLAUSE);
}

RunList make_component_runs(const std::vector<Component>& components, RunControl& control,
                            const EngineSettings& settings) {
  RunList runs;
  runs.reserve(components.size());
  for (const Component& c : components) {
    runs.push_back(std::make_unique<ComponentRun>());
    set_up_run(*runs.back(), c, control, settings);
  }
  return runs;
}
