// The answer as twoclub-solve writes it: the report on standard output,
// the JSON object and the clusters file.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "solve/cli/output_file.hpp"
#include "solve/model/answer.hpp"

// How the report lists the deleted vertices: names under '#' lines, or a
// PACE solution, 'c' comment lines and an "s COUNT" line before them.
enum class AnswerForm { names, pace };

// What the report says before the answer.
struct ReportHeader {
  std::size_t vertices = 0;
  std::size_t edges = 0;
  const char* format = "edges";  // the format the graph was read in
  bool weighted = false;         // vertices have costs: the bounds are costs, a cost line is added
  AnswerForm form = AnswerForm::names;
};

// The report: header lines, then the deleted names in input order. The
// lower bound is left out when the run is infeasible, the size is "none"
// when no set was found.
void write_report(std::ostream& out, const ReportHeader& header, const Answer& answer,
                  const std::vector<std::string>& names);

// The answer as one JSON object, put into `sink` as it is made; `members`
// (whole lines "  \"key\": value,") go in after its seconds.
void write_json(OutputSink& sink, const Answer& answer, const std::vector<std::string>& names,
                std::string_view members = {});

// One line per component, numbered as in the JSON: its size and its
// kernel's (twins merged, vertices fixed kept), and for a component the
// engines ran on, how its clauses were made and the counts of both forms
// ("at least" where the count stopped at the clause limit).
std::string verbose_lines(const Answer& answer, const char* program);

// write_json as one string.
std::string answer_json(const Answer& answer, const std::vector<std::string>& names);

// The clusters as ordered_clusters gives them, one per line.
void write_clusters(OutputSink& sink, const CompactGraph& input, const Answer& answer,
                    const std::vector<std::string>& names);

// write_clusters as one string.
std::string clusters_text(const CompactGraph& input, const Answer& answer, const std::vector<std::string>& names);

// A name as a JSON string: UTF-8 kept, control characters, quotes and
// backslashes escaped, every byte outside well-formed UTF-8 written as the
// lone surrogate \udcXX (XX its value), which Python's "surrogateescape"
// turns back into the byte.
std::string json_string(std::string_view s);

