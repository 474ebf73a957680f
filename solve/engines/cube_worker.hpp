// A cube worker: one SAT solver over a component's clauses and a
// totalizer over its vertex weights, with "weight below the target" fixed
// in it (the target is the best weight; it only falls, and the solver
// follows it), asked one cube at a time "is there a valid set lighter than
// the target in here?" under the cube's literals as assumptions. A
// refutation closes the cube (cube_search.hpp says why that is sound); a
// model is checked and repaired into a valid set, which is offered as the
// best, and the cube is asked again below it; a cube still open after its
// budget is split in two, and the worker goes on with one half, its solver
// and what it learnt intact. A model whose far pairs show is not valid:
// their clauses go to the store and the cube is asked again.
//
// With `cores`, the worker asks the way the lower side proves its bounds:
// every vertex is a soft literal !x_v of its weight, assumed beside the
// cube's literals, and each refutation's failed soft literals form a core
// that is relaxed as the lower side relaxes it. A core is implied by the
// cube literals that failed with it, so the bound it gives holds in every
// cube that fixes them: the worker keeps its cores from one cube to the
// next while the new cube fixes all the literals they rest on, and goes
// back to the cores that rest on none otherwise. The cube is refuted once
// its bound reaches the target; a model of every soft literal left is the
// lightest set of the cube. A core that rests on no cube literal holds
// everywhere: those raise the component's proven bound, for sets lighter
// than the target, which is all a bound must speak of (the best set is
// the optimum or heavier than one of them).
//
// Learnt clauses over vertex variables alone, of at most `share_longest`
// literals, go to the component's other workers through the cube search's
// exchange, each with the target it was learnt under, and the worker takes
// theirs that hold for it (cube_search.hpp gives the argument).
//
// The worker is also what another process runs on cubes it is handed:
// work_on_cube() answers one cube against a target and a deadline, with
// nothing of the schedule.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include <cadical.hpp>

#include "solve/engines/lower_side.hpp"
#include "solve/engines/totalizer.hpp"
#include "solve/model/far_paths.hpp"
#include "solve/model/repair.hpp"
#include "solve/state/component_run.hpp"

// How a worker chooses the vertex to split a cube on.
enum class SplitRule {
  order,  // the next vertex of the component's split order
  cores,  // the free vertex the cube's cores named most, then the split order
};

// The learnt clauses a worker's solver hands out, gathered as it learns them.
struct LearntClauses : CaDiCaL::Learner {
  int vertex_vars = 0;               // variables 1..vertex_vars are vertex variables
  std::size_t longest = 0;           // longest clause taken
  std::vector<int> clause;           // the clause being learnt
  bool vertices_only = true;         // it has no variable past the vertex ones so far
  std::vector<std::vector<int>> out; // clauses learnt over vertex variables alone
  bool learning(int size) override;
  void learn(int lit) override;
};

struct CubeWorker {
  LowerSide side;                           // the solver (with its stop hook and variables) and the cores in the cubes
  Totalizer total;                          // over the vertex weights, up to the best weight when built
  std::int64_t hardened = std::numeric_limits<std::int64_t>::max();  // the solver holds "weight below hardened"
  std::size_t totalizer_limit = 0;          // most totalizer clauses worth adding
  bool cores = true;                        // refute by core-guided search, not by one call below the target
  SplitRule split = SplitRule::cores;       // how its cubes are split
  std::size_t share_longest = 4;            // longest learnt clause shared through the cube search's exchange, 0: none
  std::optional<Cube> cube;                 // the cube in hand, if any
  double spent = 0;                         // solver seconds on the cube in hand
  Cube rests_on;                            // cube literals the cores so far rest on
  LowerSide everywhere;                     // softs and bound of the cores that rest on none (no solver)
  std::vector<std::size_t> named;           // per vertex: times a core in the cube in hand named it
  LearntClauses learnt;                     // what the solver learns, for the others
  std::size_t sender = 0;                   // the worker's number in the exchange
  std::size_t shared_taken = 0;             // clauses of the exchange already looked at
  std::mt19937_64 rng;                      // order of pruning models
  bool no_solver = false;                   // the totalizer does not fit: the worker has nothing to do
};

// Sets the worker's limit, refutation, split rule and sharing from the
// run's settings.
void configure_cube_worker(CubeWorker& worker, const EngineSettings& settings);

// How a cube ended for now.
enum class CubeResult {
  refuted,    // no valid set lighter than the target in it
  lighter,    // a valid set lighter than the target was found and offered; ask again below it
  open,       // the deadline came first
  no_solver,  // the worker cannot hold the component's totalizer
};

// Asks `cube` whether a valid set of weight below `target` (or below the
// run's best weight, when that is lower) lies in it, until `deadline`;
// offers every valid set it finds to `run`.
CubeResult work_on_cube(ComponentRun& run, CubeWorker& worker, const Cube& cube, std::int64_t target,
                        SteadyClock::time_point deadline);

// The split order of a component: vertex variables by how many of the
// store's clauses would delete them, most first, then by weight (lightest
// first), then by number.
std::vector<int> cube_split_order(ComponentRun& run);

// Starts the cube phase of `run` when it has not started: the whole space
// split on the first `depth` variables of the split order.
void begin_cube_phase(ComponentRun& run, std::size_t depth);

// The variable to split the worker's cube on by its rule, 0 for the next
// one of the split order.
int split_variable(const CubeWorker& worker);

// One step of a cube worker of `run` until `slice_end`: takes a cube when
// it has none, works on it, and refutes, splits after `budget` seconds on
// it (going on with one half), or keeps it for the next step. False when
// the worker has nothing left to do: no cube is open, or it cannot hold
// the solver.
bool cube_step(ComponentRun& run, CubeWorker& worker, SteadyClock::time_point slice_end, double budget);

// The worker's cube, if any, back to the open ones (the worker stops).
void release_cube(ComponentRun& run, CubeWorker& worker);
