#include "clock.hpp"

#include "stop.hpp"

void set_time_limit(RunClock& clock, double seconds) {
  // Half the latest deadline the clock can hold, in seconds from the start,
  // so that rounding cannot carry a conversion past it; a limit at or past
  // it (or not a number) would overflow and means none.
  const double latest = std::chrono::duration<double>(SteadyClock::time_point::max() - clock.start).count() / 2;
  if (seconds < 0 || !(seconds < latest)) {
    clock.deadline = SteadyClock::time_point::max();
    return;
  }
  clock.deadline = clock.start + std::chrono::duration_cast<SteadyClock::duration>(
                                     std::chrono::duration<double>(seconds));
}

double elapsed_seconds(const RunClock& clock) {
  return std::chrono::duration<double>(SteadyClock::now() - clock.start).count();
}

bool time_is_up(const RunClock& clock) { return stop_requested() || SteadyClock::now() >= clock.deadline; }
