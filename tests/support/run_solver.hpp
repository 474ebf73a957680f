// Runs the built solver binary as a user would: input from a file on
// standard input, whole standard output, standard error and exit status
// captured.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RunResult {
  std::string out;  // everything written to standard output
  std::string err;  // everything written to standard error
  int status = -1;  // exit status, or -1 when the process did not exit normally
};

// Runs `command` with /bin/sh. Its standard output and standard error are
// captured unless the command redirects them itself.
RunResult run_shell(const std::string& command);

// Runs `binary args < input-file` where the file holds `input`.
RunResult run_binary(const std::string& binary, const std::string& input,
                     const std::string& args = "");

// Runs the solver under test (the build's twoclub).
RunResult run_solver(const std::string& input, const std::string& args = "");

// Runs the build's twoclub-solve.
RunResult run_solve(const std::string& input, const std::string& args = "");

// The names printed after the report lines (lines not starting with "# ").
std::string deleted_names(const std::string& out);

// `out` with the value of its "# seconds: " line, the one line of a
// twoclub-solve report that differs between runs of the same input, written
// as T (when it is a decimal with three places, as it must be).
std::string mask_seconds(const std::string& out);

// What a twoclub-solve report states; -1 (or empty) where a line is missing.
struct SolveReport {
  std::string status;              // after "# status: "
  std::int64_t lower = -1;         // after "# lower bound: "
  std::int64_t size = -1;          // after "# VDS size = "
  std::vector<std::string> names;  // the deleted names, in printed order
};
SolveReport parse_solve_report(const std::string& out);

// A run of a process that may be sent a signal and is killed when it runs
// too long.
struct TimedRun {
  RunResult result;      // status -1 when it was killed or died of a signal
  double seconds = 0;    // wall time from start to exit
  bool started = false;  // false when the process could not be started
};

// Runs argv[0] with `argv` and standard input from `input_path`; sends
// `signal` after `signal_after` seconds (none when negative) and kills the
// process when it is still running after `give_up` seconds.
TimedRun run_timed(const std::vector<std::string>& argv, const std::string& input_path, int signal,
                   double signal_after, double give_up);
