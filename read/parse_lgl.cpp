// igraph's LGL and networkx's multiline adjacency lists: a vertex, then
// its neighbours one a line. LGL: a line "# NAME" starts the neighbours of
// NAME, each maybe followed by a weight, which is passed over; igraph
// writes names with spaces as they are, so a name is the whole line but
// the weight. Multiline: a line "NAME COUNT" over COUNT lines of a
// neighbour, maybe followed by its edge data ("{'weight': 2}"), passed
// over. A vertex with no neighbours of its own still is one.
#include <string>

#include "read/edge_builder.hpp"
#include "read/fields.hpp"
#include "read/name_table.hpp"
#include "read/parsers.hpp"
#include "read/table_layout.hpp"

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The neighbour of an LGL line: the line without a weight at its end.
std::string_view lgl_neighbour(std::string_view text) {
  text = trimmed(text);
  const std::size_t space = text.find_last_of(" \t");
  if (space != std::string_view::npos && is_number(text.substr(space + 1))) return trimmed(text.substr(0, space));
  return text;
}

void finish(GraphInput& input, NameTable& table, EdgeBuilder& builder) {
  input.graph = build_graph(table.size(), builder);
  input.names = table.take_names();
}

}  // namespace

bool parse_lgl(TextLines& lines, GraphInput& input, ReadFailure& failure) {
  NameTable table(lines.watch());
  EdgeBuilder builder(lines.watch());
  VertexId current = NameTable::NO_NAME;
  std::string_view line;
  while (lines.next(line)) {
    const std::string_view text = without_return(line);
    if (is_blank(text)) continue;
    if (text[0] == '#') {
      const std::string_view name = trimmed(text.substr(1));
      if (name.empty()) {
        failure = {lines.line_number(), expected_got("\"# NAME\", a vertex whose neighbours follow", line)};
        return false;
      }
      current = table.id_of(name);
      continue;
    }
    if (current == NameTable::NO_NAME) {
      failure = {lines.line_number(), expected_got("\"# NAME\" first", line)};
      return false;
    }
    builder.add(current, table.id_of(lgl_neighbour(text)));
  }
  finish(input, table, builder);
  return true;
}

bool parse_multiline(TextLines& lines, GraphInput& input, ReadFailure& failure) {
  NameTable table(lines.watch());
  EdgeBuilder builder(lines.watch());
  VertexId current = NameTable::NO_NAME;
  std::uint64_t left = 0;  // neighbour lines of `current` still to come
  std::string_view line;
  while (lines.next(line)) {
    const std::string_view text = without_return(line);
    if (is_blank(text) || text[0] == '#') continue;
    std::size_t at = 0;
    const std::string_view name = next_field(text, at, true);
    const std::string_view rest = trimmed(text.substr(at));
    if (left > 0) {
      if (!rest.empty() && rest[0] != '{') {
        failure = {lines.line_number(), expected_got("a neighbour, maybe with its edge data in { }", line)};
        return false;
      }
      builder.add(current, table.id_of(name));
      --left;
      continue;
    }
    std::uint64_t count = 0;
    if (!parse_count(rest, ~std::uint64_t{0} / 10, count)) {
      failure = {lines.line_number(), expected_got("\"NAME COUNT\", a vertex and the number of its neighbours", line)};
      return false;
    }
    current = table.id_of(name);
    left = count;
  }
  if (left > 0) {
    failure = {lines.line_number() + 1, "expected " + std::to_string(left) + " more neighbours, got the end of the input"};
    return false;
  }
  finish(input, table, builder);
  return true;
}
