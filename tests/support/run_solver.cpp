#include "support/run_solver.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

RunResult run_binary(const std::string& binary, const std::string& input, const std::string& args) {
  char path[] = "/tmp/twoclub-input-XXXXXX";
  int fd = mkstemp(path);
  RunResult result;
  if (fd < 0) return result;
  close(fd);
  {
    std::ofstream file(path, std::ios::binary);
    file << input;
  }
  std::string command = "'" + binary + "' " + args + " < " + path;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe != nullptr) {
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::remove(path);
  return result;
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
