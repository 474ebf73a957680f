// The formats of named edges. edges is the solver's own format: '#'
// comments and empty lines skipped (tested before the '\r' goes), names
// cut at single spaces, a tab part of a name, exactly two names a line.
// snap and konect cut at spaces and tabs, skip blank lines and their own
// comment lines ('#' and '%') and ignore the columns after the second. In
// every one a first line of two words over lines of two numbers is a
// header, skipped with a note.
#include <algorithm>
#include <cassert>
#include <cctype>
#include <string>
#include <vector>

#include "read/edge_builder.hpp"
#include "read/fields.hpp"
#include "read/name_table.hpp"
#include "read/parsers.hpp"
#include "read/table_layout.hpp"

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

namespace {

// An identifier: a letter or '_' first, then letters, digits and '_'.
bool is_word(std::string_view field) {
  if (field.empty() || !(std::isalpha(static_cast<unsigned char>(field[0])) || field[0] == '_')) return false;
  for (char c : field)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// A vertex number of any length (Twitter's ids run to 19 digits).
bool is_digits(std::string_view field) {
  if (field.empty()) return false;
  for (char c : field)
    if (c < '0' || c > '9') return false;
  return true;
}

// A line that may name the columns: two different words, and for the
// formats that ignore the columns after the second, words in those too.
bool may_be_header(std::string_view text, const NamedRules& rules) {
  std::size_t at = 0;
  const std::string_view first = next_field(text, at, rules.tabs), second = next_field(text, at, rules.tabs);
  if (!is_word(first) || !is_word(second) || first == second) return false;
  for (std::string_view more = next_field(text, at, rules.tabs); !more.empty(); more = next_field(text, at, rules.tabs))
    if (!is_word(more)) return false;
  return true;
}

// A line that names the columns whatever follows: the usual names of the
// two ends (source target, from to, protein1 protein2, ...).
bool names_columns(std::string_view text, const NamedRules& rules) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (std::string_view field = next_field(text, at, rules.tabs); !field.empty(); field = next_field(text, at, rules.tabs))
    fields.emplace_back(field);
  return names_the_ends(fields, false);
}

// The first line of `lines`, not consumed.
std::string_view first_line(TextLines& lines) {
  constexpr std::size_t LOOKED_AT = 256;
  const std::string_view start = lines.peek(LOOKED_AT).substr(0, LOOKED_AT);
  return without_return(start.substr(0, start.find('\n')));
}

// A KONECT bipartite file ("% bip" first): the two sides are both numbered
// from 1, so right vertex j is read as n_left + j, n_left being the largest
// left vertex number, and no vertex of one side merges with one of the other.
bool parse_bipartite(TextLines& lines, GraphInput& input, ReadFailure& failure) {
  constexpr std::uint64_t LARGEST_SIDE_NUMBER = std::uint64_t{1} << 60;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
  std::uint64_t n_left = 0;
  std::string_view line;
  while (lines.next(line)) {
    if (line.empty() || line[0] == '%') continue;
    const std::string_view text = without_return(line);
    std::size_t at = 0;
    const std::string_view left = next_field(text, at, true), right = next_field(text, at, true);
    if (left.empty()) continue;
    std::uint64_t a = 0, b = 0;
    if (!parse_count(left, LARGEST_SIDE_NUMBER, a) || !parse_count(right, LARGEST_SIDE_NUMBER, b)) {
      failure = {lines.line_number(),
                 expected_got("a left and a right vertex number (a bipartite file numbers each side from 1)", line)};
      return false;
    }
    if (pairs.size() == pairs.capacity()) check_watch(lines.watch(), 2 * pairs.capacity() * sizeof pairs[0]);
    pairs.emplace_back(a, b);
    n_left = std::max(n_left, a);
  }
  NameTable table(lines.watch());
  EdgeBuilder builder(lines.watch());
  for (auto [a, b] : pairs) {
    const VertexId u = table.id_of(std::to_string(a));
    builder.add(u, table.id_of(std::to_string(n_left + b)));
  }
  input.graph = build_graph(table.size(), builder);
  input.names = table.take_names();
  input.notes.push_back("a bipartite file: right vertex j is named " + std::to_string(n_left) +
                        " + j, after the largest left vertex number");
  return true;
}

}  // namespace

bool parse_named(TextLines& lines, GraphFormat format, FirstLine first_line_is, GraphInput& input,
                 ReadFailure& failure) {
  const NamedRules rules = rules_of(format);
  if (format == GraphFormat::konect) {
    const std::string_view first = first_line(lines);
    std::size_t at = 1;
    if (!first.empty() && first[0] == '%' && next_field(first, at, true) == "bip")
      return parse_bipartite(lines, input, failure);
  }
  NameTable table(lines.watch());
  EdgeBuilder builder(lines.watch());
  NumberPipeline pipeline;
  // snap and konect: a file whose first edge joins two numbers must number
  // every vertex, so that a line of another format is not taken for names.
  const bool numbers_checked = rules.extra;
  enum class Numbering { unknown, numbers, names } numbering = Numbering::unknown;
  // The first line while it may be a header: two words held until the
  // next line shows whether numbers follow them.
  bool first_line_seen = false;
  std::string held_first, held_second, held_text;
  std::uint64_t held_line = 0;
  const auto add_names = [&](std::string_view first, std::string_view second) {
    pipeline.drain(table, builder);
    VertexId u = table.id_of(first);
    builder.add(u, table.id_of(second));
  };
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
    if (!first_line_seen) {
      first_line_seen = true;
      const bool header = first_line_is == FirstLine::header ||
                          (first_line_is == FirstLine::guessed && names_columns(text, rules));
      if (header) {
        input.notes.push_back("line " + std::to_string(lines.line_number()) + " \"" +
                              std::string(text.substr(0, QUOTED_LINE_BYTES)) + "\" taken as a header and skipped");
        continue;
      }
      if (first_line_is == FirstLine::guessed && may_be_header(text, rules)) {
        held_first = first;
        held_second = second;
        held_text = text.substr(0, QUOTED_LINE_BYTES);
        held_line = lines.line_number();
        continue;
      }
    } else if (held_line != 0) {
      if (is_digits(first) && is_digits(second)) {
        input.notes.push_back("line " + std::to_string(held_line) + " \"" + held_text +
                              "\" taken as a header and skipped");
      } else {
        add_names(held_first, held_second);
        numbering = Numbering::names;
      }
      held_line = 0;
    }
    if (numbers_checked) {
      const bool numbers = is_digits(first) && is_digits(second);
      if (numbering == Numbering::unknown) numbering = numbers ? Numbering::numbers : Numbering::names;
      if (numbering == Numbering::numbers && !numbers) {
        failure = {lines.line_number(), expected_got("two vertex numbers, as on the lines before", line)};
        return false;
      }
    }
    if (first == second) continue;
    // Names are resolved in line order, the held-back lines first, so that
    // the ids follow the names' first appearance.
    std::uint64_t a = 0, b = 0;
    if (NameTable::numeric(first, a) && NameTable::numeric(second, b)) {
      pipeline.push(a, b, table, builder);
      continue;
    }
    add_names(first, second);
  }
  if (held_line != 0) add_names(held_first, held_second);
  pipeline.drain(table, builder);
  input.graph = build_graph(table.size(), builder);
  input.names = table.take_names();
  return true;
}
