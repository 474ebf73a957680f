// One run's control: when it started and must end, why it stopped before
// its bounds met, and whether its engines must shed memory. Every engine
// of a run reads this record and nothing else for it, so two runs in one
// process (two Python threads, two tests) each end by their own cause.
// The fields that change are lock-free atomics: any worker, and the
// calling thread, may ask for a stop at any moment.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>

using SteadyClock = std::chrono::steady_clock;

// The first cause of a stop other than the deadline; none before one.
enum class StopCause : int { none = 0, outside = 1, memory = 2 };

struct RunControl {
  SteadyClock::time_point start = SteadyClock::now();                 // where the run's seconds count from
  SteadyClock::time_point deadline = SteadyClock::time_point::max();  // end of the time limit, or never
  std::size_t memory_limit = 0;                   // resident bytes the run keeps under (memory.hpp), 0 for none
  const std::atomic<bool>* outside_stop = nullptr;  // set from outside (a signal handler) to stop the run; may be null
  mutable std::atomic<int> cause{0};              // a StopCause: the first one asked for is the one kept
  std::atomic<bool> shedding{false};              // the engines were asked to drop their SAT solvers
  std::atomic<bool> engines_dropped{false};       // an engine could not allocate and dropped out; the others went on
  std::atomic<unsigned> threads_wanted{0};        // worker threads the schedule asked the system for
  std::atomic<unsigned> threads_started{0};       // and those it got
};

// Sets the deadline `seconds` after the start; no deadline when seconds < 0
// or beyond what the clock can hold (infinity among them).
void set_time_limit(RunControl& control, double seconds);

// Seconds since the start.
double elapsed_seconds(const RunControl& control);

// Asks every engine of the run to stop; the first cause asked for is kept.
void request_stop(const RunControl& control, StopCause cause);

// The first cause of a stop, the outside flag counting as one.
StopCause stop_cause(const RunControl& control);

// True when the run must stop: a stop was asked for (from outside too), or
// its deadline passed.
bool must_stop(const RunControl& control);

// True once the engines were asked to shed their solvers.
bool memory_is_short(const RunControl& control);

// Asks the engines of the run to shed their solvers.
void ask_to_shed_memory(RunControl& control);

// Looks at the process's resident size against the run's memory limit:
// asks to shed past SHED_FRACTION of it, stops the run past it.
void watch_memory(RunControl& control);
