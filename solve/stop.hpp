// Why a run stops before its bounds meet, other than its deadline: a stop
// signal from the terminal or the job scheduler, or memory running short.
// The state is process-wide because signals are; it is lock-free atomics
// only, so a signal handler and every worker thread may touch it.
//
// Signals: SIGINT, SIGTERM and SIGHUP all ask for the best answer so far;
// a second one ends the process at once, as it would without a handler.
// While the input is still being read there is no answer to give, so a
// signal then ends the run with a message and exit status 128 + signal.
// SIGPIPE is ignored: a closed output stream shows up as a failed write.
#pragma once

// The first cause of a stop; none before one.
enum class StopCause : int { none = 0, signal = 1, memory = 2 };

// Installs the handlers and ignores SIGPIPE; the run counts as reading its
// input until begin_solving().
void install_stop_handlers();

// From now on a first signal asks for the best answer instead of ending the run.
void begin_solving();

// Asks every engine to stop; the first cause asked for is the one kept.
void request_stop(StopCause cause);

// Forgets a stop asked for and the signals seen, so that one process can
// make one run after another (the Python package does); the handlers stay.
void clear_stop();

// True once a stop was asked for, by a signal or request_stop().
bool stop_requested();

// The first cause of a stop.
StopCause stop_cause();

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
