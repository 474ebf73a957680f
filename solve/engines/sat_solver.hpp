// The SAT solvers of the engines: made alike, and fed from a component's
// clause store.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <cadical.hpp>

#include "solve/engines/give_up.hpp"
#include "solve/engines/totalizer.hpp"
#include "solve/model/clauses.hpp"
#include "solve/model/stop_poll.hpp"
#include "solve/state/component_run.hpp"

// A solver for the component of `run` that prints nothing and gives up when
// the run must stop or at `slice_end` (read at every look); `give_up` gets
// the hook, `vars` starts past the vertex variables and the store's
// auxiliary ones.
std::unique_ptr<CaDiCaL::Solver> make_solver(const ComponentRun& run, const SteadyClock::time_point& slice_end,
                                             std::unique_ptr<GiveUp>& give_up, VariablePool& vars);

// The inputs of a totalizer over the vertex weights of g: each vertex
// literal with its weight.
std::vector<std::pair<int, std::int64_t>> vertex_weight_inputs(const CompactGraph& g);

// True when a totalizer over the vertex weights of g up to `bound` takes at
// most `limit` clauses.
bool weight_totalizer_fits(const CompactGraph& g, std::int64_t bound, std::size_t limit);

// The deletion set of the solver's last model.
std::vector<char> model_deletion_set(const CompactGraph& g, CaDiCaL::Solver& solver);

// Adds the clauses of `store` from `taken` on, and moves `taken` past
// them; once `stop` says so it ends early, `taken` past those it added,
// and returns false.
bool add_new_clauses(ClauseStore& store, std::size_t& taken, CaDiCaL::Solver& solver, const StopTest& stop = {});
