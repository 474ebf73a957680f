#include "read/read_graph.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>

#include "read/detect_format.hpp"
#include "read/parsers.hpp"

namespace {

// The format the first lines show; edges when they show none.
GraphFormat format_of_lines(TextLines& lines) {
  // A longer sample only while the whole lines of the shorter do not
  // decide: the choice is that of the first DETECTION_BYTES whatever the
  // block size, so that every reader of the file chooses alike.
  for (std::size_t bytes = FIRST_DETECTION_BYTES;; bytes *= 2) {
    const std::string_view sample = lines.peek(bytes);
    GraphFormat chosen = GraphFormat::edges;
    if (decide_format_of_text(sample.substr(0, bytes), chosen)) return chosen;
    if (sample.size() < bytes || bytes >= DETECTION_BYTES) return GraphFormat::edges;
  }
}

bool is_tsv_name(std::string_view name) {
  if (name.size() >= 3 && name.substr(name.size() - 3) == ".gz") name.remove_suffix(3);
  return name.size() >= 4 && name.substr(name.size() - 4) == ".tsv";
}

GraphFormat chosen_format(GraphFormat format, std::string_view file_name, TextLines& lines) {
  if (format != GraphFormat::automatic) return format;
  GraphFormat by_name = format_of_name(file_name);
  // A .tsv file whose lines SNAP reads (ids without spaces between tabs)
  // stays snap, as it was read before csv: its numbers stay numbers.
  if (by_name == GraphFormat::csv && is_tsv_name(file_name))
    return format_of_lines(lines) == GraphFormat::snap ? GraphFormat::snap : GraphFormat::csv;
  if (by_name != GraphFormat::automatic) return by_name;
  return format_of_lines(lines);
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

bool parse(TextLines& lines, GraphFormat format, GraphInput& input, ReadFailure& failure) {
  switch (format) {
    case GraphFormat::gml:
      return parse_gml(lines, input, failure);
    case GraphFormat::graphml:
      return parse_graphml(lines, input, failure);
    case GraphFormat::pajek:
      return parse_pajek(lines, input, failure);
    case GraphFormat::csv:
      return parse_csv(lines, input, failure);
    case GraphFormat::mtx:
      return parse_mtx(lines, input, failure);
    case GraphFormat::metis:
      return parse_metis(lines, input, failure);
    case GraphFormat::dimacs:
    case GraphFormat::pace:
      return parse_dimacs(lines, format, input, failure);
    default:
      return parse_named(lines, format, input, failure);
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
    input.format = chosen_format(format, file_name, *lines);
    return parse(*lines, input.format, input, failure);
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
