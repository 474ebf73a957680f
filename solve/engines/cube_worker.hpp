// A cube worker: one SAT solver over a component's clauses and a
// totalizer over its vertex weights (as the upper side's linear search
// has), asked one cube at a time "is there a valid set lighter than the
// best in here?" under the cube's literals as assumptions. A refutation
// closes the cube (cube_search.hpp says why that is sound); a model is
// checked and repaired into a valid set, which is offered as the best, and
// the cube is asked again below it; a cube still open after its budget is
// split in two. A model whose far pairs show is not valid: their clauses
// go to the store and the cube is asked again.
//
// The worker is also what another process runs on cubes it is handed:
// work_on_cube() answers one cube against a target and a deadline, with
// nothing of the schedule.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include <cadical.hpp>

#include "solve/engines/give_up.hpp"
#include "solve/engines/totalizer.hpp"
#include "solve/model/far_paths.hpp"
#include "solve/model/repair.hpp"
#include "solve/state/component_run.hpp"

struct CubeWorker {
  std::unique_ptr<CaDiCaL::Solver> solver;  // clauses and totalizer, kept across cubes with what it learnt
  std::unique_ptr<GiveUp> give_up;          // the solver's stop hook
  VariablePool vars;                        // fresh variables past the vertex variables
  Totalizer total;                          // over the vertex weights, up to the best weight when built
  std::size_t clauses_taken = 0;            // clauses of the store already in the solver
  std::size_t totalizer_limit = 0;          // most totalizer clauses worth adding
  std::optional<Cube> cube;                 // the cube in hand, if any
  double spent = 0;                         // solver seconds on the cube in hand
  SteadyClock::time_point slice_end;        // the current call gives up here
  BallScratch scratch;                      // breadth-first scratch for checking models
  RepairMarks marks;                        // repair's and prune's marks
  std::mt19937_64 rng;                      // order of pruning models
  bool no_solver = false;                   // the totalizer does not fit: the worker has nothing to do
};

// How a cube ended for now.
enum class CubeResult {
  refuted,    // no valid set lighter than the target in it
  lighter,    // a valid set lighter than the target was found and offered; ask again below it
  open,       // the deadline came first
  no_solver,  // the worker cannot hold the component's totalizer
};

// Asks `cube` whether a valid set of weight below `target` lies in it,
// until `deadline`; offers every valid set it finds to `run`.
CubeResult work_on_cube(ComponentRun& run, CubeWorker& worker, const Cube& cube, std::int64_t target,
                        SteadyClock::time_point deadline);

// The split order of a component: vertex variables by how many of the
// store's clauses would delete them, most first, then by weight (lightest
// first), then by number.
std::vector<int> cube_split_order(ComponentRun& run);

// Starts the cube phase of `run` when it has not started: the whole space
// split on the first `depth` variables of the split order.
void begin_cube_phase(ComponentRun& run, std::size_t depth);

// One step of a cube worker of `run` until `slice_end`: takes a cube when
// it has none, works on it, and refutes, splits after `budget` seconds on
// it, or keeps it for the next step. False when the worker has nothing
// left to do: no cube is open, or it cannot hold the solver.
bool cube_step(ComponentRun& run, CubeWorker& worker, SteadyClock::time_point slice_end, double budget);

// The worker's cube, if any, back to the open ones (the worker stops).
void release_cube(ComponentRun& run, CubeWorker& worker);
