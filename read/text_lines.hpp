// The lines of an input, read in large blocks and handed out as views of
// the buffer. Lines end at '\n' (or another byte set); a last line without one still counts. A
// line may be at most a set number of bytes long, so that an input with no
// line ends (/dev/zero) is refused at once instead of filling the memory.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "read/input_bytes.hpp"
#include "read/read_watch.hpp"

// Bytes asked of the input per read.
constexpr std::size_t TEXT_BLOCK_BYTES = std::size_t{1} << 18;

// Longest line of every file but METIS vertex lines, without its '\n'.
constexpr std::size_t MOST_LINE_BYTES = std::size_t{1} << 20;

// A line longer than the reader allows.
struct LineTooLong {
  std::uint64_t line;  // its number, from 1
  std::size_t most;    // the bytes a line may hold
};

class TextLines {
 public:
  // `watch` (may be null) is asked once per block read and before the
  // buffer grows; it must outlive the lines.
  explicit TextLines(std::istream& in, const ReadWatch* watch = nullptr)
      : bytes_(in), buffer_(TEXT_BLOCK_BYTES), watch_(watch) {}

  // The next line without its '\n'; false at the end. The view stays
  // valid until the next call. Throws LineTooLong past the line limit.
  bool next(std::string_view& line);

  // The number of the line `next` gave last, from 1.
  std::uint64_t line_number() const { return line_number_; }

  // The text not handed out yet, at least `bytes` of it unless the input
  // ends first; nothing is consumed.
  std::string_view peek(std::size_t bytes);

  // Passes over the first `bytes` of the text not handed out yet, which a
  // peek has shown; the line count stays.
  void skip(std::size_t bytes) {
    assert(bytes <= end_ - begin_);
    begin_ += bytes;
  }

  // Sets the byte that ends a line from now on ('\n' at first; '\r' for
  // text with old Mac line ends).
  void set_line_end(char end) { line_end_ = end; }

  // Sets the longest line allowed from now on (MOST_LINE_BYTES at first).
  void set_line_limit(std::size_t bytes) { line_limit_ = bytes; }

  const ReadWatch* watch() const { return watch_; }

 private:
  // Reads another block behind what is held; false when the input ended.
  bool fill();

  InputBytes bytes_;
  std::vector<char> buffer_;
  const ReadWatch* watch_;
  std::size_t begin_ = 0;  // first byte not handed out
  std::size_t end_ = 0;    // one past the last byte read
  bool ended_ = false;
  std::uint64_t line_number_ = 0;
  std::size_t line_limit_ = MOST_LINE_BYTES;
  char line_end_ = '\n';
};

// The rest of the text at once, for the formats read as a whole (JSON,
// DOT); the watch is asked as it grows.
std::string whole_text(TextLines& lines);
