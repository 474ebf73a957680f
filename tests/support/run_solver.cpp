/*
 * Starts programs in child processes with their output streams sent to temporary files, and reads
 * those files back after waiting for the child. run_solver and run_solve go through run_binary,
 * which stores the input in a file and builds a command line for run_shell. run_timed executes its
 * program directly, so its signals reach that program and not a shell around it. The other
 * functions take captured output apart line by line.
 */
#include "support/run_solver.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <thread>

#include "support/files.hpp"

namespace {

// In a child process: standard output and standard error to the files,
// standard input from `input_path` unless it is empty.
void redirect_streams(const TempFile& out, const TempFile& err, const std::string& input_path) {
  int out_fd = open(out.path.c_str(), O_WRONLY | O_TRUNC);
  int err_fd = open(err.path.c_str(), O_WRONLY | O_TRUNC);
  // _exit leaves without flushing stdio buffers or running destructors copied from the parent,
  // which would otherwise print text twice or remove the parent's temporary files.
  if (out_fd < 0 || err_fd < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0) _exit(127);
  close(out_fd);
  close(err_fd);
  if (!input_path.empty()) {
    int in_fd = open(input_path.c_str(), O_RDONLY);
    if (in_fd < 0 || dup2(in_fd, 0) < 0) _exit(127);
    close(in_fd);
  }
}

}  // namespace

RunResult run_shell(const std::string& command) {
  RunResult result;
  TempFile out, err;
  if (out.path.empty() || err.path.empty()) return result;
  pid_t pid = fork();
  if (pid == 0) {
    redirect_streams(out, err, "");
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  // A failed fork or a death by signal leaves the status at -1; the output files are read in
  // either case.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.out = read_file(out.path);
  result.err = read_file(err.path);
  return result;
}

TimedRun run_timed(const std::vector<std::string>& argv, const std::string& input_path, int signal,
                   double signal_after, double give_up) {
  using Clock = std::chrono::steady_clock;
  TimedRun run;
  TempFile out, err;
  if (out.path.empty() || err.path.empty() || argv.empty()) return run;
  std::vector<char*> args;
  // The pointers refer to the strings in argv, which outlive the fork; execv does not modify them.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    redirect_streams(out, err, input_path);
    execv(args[0], args.data());
    _exit(127);
  }
  run.started = true;
  auto since_start = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  // A negative delay counts as already signalled, so the loop sends nothing.
  bool signalled = signal_after < 0;
  int status = 0;
  for (;;) {
    // Polling without blocking lets one loop watch for the exit and both deadlines; the 5 ms sleep
    // below limits how exact the measured time is.
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) {
      run.result.err = std::string("waitpid failed: ") + std::strerror(errno);
      return run;
    }
    if (!signalled && since_start() >= signal_after) {
      kill(pid, signal);
      signalled = true;
    }
    if (since_start() >= give_up) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait ends soon, and it reaps the child so that
      // no zombie stays behind.
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.seconds = since_start();
  if (WIFEXITED(status)) run.result.status = WEXITSTATUS(status);
  run.result.out = read_file(out.path);
  run.result.err = read_file(err.path);
  return run;
}

RunResult run_binary(const std::string& binary, const std::string& input, const std::string& args) {
  TempFile in(input);
  if (in.path.empty()) return RunResult{};
  // The quotes keep a binary path with spaces in one piece, while args stays unquoted for the
  // shell to split.
  return run_shell("'" + binary + "' " + args + " < " + in.path);
}

RunResult run_solver(const std::string& input, const std::string& args) {
  return run_binary(TWOCLUB_BINARY, input, args);
}

std::string deleted_names(const std::string& out) {
  std::istringstream in(out);
  std::string line;
  std::string names;
  while (std::getline(in, line)) {
    // rfind from position 0 matches only at the start of the line. A name such as "#x" is kept, as
    // no space follows its hash.
    if (line.rfind("# ", 0) == 0) continue;
    names += line + "\n";
  }
  return names;
}

RunResult run_solve(const std::string& input, const std::string& args) {
  return run_binary(TWOCLUB_SOLVE_BINARY, input, args);
}

std::string mask_seconds(const std::string& out) {
  static const std::regex seconds("^# seconds: [0-9]+\\.[0-9]{3}$");
  std::istringstream in(out);
  std::string line, kept;
  while (std::getline(in, line)) kept += (std::regex_match(line, seconds) ? "# seconds: T" : line) + "\n";
  // The loop ends every line with a newline, so "a\nb" became "a\nb\n"; the extra one is dropped
  // again.
  if (!out.empty() && out.back() != '\n') kept.pop_back();
  return kept;
}

// Other lines starting with "# " are skipped, and a bound or size that does not start with a
// number makes std::stoll throw.
SolveReport parse_solve_report(const std::string& out) {
  SolveReport report;
  std::istringstream in(out);
  std::string line;
  auto after = [&](const std::string& prefix, std::string& value) {
    if (line.rfind(prefix, 0) != 0) return false;
    value = line.substr(prefix.size());
    return true;
  };
  while (std::getline(in, line)) {
    std::string value;
    if (after("# status: ", value))
      report.status = value;
    else if (after("# lower bound: ", value))
      report.lower = std::stoll(value);
    else if (after("# VDS size = ", value))
      report.size = std::stoll(value);
    else if (line.rfind("# ", 0) != 0)
      report.names.push_back(line);
  }
  return report;
}
