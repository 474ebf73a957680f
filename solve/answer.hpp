// The answer of a run: the deletion set over the input graph with its
// bounds, checked, and written as the report, as JSON and as clusters.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graph/compact_graph.hpp"
#include "component_run.hpp"

// How the run ended.
enum class RunStatus { optimal, time_limit, interrupted, memory_limit };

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
};

// Gathers the best sets of the runs into one deletion set of the input graph.
Answer gather_answer(std::size_t input_vertices, std::vector<std::unique_ptr<ComponentRun>>& runs);

// True when the answer's deletion set leaves only 2-clubs in the input graph.
bool answer_is_valid(const CompactGraph& input, const Answer& answer);

// The report: header lines, then the deleted names in input order.
void write_report(std::ostream& out, std::size_t vertices, std::size_t edges, const Answer& answer,
                  const std::vector<std::string>& names);

// The answer as one JSON object.
std::string answer_json(const Answer& answer, const std::vector<std::string>& names);

// The components left by the deletion set, one per line: largest first,
// equal sizes in order of their first vertex, members in input order.
std::string clusters_text(const CompactGraph& input, const Answer& answer, const std::vector<std::string>& names);

// A name as a JSON string: UTF-8 kept, control characters, quotes and
// backslashes escaped, every byte outside well-formed UTF-8 written as the
// lone surrogate \udcXX (XX its value), which Python's "surrogateescape"
// turns back into the byte.
std::string json_string(std::string_view s);

// The status as the report and JSON spell it.
const char* status_text(RunStatus status);
