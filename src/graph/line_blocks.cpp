#include "graph/line_blocks.hpp"

#include <algorithm>
#include <utility>

namespace {

// Moves the bytes not yet handed out (the start of a line) to the front of
// the buffer and reads more behind them. The room read into is at least as
// large as those bytes, so a long line costs copies and reads linear in its
// length.
void refill(LineBlocks& blocks) {
  const std::size_t held = blocks.end - blocks.begin;
  const std::size_t size = std::max(LINE_BLOCK_BYTES, 2 * held);
  if (blocks.size < size) {
    auto larger = std::make_unique_for_overwrite<char[]>(size);
    std::copy(blocks.buffer.get() + blocks.begin, blocks.buffer.get() + blocks.end, larger.get());
    blocks.buffer = std::move(larger);
    blocks.size = size;
  } else {
    std::copy(blocks.buffer.get() + blocks.begin, blocks.buffer.get() + blocks.end, blocks.buffer.get());
  }
  blocks.end = held;
  blocks.begin = 0;
  const std::size_t wanted = blocks.size - blocks.end;
  blocks.in.read(blocks.buffer.get() + blocks.end, static_cast<std::streamsize>(wanted));
  const auto got = static_cast<std::size_t>(blocks.in.gcount());
  blocks.end += got;
  // istream::read gives less than asked only at the end of the input.
  if (got < wanted) blocks.input_ended = true;
}

}  // namespace

bool next_block(LineBlocks& blocks, std::string_view& lines) {
  // Bytes already searched for a line end, before a refill.
  for (std::size_t searched = 0;;) {
    std::string_view held(blocks.buffer.get() + blocks.begin, blocks.end - blocks.begin);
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
