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

#include "component_run.hpp"
#include "reduce.hpp"

struct EngineSettings {
  unsigned threads = 1;                    // worker threads, >= 1
  std::size_t clause_limit = 4'000'000;    // most induced-path clauses added up front
  std::size_t totalizer_limit = 3'000'000; // most clauses of the upper side's totalizer
  EngineParts parts;                       // the parts of the engine turned on
  std::uint64_t seed = 0;                  // where every random choice of the engines starts
  VertexId extra_sides_smallest = 64;      // smaller components get no further sides: they close at once
  std::size_t memory_limit = 0;            // resident bytes the run keeps under (memory.hpp), 0 for none
  std::size_t solver_memory = 512ull << 20; // bytes the lower sides' solvers of one component may take, 0 for any
  SteadyClock::duration first_slice = std::chrono::milliseconds(2);    // length of a task's first step
  SteadyClock::duration longest_slice = std::chrono::milliseconds(200); // longest step on a shared thread
  SteadyClock::duration unshared_slice = std::chrono::seconds(5);       // longest step on a thread of its own
};

using RunList = std::vector<std::unique_ptr<ComponentRun>>;

// The engines of a finished run, their SAT solvers among them, whose
// teardown (seconds on large graphs) can wait until the answer is out.
using RetiredTasks = std::vector<std::shared_ptr<void>>;

// With more threads than two per large component, each large one gets
// further sides, largest first: lower sides of other strategies that share
// their cores over vertex literals through the clause store, and walks of
// other seeds that share the best set.
//
// Solves every component until all are closed or time is up; calls
// `progress` from the calling thread whenever a step ends, and at least
// ten times a second, while the engines run, and once at the end. With
// `retired`, the engines are handed over there instead of torn down.
RunList solve_components(const std::vector<Component>& components, const RunClock& clock,
                         const EngineSettings& settings, const std::function<void(const RunList&)>& progress,
                         RetiredTasks* retired = nullptr);

// A valid deletion set for every run, taking the greedy one where no engine
// found any (the run was stopped before; the greedy sets share a fraction
// of a second, then settle what is left at once), or where memory is too
// short for the greedy, all but a star. Throws std::bad_alloc when even that fails.
void complete_solutions(RunList& runs);
