// The formats of named edges. edges is the solver's own format: '#'
// comments and empty lines skipped (tested before the '\r' goes), names
// cut at single spaces, a tab part of a name, exactly two names a line.
// snap and konect cut at spaces and tabs, skip blank lines and their own
// comment lines ('#' and '%') and ignore the columns after the second.
#include <cassert>

#include "read/edge_builder.hpp"
#include "read/fields.hpp"
#include "read/name_table.hpp"
#include "read/parsers.hpp"

namespace {

// Lines of numeric names held back before their names are resolved: their
// table entries are fetched meanwhile.
constexpr std::size_t PIPELINE_LINES = 16;

// The lines of plain-number names not resolved yet, oldest first.
struct NumberPipeline {
  std::pair<std::uint64_t, std::uint64_t> line[PIPELINE_LINES];
  std::size_t first = 0, count = 0;

  void resolve_oldest(NameTable& table, EdgeBuilder& builder) {
    auto [a, b] = line[first];
    first = (first + 1) % PIPELINE_LINES;
    --count;
    VertexId u = table.id_of_number(a);
    builder.add(u, table.id_of_number(b));
  }
  void push(std::uint64_t a, std::uint64_t b, NameTable& table, EdgeBuilder& builder) {
    if (count == PIPELINE_LINES) resolve_oldest(table, builder);
    table.prefetch_number(a);
    table.prefetch_number(b);
    line[(first + count++) % PIPELINE_LINES] = {a, b};
  }
  void drain(NameTable& table, EdgeBuilder& builder) {
    while (count > 0) resolve_oldest(table, builder);
  }
};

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
  NameTable table(lines.watch());
  EdgeBuilder builder(lines.watch());
  NumberPipeline pipeline;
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
    // Names are resolved in line order, the held-back lines first, so that
    // the ids follow the names' first appearance.
    std::uint64_t a = 0, b = 0;
    if (NameTable::numeric(first, a) && NameTable::numeric(second, b)) {
      pipeline.push(a, b, table, builder);
      continue;
    }
    pipeline.drain(table, builder);
    VertexId u = table.id_of(first);
    builder.add(u, table.id_of(second));
  }
  pipeline.drain(table, builder);
  input.graph = build_graph(table.size(), builder);
  input.names = table.take_names();
  return true;
}
