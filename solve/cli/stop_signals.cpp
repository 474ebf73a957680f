#include "solve/cli/stop_signals.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

// The signals that stop a run.
constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// Exit status of a process ended by a signal, as the shell reports it.
constexpr int SIGNAL_EXIT_BASE = 128;

std::atomic<bool> stop_signalled{false};  // a stop signal came while solving
std::atomic<int> signals_seen{0};         // stop signals received so far
std::atomic<bool> reading{true};   // the input is not read whole yet
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

constexpr char NOT_READ_WHOLE[] = "twoclub-solve: stopped before the input was read whole: no answer\n";

// Only async-signal-safe calls here; errno is the interrupted code's.
extern "C" void on_stop_signal(int signo) {
  const int saved_errno = errno;
  if (reading.load()) {
    ssize_t ignored = ::write(STDERR_FILENO, NOT_READ_WHOLE, sizeof NOT_READ_WHOLE - 1);
    (void)ignored;
    ::_exit(SIGNAL_EXIT_BASE + signo);
  }
  if (signals_seen.fetch_add(1) > 0) {
    ::signal(signo, SIG_DFL);
    ::raise(signo);
  }
  stop_signalled = true;
  errno = saved_errno;
}

sigset_t stop_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : STOP_SIGNALS) sigaddset(&set, s);
  return set;
}

}  // namespace

void install_stop_handlers() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  // Reads and writes interrupted by the first signal go on where they were.
  action.sa_flags = SA_RESTART;
  for (int s : STOP_SIGNALS) ::sigaction(s, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
}

void begin_solving() { reading = false; }

const std::atomic<bool>& stop_signal_flag() { return stop_signalled; }

HoldStopSignals::HoldStopSignals() {
  sigset_t set = stop_signal_set();
  held_ = ::pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

HoldStopSignals::~HoldStopSignals() {
  if (!held_) return;
  sigset_t set = stop_signal_set();
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}
