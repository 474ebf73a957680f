/*
 * Turns the report's name lines into deletion flags by vertex and a count. Each name is looked up
 * in the graph, and the flags set so far double as the test for repeats. The stated size is
 * compared only once all names have resolved. Failures come back as text in the result; after a
 * bad name, the flags and count cover only the names before it.
 */
#include "tools/check/deletion_set.hpp"

namespace {

// The vertex id `text` names, or -1.
int find_vertex(const EdgeGraph& g, const std::string& text) {
  auto found = g.ids.find(text);
  if (found != g.ids.end()) return found->second;
  // The exact lookup goes first because a vertex name may itself end in '\r', as the first name of
  // an edge line can.
  if (!text.empty() && text.back() == '\r') {
    found = g.ids.find(text.substr(0, text.size() - 1));
    if (found != g.ids.end()) return found->second;
  }
  return -1;
}

// `text` as it should appear, quoted, in a message.
std::string shown(const std::string& text) {
  if (!text.empty() && text.back() == '\r') return '"' + text.substr(0, text.size() - 1) + '"';
  return '"' + text + '"';
}

}  // namespace

DeletionSet resolve_deletion_set(const EdgeGraph& g, const Report& report,
                                 const std::string& report_source, const std::string& graph_source) {
  DeletionSet result;
  result.deleted.assign(g.names.size(), false);
  std::vector<std::size_t> deleted_on_line(g.names.size(), 0);
  for (const ReportName& name : report.names) {
    std::string where = report_source + ":" + std::to_string(name.line) + ": ";
    int id = find_vertex(g, name.text);
    if (id < 0) {
      result.failure = where + shown(name.text) + " is not a vertex of " + graph_source;
      return result;
    }
    // Ids are compared, not text, so "a" and "a\r" are a repeat when both resolve to vertex a.
    if (result.deleted[id]) {
      result.failure = where + shown(g.names[id]) + " is deleted twice (first on line " +
                       std::to_string(deleted_on_line[id]) + ")";
      return result;
    }
    result.deleted[id] = true;
    deleted_on_line[id] = name.line;
    ++result.count;
  }
  if (report.stated_size && *report.stated_size != result.count) {
    result.failure = report_source + ":" + std::to_string(report.stated_size_line) +
                     ": the report gives VDS size " + std::to_string(*report.stated_size) +
                     " but lists " + std::to_string(result.count) +
                     (result.count == 1 ? " name" : " names");
  }
  return result;
}
