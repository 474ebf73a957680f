#include "support/run_solver.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// A new empty file under /tmp, removed when this goes.
struct ScratchFile {
  ScratchFile() {
    char name[] = "/tmp/twoclub-run-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) {
      close(fd);
      path = name;
    }
  }
  ~ScratchFile() {
    if (!path.empty()) std::remove(path.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  std::string read() const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string path;  // empty when the file could not be made
};

}  // namespace

RunResult run_shell(const std::string& command) {
  RunResult result;
  ScratchFile out, err;
  if (out.path.empty() || err.path.empty()) return result;
  pid_t pid = fork();
  if (pid == 0) {
    int out_fd = open(out.path.c_str(), O_WRONLY | O_TRUNC);
    int err_fd = open(err.path.c_str(), O_WRONLY | O_TRUNC);
    if (out_fd < 0 || err_fd < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0) _exit(127);
    close(out_fd);
    close(err_fd);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.out = out.read();
  result.err = err.read();
  return result;
}

RunResult run_binary(const std::string& binary, const std::string& input, const std::string& args) {
  ScratchFile in;
  if (in.path.empty()) return RunResult{};
  std::ofstream(in.path, std::ios::binary) << input;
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
    if (line.rfind("# ", 0) == 0) continue;
    names += line + "\n";
  }
  return names;
}
