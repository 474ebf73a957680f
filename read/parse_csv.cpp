// CSV and TSV edge lists: the first two fields of each line are the ends
// of an edge, the others (weights, types) are passed over. The separator
// is the first of ',', ';' and tab found in the first line; spaces around
// a field are trimmed and a field in double quotes loses them ("" inside
// standing for one quote). A first line that names the columns is skipped
// with a note: its first two fields are both no numbers, and either are
// the usual column names (source, target, from, to, ...) or stand over a
// line of two numbers. Blank lines and '#' lines are skipped.
#include <string>

#include "read/edge_builder.hpp"
#include "read/fields.hpp"
#include "read/name_table.hpp"
#include "read/parsers.hpp"

namespace {

constexpr char SEPARATORS[] = {',', ';', '\t'};

// Column names that make a first line a header whatever follows.
constexpr std::string_view COLUMN_NAMES[] = {"source", "target", "from", "to", "src", "dst", "node1", "node2",
                                             "u", "v", "id1", "id2", "sender", "receiver", "head", "tail"};

// The field of `line` from `at` up to the next separator, trimmed and
// unquoted; `at` moves past the separator (npos after the last field).
std::string next_csv_field(std::string_view line, std::size_t& at, char separator) {
  if (at == std::string_view::npos) return {};
  const std::size_t end = line.find(separator, at);
  std::string_view field = line.substr(at, end == std::string_view::npos ? end : end - at);
  at = end == std::string_view::npos ? end : end + 1;
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    std::string text;
    field = field.substr(1, field.size() - 2);
    for (std::size_t i = 0; i < field.size(); ++i) {
      text += field[i];
      if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
    }
    return text;
  }
  return std::string(field);
}

// A number as a column holds one: digits, maybe a sign, a point, an exponent.
bool looks_numeric(const std::string& field) {
  if (field.empty()) return false;
  bool digit = false;
  for (char c : field) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E') {
      return false;
    }
  }
  return digit;
}

bool is_column_name(std::string field) {
  for (char& c : field)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (std::string_view name : COLUMN_NAMES)
    if (field == name) return true;
  return false;
}

struct CsvLine {
  std::string first, second;
  bool ok = false;  // both fields there and not empty
};

CsvLine split(std::string_view text, char separator) {
  CsvLine line;
  std::size_t at = 0;
  line.first = next_csv_field(text, at, separator);
  if (at == std::string_view::npos) return line;
  line.second = next_csv_field(text, at, separator);
  line.ok = !line.first.empty() && !line.second.empty();
  return line;
}

}  // namespace

bool parse_csv(TextLines& lines, GraphInput& input, ReadFailure& failure) {
  NameTable table(lines.watch());
  EdgeBuilder builder(lines.watch());
  char separator = 0;
  std::string what;
  // The first line while it may be a header: held until the next line decides.
  CsvLine held;
  std::string held_text;
  std::uint64_t held_line = 0;
  bool first = true;
  const auto add = [&](const CsvLine& edge) {
    const VertexId u = table.id_of(edge.first);
    builder.add(u, table.id_of(edge.second));
  };
  std::string_view line;
  while (lines.next(line)) {
    const std::string_view text = without_return(line);
    if (is_blank(text) || text[0] == '#') continue;
    if (separator == 0) {
      for (char c : SEPARATORS)
        if (separator == 0 && text.find(c) != std::string_view::npos) separator = c;
      if (separator == 0) {
        failure = {lines.line_number(), expected_got("two fields separated by a comma, a semicolon or a tab", line)};
        return false;
      }
      what = std::string("two fields separated by ") +
             (separator == ',' ? "commas" : separator == ';' ? "semicolons" : "tabs");
    }
    const CsvLine edge = split(text, separator);
    if (!edge.ok) {
      failure = {lines.line_number(), expected_got(what, line)};
      return false;
    }
    if (first) {
      first = false;
      if (!looks_numeric(edge.first) && !looks_numeric(edge.second)) {
        if (is_column_name(edge.first) && is_column_name(edge.second)) {
          input.notes.push_back("line " + std::to_string(lines.line_number()) + " \"" +
                                std::string(text.substr(0, QUOTED_LINE_BYTES)) + "\" taken as a header and skipped");
          continue;
        }
        held = edge;
        held_text = std::string(text.substr(0, QUOTED_LINE_BYTES));
        held_line = lines.line_number();
        continue;
      }
    }
    if (held.ok) {
      if (looks_numeric(edge.first) && looks_numeric(edge.second))
        input.notes.push_back("line " + std::to_string(held_line) + " \"" + held_text +
                              "\" taken as a header and skipped");
      else
        add(held);
      held.ok = false;
    }
    add(edge);
  }
  if (held.ok) add(held);
  input.graph = build_graph(table.size(), builder);
  input.names = table.take_names();
  return true;
}
