// Runs the built solver binary as a user would: input from a file on
// standard input, whole standard output, standard error and exit status
// captured.
#pragma once

#include <string>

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

// The names printed after the report lines (lines not starting with "# ").
std::string deleted_names(const std::string& out);
