// The companion checker on an answer, for the end-to-end tests.
#pragma once

#include <string>

#include "support/files.hpp"
#include "support/run_solver.hpp"

#ifdef TWOCLUB_CHECK_BINARY
// The checker's exit status on `report` as the answer for the graph
// `graph_text` (0: valid).
inline int checker_status(const std::string& graph_text, const std::string& report) {
  TempFile graph(graph_text);
  if (graph.path.empty()) return -1;
  return run_binary(TWOCLUB_CHECK_BINARY, report, "'" + graph.path + "'").status;
}
#endif
