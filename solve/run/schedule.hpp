// Scheduling: the lower and the upper side of every component as tasks on
// a pool of threads. A task runs one bounded step at a time and goes back
// to the end of the queue, so with one thread the sides and components
// share the time in turn, and with more they run side by side. A task is
// dropped when its component closes or the run is out of time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "solve/model/answer.hpp"
#include "solve/model/reduce.hpp"
#include "solve/settings/engine_settings.hpp"
#include "solve/state/retired_tasks.hpp"
#include "solve/state/run_setup.hpp"

// With more threads than two per large component, each large one gets
// further sides, largest first: lower sides of other strategies that share
// their cores over vertex literals through the clause store, and past them
// walks of other seeds that share the best set.
//
// Solves every component until all are closed or the run must stop; calls
// `progress` from the calling thread whenever a step ends, and at least
// ten times a second, while the engines run, and once at the end. With
// `retired`, the engines are handed over there instead of torn down.
// `before`, when set, gets the runs before any engine starts. The runs
// keep pointers to `components`, `control` and `settings`, which must
// outlive them.
RunList solve_components(const std::vector<Component>& components, RunControl& control,
                         const EngineSettings& settings, const std::function<void(const RunList&)>& progress,
                         RetiredTasks* retired = nullptr, const std::function<void(RunList&)>& before = {});

// A valid deletion set for every run, taking the greedy one where no engine
// found any (the run was stopped before; the greedy sets share a fraction
// of a second, then settle what is left at once), or where memory is too
// short for the greedy, all but a star. Throws std::bad_alloc when even that fails.
void complete_solutions(RunList& runs);

// Gathers the best sets of the runs into one deletion set of the input graph.
Answer gather_answer(std::size_t input_vertices, RunList& runs);
