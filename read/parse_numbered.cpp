// The numbered formats: vertices 1..n, declared by a header line.
#include <algorithm>
#include <array>
#include <string>

#include "read/edge_builder.hpp"
#include "read/fields.hpp"
#include "read/parsers.hpp"

namespace {

// Most vertices a numbered graph may declare: ids must fit a VertexId.
constexpr std::uint64_t MOST_VERTICES = (std::uint64_t{1} << 32) - 2;

// Bytes the reader holds for each vertex a header declares, whether it
// has edges or not: its name, its offset and weight in the graph and its
// count while the graph is built.
constexpr std::size_t BYTES_PER_DECLARED_VERTEX = 48;

// Names made between two looks at the watch.
constexpr std::uint64_t NAMES_PER_LOOK = std::uint64_t{1} << 20;

// Largest number taken in a count field before it is refused.
constexpr std::uint64_t LARGEST_COUNT = std::uint64_t{1} << 62;

// Case-insensitive equality with a lower-case word.
bool same_word(std::string_view text, std::string_view lower) {
  // The lengths are compared first because the loop reads both views with one index.
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != lower[i] && text[i] != lower[i] - 'a' + 'A') return false;
  return true;
}

// `words` must be written in lower case, as same_word asks of its second argument.
bool is_one_of(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words)
    if (same_word(text, word)) return true;
  return false;
}

// The line number is that of the line `next` gave last, so this must be called before another line
// is read.
bool fail(ReadFailure& failure, const TextLines& lines, std::string what, std::string_view line) {
  failure = {lines.line_number(), expected_got(what, line)};
  return false;
}

// The input ended where `what` was expected.
bool fail_at_end(ReadFailure& failure, const TextLines& lines, std::string what) {
  failure = {lines.line_number() + 1, "expected " + what + ", got the end of the input"};
  return false;
}

// The vertex `field` names, 1..n, as an id; false when it is no such number.
bool vertex_of(std::string_view field, std::uint64_t n, VertexId& v) {
  std::uint64_t value = 0;
  // The file counts vertices from 1 and ids start at 0: with n = 5, field "5" gives id 4. Zero is
  // refused before the subtraction, which would wrap around in an unsigned type. `v` is left as it
  // was on failure.
  if (!parse_count(field, n, value) || value == 0) return false;
  v = static_cast<VertexId>(value - 1);
  return true;
}

std::string vertex_range(std::uint64_t n) { return "vertex numbers from 1 to " + std::to_string(n); }

void finish(GraphInput& input, std::uint64_t n, EdgeBuilder& builder) {
  input.graph = build_graph(static_cast<VertexId>(n), builder);
  input.names = numbered_names(n, builder.watch());
}

// Refuses a header (the line just read) that declares more vertices than
// the watch lets the reader hold: they are all made, edges or not.
bool declared_vertices_fit(std::uint64_t n, const TextLines& lines, ReadFailure& failure) {
  try {
    check_watch(lines.watch(), n * BYTES_PER_DECLARED_VERTEX);
  } catch (const ReadStopped& stopped) {
    if (stopped.cause != ReadStop::memory_limit) throw;
    failure = {lines.line_number(),
               "line " + std::to_string(lines.line_number()) + ": the header declares " + std::to_string(n) +
                   " vertices, more than the memory can hold",
               false};
    failure.stopped = ReadStop::memory_limit;
    return false;
  }
  return true;
}

// A Matrix Market comment or blank line, skipped.
bool mtx_skipped(std::string_view line) { return (!line.empty() && line[0] == '%') || is_blank(line); }

}  // namespace

std::vector<std::string> numbered_names(std::uint64_t n, const ReadWatch* watch) {
  std::vector<std::string> names;
  names.reserve(n);
  for (std::uint64_t i = 1; i <= n; ++i) {
    if (i % NAMES_PER_LOOK == 0) check_watch(watch);
    names.push_back(std::to_string(i));
  }
  return names;
}

bool parse_mtx(TextLines& lines, GraphInput& input, ReadFailure& failure) {
  static const char* HEADER = "\"%%MatrixMarket matrix coordinate pattern|integer|real general|symmetric\"";
  std::string_view line;
  if (!lines.next(line)) return fail_at_end(failure, lines, HEADER);
  std::string_view text = without_return(line);
  std::array<std::string_view, 5> word;
  std::size_t at = 0;
  for (auto& w : word) w = next_field(text, at, true);
  if (!same_word(word[0], "%%matrixmarket") || !same_word(word[1], "matrix") ||
      !next_field(text, at, true).empty())
    return fail(failure, lines, HEADER, line);
  if (!same_word(word[2], "coordinate"))
    return fail(failure, lines, "a coordinate matrix (an array matrix is no graph)", line);
  if (!is_one_of(word[3], {"pattern", "integer", "real", "complex"}) ||
      !is_one_of(word[4], {"general", "symmetric", "skew-symmetric", "hermitian"}))
    return fail(failure, lines, HEADER, line);
  const bool pattern = same_word(word[3], "pattern");

  bool more = false;
  while ((more = lines.next(line)) && mtx_skipped(line)) {
  }
  if (!more) return fail_at_end(failure, lines, "the size line \"rows columns entries\"");
  text = without_return(line);
  at = 0;
  std::uint64_t rows = 0, columns = 0, entries = 0;
  if (!parse_count(next_field(text, at, true), MOST_VERTICES, rows) ||
      !parse_count(next_field(text, at, true), MOST_VERTICES, columns) ||
      !parse_count(next_field(text, at, true), LARGEST_COUNT, entries) || !next_field(text, at, true).empty())
    return fail(failure, lines, "the size line \"rows columns entries\"", line);
  if (rows != columns)
    return fail(failure, lines, "a square matrix (a rectangular one is no graph)", line);
  if (!declared_vertices_fit(rows, lines, failure)) return false;

  EdgeBuilder builder(lines.watch());
  while (lines.next(line)) {
    if (mtx_skipped(line)) continue;
    text = without_return(line);
    at = 0;
    VertexId u = 0, v = 0;
    if (!vertex_of(next_field(text, at, true), rows, u) || !vertex_of(next_field(text, at, true), rows, v) ||
        (!pattern && next_field(text, at, true).empty()))
      return fail(failure, lines,
                  (pattern ? "an entry \"row column\" with " : "an entry \"row column value\" with ") +
                      vertex_range(rows),
                  line);
    builder.add(u, v);
  }
  finish(input, rows, builder);
  return true;
}

namespace {

// A DIMACS comment line: "c" alone or followed by a space or tab.
bool dimacs_comment(std::string_view line) {
  // The '\r' goes first, so that a bare "c" in a file with "\r\n" line ends still has size 1.
  line = without_return(line);
  return !line.empty() && line[0] == 'c' && (line.size() == 1 || line[1] == ' ' || line[1] == '\t');
}

}  // namespace

bool parse_dimacs(TextLines& lines, GraphFormat format, GraphInput& input, ReadFailure& failure) {
  const bool dimacs = format == GraphFormat::dimacs;
  const char* header = dimacs ? "the header \"p edge VERTICES EDGES\"" : "the header \"p WORD VERTICES EDGES\"";
  std::string_view line;
  bool more = false;
  while ((more = lines.next(line)) && (dimacs_comment(line) || is_blank(line))) {
  }
  if (!more) return fail_at_end(failure, lines, header);
  std::string_view text = without_return(line);
  std::size_t at = 0;
  std::string_view p = next_field(text, at, true), word = next_field(text, at, true);
  std::uint64_t n = 0, m = 0;
  if (p != "p" || word.empty() || (dimacs && word != "edge" && word != "col") ||
      !parse_count(next_field(text, at, true), MOST_VERTICES, n) ||
      !parse_count(next_field(text, at, true), LARGEST_COUNT, m) || !next_field(text, at, true).empty())
    return fail(failure, lines, header, line);
  if (!declared_vertices_fit(n, lines, failure)) return false;

  const std::string edge_line = (dimacs ? "an edge \"e U V\" with " : "an edge \"U V\" with ") + vertex_range(n);
  EdgeBuilder builder(lines.watch());
  while (lines.next(line)) {
    if (dimacs_comment(line) || is_blank(line)) continue;
    text = without_return(line);
    at = 0;
    VertexId u = 0, v = 0;
    if ((dimacs && next_field(text, at, true) != "e") || !vertex_of(next_field(text, at, true), n, u) ||
        !vertex_of(next_field(text, at, true), n, v) || !next_field(text, at, true).empty())
      return fail(failure, lines, edge_line, line);
    builder.add(u, v);
  }
  finish(input, n, builder);
  return true;
}
