// Reading a solver report: lines beginning with "# " are the report, every
// other line names one deleted vertex.
//
// Of the report lines only the claims about the answer matter, each at most
// once: a line beginning "# VDS size" must be "# VDS size = " and a decimal
// number, one beginning "# lower bound" must be "# lower bound: " and a
// decimal number, one beginning "# cost" must be "# cost: " and a decimal
// number, and one beginning "# status" must be "# status: " and a
// status (one trailing '\r' allowed on each, and not part of the value). A
// report with the solver's header ("# nodes: ") must have the size line, or
// the run that wrote it was cut off. A list of names without any report
// line is a report too.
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
  std::optional<long long> stated_size;  // the number on the "# VDS size = " line, if any
  std::size_t stated_size_line = 0;      // that line's number, 0 when there is none
  std::optional<long long> lower_bound;  // the number on the "# lower bound: " line, if any
  std::size_t lower_bound_line = 0;      // that line's number, 0 when there is none
  std::optional<long long> stated_cost;  // the number on the "# cost: " line, if any
  std::size_t stated_cost_line = 0;      // that line's number, 0 when there is none
  std::optional<std::string> status;     // what follows "# status: ", if there is such a line
  std::size_t status_line = 0;           // that line's number, 0 when there is none
};

// `source` is the report's name in messages. Throws InputError "SOURCE:LINE:
// ..." at a malformed or second claim line, and "SOURCE: ..." for a report
// with the header but no size line.
Report parse_report(std::string_view text, const std::string& source);
