// Reading a solver report: lines beginning with "# " are the report, every
// other line names one deleted vertex.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One name line of the report, kept as written (a trailing '\r' included;
// see deletion_set.hpp for how it is matched).
struct ReportName {
  std::string text;         // the line without its newline
  std::size_t line = 0;     // 1-based line number in the report
};

struct Report {
  std::vector<ReportName> names;         // the deleted names, in report order
  std::optional<long long> stated_size;  // the number on the last "# VDS size = " line, if any
  std::size_t stated_size_line = 0;      // that line's number, 0 when there is none
};

Report parse_report(std::string_view text);
