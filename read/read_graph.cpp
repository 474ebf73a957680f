#include "read/read_graph.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>

#include "read/detect_format.hpp"
#include "read/fields.hpp"
#include "read/parsers.hpp"
#include "read/records.hpp"
#include "read/table_layout.hpp"

namespace {

// The start of the text as its formats' signs are looked for in it: with
// '\n' for old Mac line ends.
std::string_view signs_sample(std::string_view sample, std::string& copy) {
  if (line_end_of(sample) == '\n') return sample;
  copy.assign(sample);
  for (char& c : copy)
    if (c == '\r') c = '\n';
  return copy;
}

// The format the first lines show by their signs; csv (a table) when they
// show none.
GraphFormat format_of_lines(TextLines& lines) {
  // A longer sample only while the whole lines of the shorter do not
  // decide: the choice is that of the first DETECTION_BYTES whatever the
  // block size, so that every reader of the file chooses alike.
  for (std::size_t bytes = FIRST_DETECTION_BYTES;; bytes *= 2) {
    std::string copy;
    const std::string_view peeked = lines.peek(bytes);
    const std::string_view sample = signs_sample(peeked.substr(0, bytes), copy);
    GraphFormat chosen = GraphFormat::edges;
    if (decide_format_of_text(sample, chosen)) return chosen;
    // The last line of the whole text decides too.
    if (peeked.size() < bytes && decide_format_of_text(std::string(sample) + "\n", chosen)) return chosen;
    if (peeked.size() < bytes || bytes >= DETECTION_BYTES) return GraphFormat::edges;
  }
}

// igraph's LGL: "# NAME" lines, each over lines of one neighbour, maybe
// with a weight; told from comments over an edge list by a neighbour
// alone on its line or weights with a decimal point.
bool is_lgl(std::string_view sample) {
  std::size_t names = 0;
  bool alone = false, decimals = true, first = true;
  while (!sample.empty()) {
    const std::size_t end = sample.find('\n');
    if (end == std::string_view::npos) break;
    const std::string_view line = without_return(sample.substr(0, end));
    sample.remove_prefix(end + 1);
    if (is_blank(line)) continue;
    std::size_t at = line[0] == '#' ? 1 : 0;
    const std::string_view a = next_field(line, at, true), b = next_field(line, at, true);
    const bool more = !next_field(line, at, true).empty();
    if (line[0] == '#') {
      if (a.empty()) return false;
      ++names;
    } else {
      if (first || more) return false;
      alone = alone || b.empty();
      decimals = decimals && !b.empty() && is_number(b) && b.find('.') != std::string_view::npos;
    }
    first = false;
  }
  return names >= 1 && (alone || decimals);
}

// networkx's multiline adjacency lists: "NAME COUNT" over COUNT lines of
// a neighbour, maybe with its edge data in { }, the whole sample so.
bool is_multiline(std::string_view sample) {
  std::uint64_t left = 0;
  std::size_t vertices = 0;
  bool neighbours = false;
  while (!sample.empty()) {
    const std::size_t end = sample.find('\n');
    if (end == std::string_view::npos) break;
    const std::string_view line = without_return(sample.substr(0, end));
    sample.remove_prefix(end + 1);
    if (is_blank(line) || line[0] == '#') continue;
    std::size_t at = 0;
    next_field(line, at, true);
    const std::string_view second = next_field(line, at, true);
    if (left > 0) {
      if (!second.empty() && second[0] != '{') return false;
      neighbours = true;
      --left;
      continue;
    }
    std::uint64_t count = 0;
    if (!parse_count(second, ~std::uint64_t{0} / 10, count) || !next_field(line, at, true).empty()) return false;
    left = count;
    ++vertices;
  }
  return vertices >= 2 && neighbours;
}

// The data lines of a sample (not blank, no '#' or '%' first), whole ones.
template <typename Look>
void for_each_data_line(std::string_view sample, Look look) {
  while (!sample.empty()) {
    const std::size_t end = sample.find('\n');
    if (end == std::string_view::npos) return;
    const std::string_view line = without_return(sample.substr(0, end));
    sample.remove_prefix(end + 1);
    if (!is_blank(line) && line[0] != '#' && line[0] != '%') look(line);
  }
}

// Every line of the sample reads in the solver's own format: two names
// between single spaces, '#' lines and empty ones skipped.
bool reads_as_edges(std::string_view sample) {
  bool all = true;
  while (!sample.empty() && all) {
    const std::size_t end = sample.find('\n');
    if (end == std::string_view::npos) break;
    const std::string_view line = sample.substr(0, end);
    sample.remove_prefix(end + 1);
    if (line.empty() || line[0] == '#') continue;
    const std::string_view text = without_return(line);
    std::size_t at = 0;
    all = !next_field(text, at, false).empty() && !next_field(text, at, false).empty() &&
          next_field(text, at, false).empty();
  }
  return all;
}

// A table that the fast edge-list readers take as well: names split at
// spaces (edges, two a line) or at spaces and tabs (snap, konect when '%'
// comments stand before), in its first two columns, no quotes.
GraphFormat fast_format(const TableLayout& layout, std::string_view sample) {
  if (layout.kind != TableKind::edges || layout.index || layout.source != 0 || layout.target != 1 ||
      layout.line_end != '\n')
    return GraphFormat::csv;
  if (layout.separator != SPACE_SEPARATOR && layout.separator != '\t') return GraphFormat::csv;
  bool plain = true;
  for_each_data_line(sample, [&](std::string_view line) {
    plain = plain && line.find('"') == std::string_view::npos &&
            (layout.separator == SPACE_SEPARATOR || line.find(' ') == std::string_view::npos);
  });
  if (!plain) return GraphFormat::csv;
  bool hash = false, percent = false;
  for (std::size_t at = 0; at < sample.size();) {
    hash = hash || sample[at] == '#';
    percent = percent || sample[at] == '%';
    const std::size_t end = sample.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  if (percent && !hash) return GraphFormat::konect;
  bool tabs = false;
  for_each_data_line(sample, [&tabs](std::string_view line) { tabs = tabs || line.find('\t') != std::string_view::npos; });
  if (layout.separator == SPACE_SEPARATOR && layout.fields == 2 && !tabs && !percent) return GraphFormat::edges;
  return percent ? GraphFormat::csv : GraphFormat::snap;
}

bool is_table(GraphFormat format) {
  return format == GraphFormat::csv || format == GraphFormat::matrix || format == GraphFormat::adjlist ||
         format == GraphFormat::sif;
}

// The format to read and, for a table, its layout; false with `failure`
// set when a table's layout cannot be decided for sure.
bool choose_format(GraphFormat asked, std::string_view file_name, TextLines& lines, GraphFormat& chosen,
                   TableLayout& layout, FirstLine& first_line, ReadFailure& failure) {
  first_line = FirstLine::guessed;
  chosen = asked;
  if (asked != GraphFormat::automatic && !is_table(asked)) return true;
  // Content wins over the name where it shows its format by its signs.
  if (asked == GraphFormat::automatic) {
    chosen = format_of_lines(lines);
    if (chosen != GraphFormat::csv && chosen != GraphFormat::edges) return true;
  }
  // The sample holds some lines of data, past long comments. (A later
  // peek may move the text it views: none comes.)
  std::string_view sample;
  bool whole = false;
  for (std::size_t bytes = FIRST_DETECTION_BYTES;; bytes *= 2) {
    const std::string_view got = lines.peek(bytes + 1);
    whole = got.size() <= bytes;
    sample = got.substr(0, bytes);
    bool data = false;
    for_each_data_line(sample, [&data](std::string_view) { data = true; });
    if (data || whole || bytes >= DETECTION_BYTES) break;
  }
  TableRefusal refusal;
  const auto refused = [&] {
    failure = {refusal.line, refusal.message};
    return false;
  };
  if (is_table(asked)) return decide_table(sample, whole, asked, file_name, layout, refusal) || refused();
  const GraphFormat by_name = format_of_name(file_name);
  if (by_name != GraphFormat::automatic && by_name != GraphFormat::csv) {
    chosen = by_name;
    return !is_table(chosen) || decide_table(sample, whole, chosen, file_name, layout, refusal) || refused();
  }
  if (chosen == GraphFormat::edges) return true;
  if (is_lgl(sample) || is_multiline(sample)) {
    chosen = is_lgl(sample) ? GraphFormat::lgl : GraphFormat::multiline;
    return true;
  }
  // What reads as the solver's own format reads so, but where a separator
  // other than spaces cuts every line alike (names with spaces between
  // tabs, commas or semicolons).
  const bool edges = line_end_of(sample) == '\n' && reads_as_edges(whole ? std::string(sample) + "\n" : sample);
  const bool decided = decide_text_format(sample, whole, file_name, chosen, layout, refusal);
  // Lines split at spaces that no table reads for sure are an edge list
  // with a bad line: its own message names it.
  const bool spaced_refusal = !decided && layout.separator == SPACE_SEPARATOR && layout.line_end == '\n';
  if ((edges || spaced_refusal || (!decided && refusal.no_separator)) &&
      (!decided || layout.separator == SPACE_SEPARATOR ||
                (chosen != GraphFormat::csv && chosen != GraphFormat::matrix))) {
    chosen = GraphFormat::edges;
    if (decided && layout.separator == SPACE_SEPARATOR) first_line = layout.header ? FirstLine::header : FirstLine::edge;
    return true;
  }
  if (!decided) return refused();
  if (chosen == GraphFormat::csv) {
    chosen = fast_format(layout, sample);
    if (chosen != GraphFormat::csv) first_line = layout.header ? FirstLine::header : FirstLine::edge;
  }
  return true;
}

// The UTF-8 byte-order mark some editors put first.
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Bytes of the start looked at for the NULs of UTF-16 text.
constexpr std::size_t UTF16_SAMPLE_BYTES = 64;

// True when `start` is UTF-16 text: a byte-order mark of either order, or
// a NUL in every other byte of its first ones (and in no byte between).
bool is_utf16(std::string_view start) {
  if (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF") return true;
  start = start.substr(0, UTF16_SAMPLE_BYTES);
  if (start.size() < 4) return false;
  // NULs where the high bytes of ASCII characters stand, none between.
  for (std::size_t parity : {0, 1}) {
    bool every_other = true;
    for (std::size_t i = 0; i < start.size() && every_other; ++i) every_other = (start[i] == '\0') == (i % 2 == parity);
    if (every_other) return true;
  }
  return false;
}

// Looks at the start of the text: skips a UTF-8 byte-order mark, refuses
// UTF-16 text and, for the automatic choice, the formats not read. False
// with `failure` set when the file is refused.
bool check_start(TextLines& lines, GraphFormat format, ReadFailure& failure) {
  std::string_view start = lines.peek(FIRST_DETECTION_BYTES);
  if (is_utf16(start)) {
    failure = {1, "expected UTF-8 or ASCII text, got UTF-16 text (convert it: iconv -f UTF-16 -t UTF-8)"};
    return false;
  }
  if (start.substr(0, UTF8_BOM.size()) == UTF8_BOM) {
    lines.skip(UTF8_BOM.size());
    start = lines.peek(FIRST_DETECTION_BYTES);
  }
  if (format != GraphFormat::automatic) return true;
  const UnreadFormat unread = unread_format(start.substr(0, FIRST_DETECTION_BYTES));
  if (unread.what.empty()) return true;
  std::string known;
  for (const std::string& name : graph_format_names())
    if (name != "auto") known += (known.empty() ? "" : ", ") + name;
  failure = {unread.line, "this is " + unread.what + ", a format not read; the formats read are " + known};
  return false;
}

bool parse(TextLines& lines, GraphFormat format, const TableLayout& layout, FirstLine first_line, GraphInput& input,
           ReadFailure& failure) {
  switch (format) {
    case GraphFormat::gml:
      return parse_gml(lines, input, failure);
    case GraphFormat::graphml:
    case GraphFormat::gexf:
      return parse_graphml(lines, format, input, failure);
    case GraphFormat::pajek:
      return parse_pajek(lines, input, failure);
    case GraphFormat::csv:
    case GraphFormat::matrix:
    case GraphFormat::adjlist:
    case GraphFormat::sif:
      return parse_table(lines, layout, input, failure);
    case GraphFormat::json:
      return parse_json(lines, input, failure);
    case GraphFormat::dot:
      return parse_dot(lines, input, failure);
    case GraphFormat::vna:
      return parse_vna(lines, input, failure);
    case GraphFormat::lgl:
      return parse_lgl(lines, input, failure);
    case GraphFormat::multiline:
      return parse_multiline(lines, input, failure);
    case GraphFormat::mtx:
      return parse_mtx(lines, input, failure);
    case GraphFormat::metis:
      return parse_metis(lines, input, failure);
    case GraphFormat::dimacs:
    case GraphFormat::pace:
      return parse_dimacs(lines, format, input, failure);
    default:
      return parse_named(lines, format, first_line, input, failure);
  }
}

}  // namespace

ReadFailure line_too_long(const LineTooLong& e) {
  return {e.line, "line " + std::to_string(e.line) + " is longer than " + std::to_string(e.most) +
                      " bytes, the most a line may hold",
          false};
}

ReadFailure stopped_at(ReadStop cause, std::uint64_t line) {
  ReadFailure failure{line, "", false};
  failure.stopped = cause;
  failure.message = (cause == ReadStop::stop ? "stopped at line " : "memory ran out at line ") + std::to_string(line);
  return failure;
}

bool read_graph(std::istream& in, GraphFormat format, std::string_view file_name, GraphInput& input,
                ReadFailure& failure, const ReadWatch& watch) {
  std::unique_ptr<TextLines> lines;
  try {
    lines = std::make_unique<TextLines>(in, &watch);
    if (!check_start(*lines, format, failure)) return false;
    TableLayout layout;
    FirstLine first_line = FirstLine::guessed;
    if (!choose_format(format, file_name, *lines, input.format, layout, first_line, failure)) return false;
    return parse(*lines, input.format, layout, first_line, input, failure);
  } catch (const UnreadableInput& e) {
    failure = {0, e.what(), false};
  } catch (const LineTooLong& e) {
    failure = line_too_long(e);
  } catch (const ReadStopped& e) {
    failure = stopped_at(e.cause, lines ? lines->line_number() + 1 : 1);
  } catch (const std::bad_alloc&) {
    failure = {0, "out of memory", false};
  }
  return false;
}

GraphFormat format_to_read(std::string_view text, GraphFormat format, std::string_view file_name) {
  std::istringstream in{std::string(text.substr(0, DETECTION_BYTES))};
  TextLines lines(in);
  GraphFormat chosen = GraphFormat::edges;
  TableLayout layout;
  FirstLine first_line = FirstLine::guessed;
  ReadFailure failure;
  if (!choose_format(format, file_name, lines, chosen, layout, first_line, failure)) return GraphFormat::edges;
  // An edge list under a header is read as a table would be.
  return chosen == GraphFormat::edges && first_line == FirstLine::header ? GraphFormat::csv : chosen;
}

bool read_graph_file(const std::string& path, GraphFormat format, GraphInput& input, ReadFailure& failure,
                     const ReadWatch& watch) {
  if (path == "-") return read_graph(std::cin, format, "", input, failure, watch);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    failure = {0, std::strerror(errno), false, true};
    return false;
  }
  return read_graph(file, format, path, input, failure, watch);
}
