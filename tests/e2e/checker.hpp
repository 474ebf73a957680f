// The companion checker on an answer, for the end-to-end tests.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/run_solver.hpp"

#ifdef TWOCLUB_CHECK_BINARY
// The checker's exit status on `report` as the answer for the graph
// `graph_text` (0: valid).
inline int checker_status(const std::string& graph_text, const std::string& report) {
  char path[] = "/tmp/twoclub-graph-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return -1;
  close(fd);
  std::ofstream(path, std::ios::binary) << graph_text;
  int status = run_binary(TWOCLUB_CHECK_BINARY, report, std::string("'") + path + "'").status;
  std::remove(path);
  return status;
}
#endif
