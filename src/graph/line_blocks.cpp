#include "graph/line_blocks.hpp"

#include <algorithm>

namespace {

// Moves the bytes not yet handed out (the start of a line) to the front of
// the buffer and reads more behind them. The room read into is at least as
// large as those bytes, so a long line costs copies and reads linear in its
// length.
void refill(LineBlocks& blocks) {
  std::vector<char>& buffer = blocks.buffer;
  std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(blocks.begin),
            buffer.begin() + static_cast<std::ptrdiff_t>(blocks.end), buffer.begin());
  blocks.end -= blocks.begin;
  blocks.begin = 0;
  const std::size_t size = std::max(LINE_BLOCK_BYTES, 2 * blocks.end);
  if (buffer.size() < size) buffer.resize(size);
  const std::size_t wanted = buffer.size() - blocks.end;
  blocks.in.read(buffer.data() + blocks.end, static_cast<std::streamsize>(wanted));
  const auto got = static_cast<std::size_t>(blocks.in.gcount());
  blocks.end += got;
  // istream::read gives less than asked only at the end of the input.
  if (got < wanted) blocks.input_ended = true;
}

}  // namespace

bool next_block(LineBlocks& blocks, std::string_view& lines) {
  // Bytes already searched for a line end, before a refill.
  for (std::size_t searched = 0;;) {
    std::string_view held(blocks.buffer.data() + blocks.begin, blocks.end - blocks.begin);
    std::size_t last_newline = held.substr(searched).rfind('\n');
    if (last_newline != std::string_view::npos || (blocks.input_ended && !held.empty())) {
      lines = last_newline == std::string_view::npos ? held : held.substr(0, searched + last_newline + 1);
      blocks.begin += lines.size();
      return true;
    }
    if (blocks.input_ended) return false;
    searched = held.size();
    refill(blocks);
  }
}

std::string_view take_line(std::string_view& lines) {
  std::size_t newline = lines.find('\n');
  std::string_view line = lines.substr(0, newline);
  lines.remove_prefix(newline == std::string_view::npos ? lines.size() : newline + 1);
  return line;
}
