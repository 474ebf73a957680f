// Whole-file text input for the checker, and the error every part of the
// checker throws on input it cannot use (exit status 2).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Bad input or an unusable file; what() is the one-line message without the
// program name, naming the file and, where there is one, the line.
struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Name used in messages for the standard input.
inline constexpr const char* kStandardInputName = "standard input";

// The whole content of `path`, or of the standard input when `path` is "-".
// Throws InputError naming the file when it cannot be opened or read
// (a directory included).
std::string read_whole_file(const std::string& path);

// The lines of `text`: each ends at a newline, which is not part of it; a
// last line without one still counts. Views point into `text`.
std::vector<std::string_view> split_lines(std::string_view text);

// The line of `text` that begins at `start`, as split_lines cuts it; moves
// `start` to the beginning of the next one. For walking a large text
// without a view per line.
std::string_view next_line(std::string_view text, std::size_t& start);

// How many lines split_lines finds in `text`.
std::size_t line_count(std::string_view text);
