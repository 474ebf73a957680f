// Lines of a stream read in large blocks: one read call per block instead
// of one per line, and the lines handed out a block at a time as a view of
// the buffer.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <string_view>

// Bytes asked of the stream per read.
constexpr std::size_t LINE_BLOCK_BYTES = std::size_t{1} << 18;

// A stream being cut into blocks of whole lines. Lines end at '\n'; a last
// line without one still counts, and an empty input has no line. A line
// longer than a block makes the buffer grow to hold it.
struct LineBlocks {
  explicit LineBlocks(std::istream& in) : in(in) {}

  std::istream& in;           // read with istream::read, so its exception mask applies
  // The bytes read and not yet handed out, from `begin`; `size` bytes of
  // room, left uninitialised until read into, so only the pages a read
  // fills are ever touched.
  std::unique_ptr<char[]> buffer;
  std::size_t size = 0;
  std::size_t begin = 0;      // first byte of buffer not yet handed out
  std::size_t end = 0;        // one past the last byte read into buffer
  bool input_ended = false;   // the stream has given all it has
};

// The next run of whole lines in `lines`: every line in it ends with '\n'
// except, at the end of the input, the last one. False when nothing is
// left. The view stays valid until the next call.
bool next_block(LineBlocks& blocks, std::string_view& lines);

// Cuts the first line off `lines` and returns it without its '\n'.
std::string_view take_line(std::string_view& lines);
