// Time and stopping: the deadline of the run, the stop asked for by a
// signal or by memory (stop.hpp), and the hook by which a SAT solver asks
// whether to give up.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include <cadical.hpp>

using SteadyClock = std::chrono::steady_clock;

// When the run began and when it must end.
struct RunClock {
  SteadyClock::time_point start = SteadyClock::now();  // start of the run
  SteadyClock::time_point deadline = SteadyClock::time_point::max();  // end of the time limit, or never
};

// Sets the deadline `seconds` after the start; no deadline when seconds < 0
// or beyond what the clock can hold (infinity among them).
void set_time_limit(RunClock& clock, double seconds);

// Seconds since the start.
double elapsed_seconds(const RunClock& clock);

// True when the run must stop: a stop was asked for, or past the deadline.
bool time_is_up(const RunClock& clock);

// Makes a SAT solver give up when `give_up` says so.
struct GiveUp : CaDiCaL::Terminator {
  explicit GiveUp(std::function<bool()> test) : give_up(std::move(test)) {}
  bool terminate() override { return give_up(); }
  std::function<bool()> give_up;  // true when the solver's answer is no longer wanted
};
