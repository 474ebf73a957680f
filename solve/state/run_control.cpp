/*
 * Turns a time limit, an outside flag and the process's memory use into one answer to whether a
 * run must end. Requested stops are recorded once in the shared cause, while the deadline is only
 * compared with the clock. The outside flag enters the cause when stop_cause or must_stop next
 * looks at it.
 */
#include "solve/state/run_control.hpp"

#include "solve/state/memory.hpp"

void set_time_limit(RunControl& control, double seconds) {
  // Half the latest deadline the clock can hold, in seconds from the start,
  // so that rounding cannot carry a conversion past it; a limit at or past
  // it (or not a number) would overflow and means none.
  const double latest = std::chrono::duration<double>(SteadyClock::time_point::max() - control.start).count() / 2;
  if (seconds < 0 || !(seconds < latest)) {
    control.deadline = SteadyClock::time_point::max();
    return;
  }
  // Counted from the start and not from now, so the start must be set first; 0 seconds puts the
  // deadline at the start itself.
  control.deadline = control.start + std::chrono::duration_cast<SteadyClock::duration>(
                                         std::chrono::duration<double>(seconds));
}

double elapsed_seconds(const RunControl& control) {
  return std::chrono::duration<double>(SteadyClock::now() - control.start).count();
}

void request_stop(const RunControl& control, StopCause why) {
  int none = static_cast<int>(StopCause::none);
  // The exchange succeeds only while the cause is still none, so a later request changes nothing.
  control.cause.compare_exchange_strong(none, static_cast<int>(why));
}

StopCause stop_cause(const RunControl& control) {
  if (control.outside_stop && control.outside_stop->load(std::memory_order_relaxed))
    request_stop(control, StopCause::outside);
  return static_cast<StopCause>(control.cause.load());
}

bool must_stop(const RunControl& control) {
  if (control.cause.load(std::memory_order_relaxed) != static_cast<int>(StopCause::none)) return true;
  if (control.outside_stop && control.outside_stop->load(std::memory_order_relaxed)) {
    request_stop(control, StopCause::outside);
    return true;
  }
  // A passed deadline leaves the cause at none, which tells a timeout from a requested stop.
  return SteadyClock::now() >= control.deadline;
}

bool memory_is_short(const RunControl& control) { return control.shedding.load(std::memory_order_relaxed); }

void ask_to_shed_memory(RunControl& control) { control.shedding = true; }

void watch_memory(RunControl& control) {
  if (control.memory_limit == 0) return;
  const std::size_t resident = resident_bytes();
  if (resident > control.memory_limit) request_stop(control, StopCause::memory);
  if (static_cast<double>(resident) > SHED_FRACTION * static_cast<double>(control.memory_limit))
    ask_to_shed_memory(control);
}
