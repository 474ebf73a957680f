// The answer of a run: the deletion set over the input graph with its
// bounds, checked, and written as the report, as JSON and as clusters.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "graph/compact_graph.hpp"
#include "output_file.hpp"

// Which engine settled a component.
enum class ClosedBy { open, lower_side, upper_side };

// How the run ended.
enum class RunStatus { optimal, time_limit, interrupted, memory_limit, infeasible };

// One component's line of the answer.
struct ComponentAnswer {
  std::size_t vertices = 0;  // input vertices of the component
  std::size_t edges = 0;     // input edges of the component
  std::int64_t lower = 0;    // proven lower bound
  std::int64_t upper = 0;    // size of the deletion set found
  ClosedBy closed_by = ClosedBy::open;  // the engine that proved it, open when unproven
};

struct Answer {
  RunStatus status = RunStatus::optimal;
  std::int64_t lower = 0;                  // proven lower bound on the optimum
  std::int64_t upper = 0;                  // size of the deletion set
  double seconds = 0;                      // wall time of the run
  std::vector<char> deleted;               // one flag per input vertex
  std::vector<ComponentAnswer> components; // the components that needed deletions
  bool found = true;                       // false: no set keeping the kept vertices, deleted all 0
};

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

// True when the answer's deletion set leaves only 2-clubs in the input graph.
bool answer_is_valid(const CompactGraph& input, const Answer& answer);

// The report: header lines, then the deleted names in input order. The
// lower bound is left out when the run is infeasible, the size is "none"
// when no set was found.
void write_report(std::ostream& out, const ReportHeader& header, const Answer& answer,
                  const std::vector<std::string>& names);

// The answer as one JSON object, put into `sink` as it is made.
void write_json(OutputSink& sink, const Answer& answer, const std::vector<std::string>& names);

// write_json as one string.
std::string answer_json(const Answer& answer, const std::vector<std::string>& names);

// The components left by the deletion set: largest first, equal sizes in
// order of their first vertex, members in input order.
std::vector<std::vector<VertexId>> ordered_clusters(const CompactGraph& input, const std::vector<char>& deleted);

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

// The status as the report and JSON spell it.
const char* status_text(RunStatus status);
