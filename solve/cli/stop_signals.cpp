#include "solve/cli/stop_signals.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// The signals that stop a run.
constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGXCPU, SIGALRM};

// Ignored when nothing handles them yet: profiling timers, whose default
// action would end the run.
constexpr int TIMER_SIGNALS[] = {SIGVTALRM, SIGPROF};

// Exit status of a process ended by a signal, as the shell reports it.
constexpr int SIGNAL_EXIT_BASE = 128;

std::atomic<bool> stop_signalled{false};  // a stop signal came while solving
std::atomic<int> signals_seen{0};         // stop signals received so far
std::atomic<bool> reading{true};   // the input is not read whole yet
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

constexpr char NOT_READ_WHOLE[] = "twoclub-solve: stopped before the input was read whole: no answer\n";
constexpr char READING_TOO_LONG[] = "twoclub-solve: the time limit passed while the input was read: no answer\n";

// The watchdog of the reading's deadline, told when the reading is done.
struct ReadingWatchdog {
  std::mutex lock;
  std::condition_variable done;
  std::thread thread;
};

ReadingWatchdog& watchdog() {
  static ReadingWatchdog dog;
  return dog;
}

// Only async-signal-safe calls here; errno is the interrupted code's.
extern "C" void on_stop_signal(int signo) {
  const int saved_errno = errno;
  if (reading.load()) {
    ssize_t ignored = ::write(STDERR_FILENO, NOT_READ_WHOLE, sizeof NOT_READ_WHOLE - 1);
    (void)ignored;
    ::_exit(SIGNAL_EXIT_BASE + signo);
  }
  // The kernel repeats SIGXCPU every CPU second past the soft limit: a
  // repeat of it is no second signal.
  if (signals_seen.fetch_add(1) > 0 && signo != SIGXCPU) {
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
  ::signal(SIGXFSZ, SIG_IGN);
  for (int s : TIMER_SIGNALS) {
    struct sigaction now {};
    if (::sigaction(s, nullptr, &now) == 0 && now.sa_handler == SIG_DFL && !(now.sa_flags & SA_SIGINFO))
      ::signal(s, SIG_IGN);
  }
}

void end_reading_by(std::chrono::steady_clock::time_point deadline, int status) {
  if (deadline == std::chrono::steady_clock::time_point::max()) return;
  ReadingWatchdog& dog = watchdog();
  try {
    dog.thread = std::thread([&dog, deadline, status] {
      std::unique_lock guard(dog.lock);
      if (dog.done.wait_until(guard, deadline, [] { return !reading.load(); })) return;
      ssize_t ignored = ::write(STDERR_FILENO, READING_TOO_LONG, sizeof READING_TOO_LONG - 1);
      (void)ignored;
      ::_exit(status);
    });
  } catch (const std::system_error&) {
  }
}

void begin_solving() {
  ReadingWatchdog& dog = watchdog();
  {
    std::lock_guard guard(dog.lock);
    reading = false;
  }
  dog.done.notify_all();
  if (dog.thread.joinable()) dog.thread.join();
}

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
