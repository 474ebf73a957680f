/*
 * Cuts a byte source into lines through one buffer, where begin_ to end_ bounds the bytes read but
 * not yet handed out. When those run short, next and peek call fill, which may move or reallocate
 * the buffer, so a returned view holds only until the next fill. whole_text drains the same buffer
 * block by block.
 */
#include "read/text_lines.hpp"

#include <algorithm>
#include <cstring>

bool TextLines::fill() {
  if (ended_) return false;
  check_watch(watch_);
  // Keep what is not handed out at the front, and room for a block after it.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (buffer_.size() - end_ < TEXT_BLOCK_BYTES) {
    const std::size_t size = std::max(2 * buffer_.size(), end_ + TEXT_BLOCK_BYTES);
    check_watch(watch_, size);
    buffer_.resize(size);
  }
  std::size_t got = bytes_.read(buffer_.data() + end_, buffer_.size() - end_);
  end_ += got;
  // A short read is not the end, only one of 0 bytes.
  ended_ = got == 0;
  return !ended_;
}

bool TextLines::next(std::string_view& line) {
  std::size_t searched = begin_;
  for (;;) {
    const void* found = std::memchr(buffer_.data() + searched, line_end_, end_ - searched);
    if (found) {
      std::size_t at = static_cast<const char*>(found) - buffer_.data();
      if (at - begin_ > line_limit_) throw LineTooLong{line_number_ + 1, line_limit_};
      line = std::string_view(buffer_.data() + begin_, at - begin_);
      begin_ = at + 1;
      ++line_number_;
      return true;
    }
    std::size_t held = end_ - begin_;
    if (held > line_limit_) throw LineTooLong{line_number_ + 1, line_limit_};
    if (!fill()) break;
    // fill may have moved the held bytes to the front: with 10 held from 90, the search resumes at
    // 10, not 100.
    searched = begin_ + held;
  }
  // A final line end yields no extra empty line; a last line without one is still returned.
  if (begin_ == end_) return false;
  line = std::string_view(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  ++line_number_;
  return true;
}

std::string_view TextLines::peek(std::size_t bytes) {
  while (end_ - begin_ < bytes && fill()) {
  }
  return std::string_view(buffer_.data() + begin_, end_ - begin_);
}

std::string whole_text(TextLines& lines) {
  std::string text;
  for (;;) {
    const std::string_view block = lines.peek(TEXT_BLOCK_BYTES);
    if (block.empty()) return text;
    check_watch(lines.watch(), text.size() + block.size());
    text.append(block);
    lines.skip(block.size());
  }
}
