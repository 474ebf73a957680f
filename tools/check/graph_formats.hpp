// The graph formats beyond the edge list, read through the solver's shared
// reader and handed to the checker as its own graph. The edge list itself,
// plain, still goes through the checker's reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/check/edge_list.hpp"

struct FormatGraph {
  EdgeGraph graph;
  std::vector<std::int64_t> costs;  // by vertex id: the file's vertex weights, else 1
  bool weighted = false;            // the file gave vertex weights
};

// Reads `text` (the whole file `source`, maybe gzip) in the format named
// `format` ("auto" included). Throws InputError "SOURCE:LINE: ..." on a
// bad line or unusable data.
FormatGraph read_any_format(const std::string& text, const std::string& format, const std::string& source);
