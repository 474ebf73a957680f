#include "clock.hpp"

#include <csignal>

namespace {

volatile std::sig_atomic_t interrupt_seen = 0;

// The first interrupt asks for the answer so far; a second one ends the
// process at once, as it would without the handler.
extern "C" void on_interrupt(int) {
  if (interrupt_seen) {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    return;
  }
  interrupt_seen = 1;
}

}  // namespace

void set_time_limit(RunClock& clock, double seconds) {
  if (seconds < 0) {
    clock.deadline = SteadyClock::time_point::max();
    return;
  }
  clock.deadline = clock.start + std::chrono::duration_cast<SteadyClock::duration>(
                                     std::chrono::duration<double>(seconds));
}

double elapsed_seconds(const RunClock& clock) {
  return std::chrono::duration<double>(SteadyClock::now() - clock.start).count();
}

bool interrupted() { return interrupt_seen != 0; }

void install_interrupt_handler() { std::signal(SIGINT, on_interrupt); }

bool time_is_up(const RunClock& clock) { return interrupted() || SteadyClock::now() >= clock.deadline; }
