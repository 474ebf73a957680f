// The stop signals of the command line: from the terminal or the job
// scheduler. Their state is process-wide because signals are, and it is
// lock-free atomics only, so that a handler may touch it; a handler only
// raises the stop flag, which the program hands to its run
// (SolveRequest::stop_flag).
//
// Signals: SIGINT, SIGTERM and SIGHUP, and what batch systems send before
// the end (SIGUSR1, SIGUSR2, SIGXCPU at a soft CPU-time limit, SIGALRM),
// all ask for the best answer so far; a second one ends the process at
// once, as it would without a handler, but for SIGXCPU, which the kernel
// sends again every CPU second past the soft limit. While the input is
// still being read there is no answer to give, so a signal then ends the
// run with a message and exit status 128 + signal. Ignored: SIGPIPE (a
// closed output stream shows up as a failed write), SIGXFSZ (a file past
// `ulimit -f` shows up as a write failing with EFBIG), and SIGVTALRM and
// SIGPROF unless something else (a profiler) handles them already.
#pragma once

#include <atomic>
#include <chrono>

// Installs the handlers and ignores the signals above; the run counts as
// reading its input until begin_solving().
void install_stop_handlers();

// Ends the process with a message and exit status `status` when the input
// is still being read at `deadline`, a read blocked on a pipe included:
// the time limit passed before there could be an answer. A watchdog thread
// waits for it (none when no thread can be made).
void end_reading_by(std::chrono::steady_clock::time_point deadline, int status);

// From now on a first signal asks for the best answer instead of ending
// the run, and the reading's deadline is off.
void begin_solving();

// True once a first stop signal came while solving.
const std::atomic<bool>& stop_signal_flag();

// Blocks the stop signals while it lives (a second signal is held until
// then), so that a step that must finish whole, such as renaming a written
// file into place, is not cut half way.
class HoldStopSignals {
 public:
  HoldStopSignals();
  ~HoldStopSignals();
  HoldStopSignals(const HoldStopSignals&) = delete;
  HoldStopSignals& operator=(const HoldStopSignals&) = delete;

 private:
  bool held_ = false;  // the mask was changed and must be put back
};
