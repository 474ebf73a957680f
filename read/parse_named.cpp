// The formats of named edges. edges is the solver's own format: '#'
// comments and empty lines skipped (tested before the '\r' goes), names
// cut at single spaces, a tab part of a name, exactly two names a line.
// snap and konect cut at spaces and tabs, skip blank lines and their own
// comment lines ('#' and '%') and ignore the columns after the second.
#include <cassert>

#include "edge_builder.hpp"
#include "fields.hpp"
#include "name_table.hpp"
#include "parsers.hpp"

namespace {

struct NamedRules {
  char comment;      // first byte of a comment line
  bool tabs;         // tabs separate names
  bool extra;        // columns after the second are ignored
  const char* what;  // what a line must hold
};

NamedRules rules_of(GraphFormat format) {
  switch (format) {
    case GraphFormat::snap:
      return {'#', true, true, "two names separated by spaces or tabs"};
    case GraphFormat::konect:
      return {'%', true, true, "two names separated by spaces or tabs"};
    default:
      assert(format == GraphFormat::edges);
      return {'#', false, false, "two names separated by spaces"};
  }
}

}  // namespace

bool parse_named(TextLines& lines, GraphFormat format, GraphInput& input, ReadFailure& failure) {
  const NamedRules rules = rules_of(format);
  NameTable table;
  EdgeBuilder builder;
  std::string_view line;
  while (lines.next(line)) {
    if (line.empty() || line[0] == rules.comment) continue;
    std::string_view text = without_return(line);
    std::size_t at = 0;
    std::string_view first = next_field(text, at, rules.tabs);
    std::string_view second = next_field(text, at, rules.tabs);
    if (first.empty() && rules.extra) continue;
    if (second.empty() || (!rules.extra && !next_field(text, at, false).empty())) {
      failure = {lines.line_number(), expected_got(rules.what, line)};
      return false;
    }
    if (first == second) continue;
    VertexId u = table.id_of(first);
    builder.edges.emplace_back(u, table.id_of(second));
  }
  input.graph = build_graph(table.size(), builder);
  input.names = table.take_names();
  return true;
}
