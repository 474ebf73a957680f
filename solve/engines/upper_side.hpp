// The upper side: valid deletion sets, each lighter than the last.
//
// It starts from a greedy repair and prune, walks with local search, takes
// in what the lower side finds, and runs a linear search on its own solver:
// the clauses plus a totalizer over the vertex weights, solved under
// "at most best - 1", with the best set as the solver's preferred phases.
// A model is pruned and becomes the new best; a refutation proves the best
// optimal. The totalizer is built only when it fits; on larger components
// the walk carries the side alone. It is built only from the side's
// fourth step on: most components close before that, and on them the
// totalizer would cost more than the whole run.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <cadical.hpp>

#include "solve/engines/give_up.hpp"
#include "solve/engines/local_search.hpp"
#include "solve/engines/totalizer.hpp"
#include "solve/state/component_run.hpp"

struct UpperSide {
  std::uint64_t seed = 0;                   // the walk's and the greedy set's random choices
  bool walk_only = false;                   // one of several walks: the linear search is another's
  LocalSearch walk;                         // local search from the best set
  std::unique_ptr<CaDiCaL::Solver> solver;  // the linear search's solver, or null
  std::unique_ptr<GiveUp> give_up;          // the solver's stop hook
  VariablePool vars;                        // fresh variables past the vertex variables
  Totalizer total;                          // over the vertex weights
  std::size_t clauses_taken = 0;            // clauses of the store already in the solver
  std::size_t totalizer_limit = 0;          // most totalizer clauses worth adding
  SteadyClock::time_point slice_end;        // the current step gives up here
  bool started = false;                     // the greedy set is made
  bool no_solver = false;                   // the totalizer does not fit
  std::size_t steps = 0;                    // steps taken so far
};

// One step of the upper side of `run`, until `slice_end` at the latest:
// local search for the first part of the slice, then one solver call.
void upper_step(ComponentRun& run, UpperSide& side, SteadyClock::time_point slice_end);
