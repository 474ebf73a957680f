// The setup of one run, in one place for every caller (the solve, the
// worker ranks of a distributed solve, the tests): its control from the
// request and the settings, and a run for each component with the limits
// derived from the settings and the machine. Every process of a solve
// that sets up through here holds the same limits by construction.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "solve/model/reduce.hpp"
#include "solve/settings/engine_settings.hpp"
#include "solve/settings/options.hpp"
#include "solve/state/component_run.hpp"
#include "solve/state/run_control.hpp"

// What is solved besides the graph, and where the run stands in time.
struct SolveRequest {
  std::vector<std::int64_t> costs;  // one per vertex, each >= 1; empty: the graph's weights are the costs
  std::vector<char> kept;           // nonzero for a vertex never to delete, one per vertex; empty when none is kept
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();  // the time limit counts from here
  const std::atomic<bool>* stop_flag = nullptr;  // once true the run stops (status interrupted); may be null
};

using RunList = std::vector<std::unique_ptr<ComponentRun>>;

// What one up-front clause costs: its copy in the store and in the SAT
// solvers of both sides (measured: about 220 bytes for a four-literal one).
constexpr std::size_t BYTES_PER_UPFRONT_CLAUSE = 256;
// The store's clauses within the solver budget: a copy in each of this
// many lower sides, with many far pairs taken from each model until then.
constexpr std::size_t STORE_COPIES = 2;
// Part of a memory limit that the up-front clauses may take, and the
// lower sides' solvers too; and part of the machine's memory that they may
// take when no setting says less.
constexpr std::size_t UPFRONT_CLAUSE_SHARE = 2;
constexpr std::size_t MACHINE_SOLVER_SHARE = 2;

// Starts `control` for `request`: its seconds count from the request's
// start, it ends at the settings' time limit, keeps under the engine's
// memory limit and stops when the request's stop flag is set.
void start_control(RunControl& control, const SolveRequest& request, const SolveSettings& settings,
                   const EngineSettings& engine);

// The clause limit, lowered so that the up-front clauses fit the memory limit.
std::size_t clause_limit_within(const EngineSettings& settings);

// What the lower sides' solvers of one component may take together: the
// setting, within a share of the memory limit and of the machine; 0 for any.
std::size_t solver_budget(const EngineSettings& settings);

// Sets `run` up on `component` under `control` and `settings`, with the
// clause limit, the solver budget and the clause room they allow.
void set_up_run(ComponentRun& run, const Component& component, RunControl& control, const EngineSettings& settings);

// A run set up so for each component, in order. The runs keep pointers to
// `components`, `control` and `settings`, which must outlive them.
RunList make_component_runs(const std::vector<Component>& components, RunControl& control,
                            const EngineSettings& settings);
