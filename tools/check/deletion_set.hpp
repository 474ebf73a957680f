// Matching the names of a report against the graph.
//
// A name line is matched exactly first and, when that is no vertex, again
// without one trailing '\r' (a report saved with CRLF line ends). Names are
// checked in report order and the first unknown or repeated one is the
// failure; after that the report's own "# VDS size = " count, when it has
// one, must equal the number of names.
#pragma once

#include <string>
#include <vector>

#include "tools/check/edge_list.hpp"
#include "tools/check/report.hpp"

struct DeletionSet {
  std::vector<bool> deleted;  // by vertex id
  int count = 0;              // number of deleted vertices
  std::string failure;        // one-line message; empty when every name is fine
};

// `report_source` and `graph_source` are the file names used in messages.
DeletionSet resolve_deletion_set(const EdgeGraph& g, const Report& report,
                                 const std::string& report_source, const std::string& graph_source);
