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

GraphFormat chosen_format(GraphFormat format, std::string_view file_name, TextLines& lines) {
  if (format != GraphFormat::automatic) return format;
  GraphFormat by_name = format_of_name(file_name);
  if (by_name != GraphFormat::automatic) return by_name;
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

bool parse(TextLines& lines, GraphFormat format, GraphInput& input, ReadFailure& failure) {
  switch (format) {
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
