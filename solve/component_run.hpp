// The shared state of one component while its engines run: the clauses,
// both bounds and the best deletion set. The lower and upper sides run as
// separate tasks, possibly on separate threads, and meet only here.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "clauses.hpp"
#include "clock.hpp"
#include "reduce.hpp"
#include "repair.hpp"
#include "stop_poll.hpp"

// The parts of the engine that may be turned off, to measure what each
// one contributes. Every part is on by default; none is needed for a
// correct answer, only for a fast one.
struct EngineParts {
  bool twins = true;           // merge twins into weighted vertices
  bool seed = true;            // seed the lower side with disjoint far paths
  bool disjoint_cores = true;  // keep the literals of a core out until the next model
  bool trim = true;            // shrink each core by solving again under it
  bool minimize = true;        // drop core literals one by one
  bool harden = true;          // fix soft literals that only a heavier set could falsify
  bool phases = true;          // start the lower side's solver from the best set
  bool local_search = true;    // walk from the best set on the upper side
  bool linear_search = true;   // "at most best - 1" on the upper side's own solver
  bool lower_side = true;      // run the core-guided lower side at all
};

// Which engine settled a component.
enum class ClosedBy { open, lower_side, upper_side };

struct ComponentRun {
  const Component* component = nullptr;  // the component solved
  const RunClock* clock = nullptr;       // the run's deadline
  std::size_t clause_limit = 0;          // most induced-path clauses added up front
  std::size_t solver_budget = 0;         // bytes the lower sides' solvers may take together, 0 for any
  std::atomic<std::size_t> solver_taken{0};  // bytes the lower sides' solvers took so far (estimated)
  EngineParts parts;                     // the parts turned on
  std::uint64_t seed = 0;                // the run's seed, where its engines start their random choices
  ClauseStore clauses;                   // clauses known for the component
  std::mutex clauses_lock;               // held while the up-front clauses are made
  bool clauses_made = false;             // they are made (under clauses_lock)
  std::atomic<std::int64_t> lower{0};    // proven lower bound on the optimum weight, <= upper
  std::atomic<std::int64_t> upper{std::numeric_limits<std::int64_t>::max()};  // weight of best, or max
  std::mutex best_lock;                  // guards best and closed_by
  std::vector<char> best;                // the lightest valid deletion set found, empty before one
  std::atomic<bool> closed{false};       // lower == upper: the component is solved
  ClosedBy closed_by = ClosedBy::open;   // the engine that closed it
};

// Makes the up-front clauses of the component, once, whichever engine comes first.
void make_clauses(ComponentRun& run);

// Takes `deleted` (valid, of weight `weight`) as the best set when it is lighter.
void offer_solution(ComponentRun& run, const std::vector<char>& deleted, std::int64_t weight, ClosedBy by);

// Offers the deletion set of a model once it is made valid (repaired when
// `valid` is false; skipped when already as heavy as the best) and minimal.
void offer_model(ComponentRun& run, std::vector<char> deleted, bool valid, BallScratch& scratch,
                 RepairMarks& marks, std::mt19937_64& rng, ClosedBy by);

// Raises the lower bound to `lower` when that is higher, but never past the
// upper bound: lower <= upper holds at every moment.
void raise_lower(ComponentRun& run, std::int64_t lower, ClosedBy by);

// True when an engine of the component should stop working: the component
// is closed or the run is out of time.
bool should_stop(const ComponentRun& run);

// should_stop(run) as a stop test for the engines' long loops.
StopTest stop_test_of(const ComponentRun& run);

// A copy of the best deletion set.
std::vector<char> best_solution(ComponentRun& run);
