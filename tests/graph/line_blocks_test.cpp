// Cutting a stream into lines a block at a time: whatever the block
// boundaries, the lines are those std::getline gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "graph/line_blocks.hpp"

namespace {

// The lines as std::getline gives them.
std::vector<std::string> getline_lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  // A last line without a newline still counts, since getline fails only when it extracts nothing:
  // "a b\nb c" gives two lines, while "a b\n" gives one and no empty line after it.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> block_lines(std::istream& in) {
  LineBlocks blocks(in);
  std::vector<std::string> lines;
  std::string_view block;
  // The inner loop ends only because take_line shortens the block it is given. Each line is copied
  // into a string at once, so the result does not depend on how long the block's bytes stay valid.
  while (next_block(blocks, block))
    while (!block.empty()) lines.emplace_back(take_line(block));
  return lines;
}

// A stream buffer that hands out its text `piece` bytes at a time, as a
// pipe does.
class PieceBuffer : public std::streambuf {
 public:
  PieceBuffer(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}

 protected:
  // Runs when the stream has used up the current piece. With 10000 bytes and a piece of 4093, the
  // calls hand out 4093, 4093 and 1814 bytes, then report the end.
  int_type underflow() override {
    if (at_ == text_.size()) return traits_type::eof();
    std::size_t n = std::min(piece_, text_.size() - at_);
    setg(text_.data() + at_, text_.data() + at_, text_.data() + at_ + n);
    at_ += n;
    // Reading through gptr needs a non-empty piece, so piece_ must be positive. The conversion
    // keeps a 0xff byte distinct from eof.
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string text_;
  std::size_t piece_;
  // Bytes handed out so far, which is also where the next piece starts.
  std::size_t at_ = 0;
};

const std::size_t B = LINE_BLOCK_BYTES;

// Short lines up to `bytes` in all, then `tail`.
std::string filler(std::size_t bytes, const std::string& tail) {
  std::string text;
  // The longest line added, "u9972 w\n", has 8 bytes, so at least 5 bytes remain after the loop.
  // The line of x's and its newline then fill the text to exactly `bytes`, which must not be 0 or
  // the subtraction below would wrap.
  for (std::size_t i = 0; text.size() + 12 < bytes; ++i) text += "u" + std::to_string(i % 9973) + " w\n";
  text.append(bytes - text.size() - 1, 'x');
  text += '\n';
  return text + tail;
}

struct LinesCase {
  const char* name;
  std::string text;
};

// The filler length places the tail around offset B: B - 3 leaves "acr" before it and "oss the
// boundary" after it, and B - 1 splits "\r\n" between its two bytes.
const LinesCase kLines[] = {
    {"empty", ""},
    {"one_line_without_newline", "a b"},
    {"one_line", "a b\n"},
    {"empty_lines", "\n\n\n"},
    {"last_line_without_newline", "a b\nb c"},
    {"newline_is_the_last_byte_of_a_block", filler(B, "next line\n")},
    {"line_across_a_block_boundary", filler(B - 3, "across the boundary\nend")},
    {"carriage_return_ends_a_block", filler(B - 1, "\r\n") + "a b\r\n"},
    {"line_longer_than_a_block", "a b\n" + std::string(3 * B + 17, 'n') + " m\nc d\n"},
    {"long_line_at_the_end_without_newline", "a b\n" + std::string(2 * B, 'n')},
    {"many_blocks_of_short_lines", filler(5 * B + 123, "last")},
};

class LineBlocksCut : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LineBlocksCut, GivesTheLinesOfGetline) {
  const std::string& text = GetParam().text;
  std::istringstream in(text);
  EXPECT_EQ(block_lines(in), getline_lines(text));
  // The same text arriving in small, uneven pieces.
  PieceBuffer pieces(text, 4093);
  std::istream piecewise(&pieces);
  EXPECT_EQ(block_lines(piecewise), getline_lines(text));
}

INSTANTIATE_TEST_SUITE_P(Texts, LineBlocksCut, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// "b" has no newline, so it is held back from the first block and comes only once the stream has
// ended. The repeated last call checks that the end is lasting.
TEST(LineBlocksCut, NothingAfterTheEnd) {
  std::istringstream in("a\nb");
  LineBlocks blocks(in);
  std::string_view block;
  ASSERT_TRUE(next_block(blocks, block));
  EXPECT_EQ(block, "a\n");
  ASSERT_TRUE(next_block(blocks, block));
  EXPECT_EQ(block, "b");
  EXPECT_FALSE(next_block(blocks, block));
  EXPECT_FALSE(next_block(blocks, block));
}

}  // namespace
