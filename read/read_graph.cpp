#include "read/read_graph.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>

#include "read/detect_format.hpp"
#include "read/parsers.hpp"

namespace {

GraphFormat chosen_format(GraphFormat format, std::string_view file_name, TextLines& lines) {
  if (format != GraphFormat::automatic) return format;
  GraphFormat by_name = format_of_name(file_name);
  // The same sample whatever the block size, so that every reader of the
  // file chooses alike.
  return by_name != GraphFormat::automatic ? by_name
                                           : format_of_text(lines.peek(DETECTION_BYTES).substr(0, DETECTION_BYTES));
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

bool read_graph(std::istream& in, GraphFormat format, std::string_view file_name, GraphInput& input,
                ReadFailure& failure) {
  try {
    TextLines lines(in);
    input.format = chosen_format(format, file_name, lines);
    return parse(lines, input.format, input, failure);
  } catch (const UnreadableInput& e) {
    failure = {0, e.what(), false};
  } catch (const std::bad_alloc&) {
    failure = {0, "out of memory", false};
  }
  return false;
}

bool read_graph_file(const std::string& path, GraphFormat format, GraphInput& input, ReadFailure& failure) {
  if (path == "-") return read_graph(std::cin, format, "", input, failure);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    failure = {0, std::strerror(errno), false, true};
    return false;
  }
  return read_graph(file, format, path, input, failure);
}
