// The lines of an input, read in large blocks and handed out as views of
// the buffer. Lines end at '\n'; a last line without one still counts.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "read/input_bytes.hpp"

// Bytes asked of the input per read.
constexpr std::size_t TEXT_BLOCK_BYTES = std::size_t{1} << 18;

class TextLines {
 public:
  explicit TextLines(std::istream& in) : bytes_(in), buffer_(TEXT_BLOCK_BYTES) {}

  // The next line without its '\n'; false at the end. The view stays
  // valid until the next call.
  bool next(std::string_view& line);

  // The number of the line `next` gave last, from 1.
  std::uint64_t line_number() const { return line_number_; }

  // The text not handed out yet, at least `bytes` of it unless the input
  // ends first; nothing is consumed.
  std::string_view peek(std::size_t bytes);

 private:
  // Reads another block behind what is held; false when the input ended.
  bool fill();

  InputBytes bytes_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first byte not handed out
  std::size_t end_ = 0;    // one past the last byte read
  bool ended_ = false;
  std::uint64_t line_number_ = 0;
};
