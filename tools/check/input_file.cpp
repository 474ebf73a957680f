/*
 * Reads whole inputs into memory and cuts text into lines without copying it. next_line does the
 * cutting and moves a cursor, which split_lines repeats until the text is used up. line_count
 * reaches the same number from the newlines alone, building no views.
 */
#include "tools/check/input_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Reads `file` to its end; false on a read error, with errno set.
bool read_stream(std::FILE* file, std::string& out) {
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, got);
  // fread returns 0 both at the end and on an error, so the stream's error flag has to tell them
  // apart.
  return !std::ferror(file);
}

}  // namespace

std::string read_whole_file(const std::string& path) {
  std::string text;
  if (path == "-") {
    if (!read_stream(stdin, text))
      throw InputError(std::string("cannot read ") + kStandardInputName + ": " + std::strerror(errno));
    return text;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw InputError("cannot open " + path + ": " + std::strerror(errno));
  bool ok = read_stream(file, text);
  // Saved here because fclose may change errno before the message is built.
  int error = errno;
  std::fclose(file);
  if (!ok) throw InputError("cannot read " + path + ": " + std::strerror(error));
  return text;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) lines.push_back(next_line(text, start));
  return lines;
}

std::string_view next_line(std::string_view text, std::size_t& start) {
  std::size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(start, end - start);
  // Without a final newline this lands one past text.size(), so callers must test `start <
  // text.size()` before the next call; substr throws from there.
  start = end + 1;
  return line;
}

std::size_t line_count(std::string_view text) {
  std::size_t newlines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  return newlines + (!text.empty() && text.back() != '\n' ? 1 : 0);
}
