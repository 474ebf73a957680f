// The shared state of one component while its engines run: the clauses,
// both bounds and the best deletion set. The lower and upper sides run as
// separate tasks, possibly on separate threads, and meet only here.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "solve/model/answer.hpp"
#include "solve/model/clauses.hpp"
#include "solve/model/compact_model.hpp"
#include "solve/model/reduce.hpp"
#include "solve/model/repair.hpp"
#include "solve/model/stop_poll.hpp"
#include "solve/settings/engine_settings.hpp"
#include "solve/state/cube_search.hpp"
#include "solve/state/run_control.hpp"

struct ComponentRun {
  const Component* component = nullptr;  // the component solved
  RunControl* control = nullptr;         // the run's clock, stop cause and shedding
  const EngineSettings* settings = nullptr;  // the run's settings: parts turned on, seed
  std::size_t clause_limit = 0;          // most induced-path clauses added up front
  std::size_t solver_budget = 0;         // bytes the lower sides' solvers may take together, 0 for any
  std::size_t clause_room = 0;           // clauses the store may grow to with many far pairs per model, 0 for any
  std::atomic<std::size_t> solver_taken{0};  // bytes the lower sides' solvers took so far (estimated)
  ClauseStore clauses;                   // clauses known for the component
  std::mutex clauses_lock;               // held while the up-front clauses are made
  bool clauses_made = false;             // they are made (under clauses_lock)
  ModelChoice model;                     // how they were made (under clauses_lock)
  std::optional<ModelForm> wanted_form;  // when set, the form to make in place of choose_model's
  std::atomic<std::int64_t> lower{0};    // proven lower bound on the optimum weight, <= upper
  std::atomic<std::int64_t> upper{std::numeric_limits<std::int64_t>::max()};  // weight of best, or max
  std::mutex best_lock;                  // guards best and closed_by
  std::vector<char> best;                // the lightest valid deletion set found, empty before one
  std::atomic<bool> closed{false};       // lower == upper: the component is solved
  ClosedBy closed_by = ClosedBy::open;   // the engine that closed it
  SteadyClock::time_point lower_moved = SteadyClock::now();  // last raise of the lower bound (under best_lock)
  CubeSearch cubes;                      // the cube phase, once the lower side stalls
  std::atomic<int> cube_fit{0};          // the cube workers' totalizer fits: 1, does not: -1, not known yet: 0
};

// Makes the up-front clauses of the component, once, whichever engine
// comes first: every clause in the form that choose_model picks, else the
// far pairs of the whole component to start the lazy search with.
void make_clauses(ComponentRun& run);

// What the clauses of `count` cost in the store and in the solvers of both
// sides, in all: each clause's bookkeeping and its literals.
std::size_t model_bytes(const FormCount& count);

// The form of every clause up front that `counts` allows within a limit
// of `limit` path clauses: the paths when they fit, else the compact form
// when it takes at most the memory of `limit` paths of four literals;
// lazy when neither fits or the counts are not whole.
ModelForm choose_model(const ModelCounts& counts, std::size_t limit);

// The model chosen so far, for the report.
ModelChoice model_choice(ComponentRun& run);

// Far pairs to take from each vertex of a model being checked: many until
// the store holds `clause_room` clauses.
std::size_t model_pairs_per_source(ComponentRun& run);

// Takes `deleted` (valid, of weight `weight`) as the best set when it is lighter.
void offer_solution(ComponentRun& run, const std::vector<char>& deleted, std::int64_t weight, ClosedBy by);

// Offers the deletion set of a model once it is made valid (repaired when
// `valid` is false; skipped when already as heavy as the best) and minimal.
void offer_model(ComponentRun& run, std::vector<char> deleted, bool valid, BallScratch& scratch,
                 RepairMarks& marks, std::mt19937_64& rng, ClosedBy by);

// Raises the lower bound to `lower` when that is higher, but never past the
// upper bound: lower <= upper holds at every moment.
void raise_lower(ComponentRun& run, std::int64_t lower, ClosedBy by);

// True when the lower bound has not moved for `after` and the bounds
// still differ: the lower side has stalled.
bool lower_stalled(ComponentRun& run, SteadyClock::duration after);

// True when an engine of the component should stop working: the component
// is closed or the run must stop.
bool should_stop(const ComponentRun& run);

// should_stop(run) as a stop test for the engines' long loops.
StopTest stop_test_of(const ComponentRun& run);

// A copy of the best deletion set.
std::vector<char> best_solution(ComponentRun& run);
