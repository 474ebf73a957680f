// Names as JSON strings: always valid JSON (UTF-8 text, control bytes
// escaped), and reversible for any bytes through the \udcXX escape of
// bytes outside UTF-8.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "solve/cli/report.hpp"
#include "solve/model/answer.hpp"

namespace {

// Appends code point `c` as UTF-8.
void append_utf8(std::string& out, unsigned c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes a JSON string literal as a reader with "surrogateescape" does:
// \udc80..\udcff back to the byte, other escapes to their UTF-8. Fails the
// test on anything that is not JSON: a raw control byte, a bad escape.
std::string decode(const std::string& json) {
  EXPECT_GE(json.size(), 2u);
  EXPECT_EQ(json.front(), '"');
  EXPECT_EQ(json.back(), '"');
  std::string out;
  for (std::size_t i = 1; i + 1 < json.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(json[i]);
    EXPECT_GE(ch, 0x20) << "raw control byte in " << json;
    EXPECT_NE(ch, '"') << "raw quote in " << json;
    if (ch != '\\') {
      out += json[i];
      continue;
    }
    char kind = json[++i];
    if (kind == '"' || kind == '\\') {
      out += kind;
    } else if (kind == 'u') {
      unsigned c = static_cast<unsigned>(std::stoul(json.substr(i + 1, 4), nullptr, 16));
      i += 4;
      if (c >= 0xDC80 && c <= 0xDCFF)
        out += static_cast<char>(c - 0xDC00);
      else
        append_utf8(out, c);
    } else {
      ADD_FAILURE() << "unexpected escape \\" << kind << " in " << json;
    }
  }
  return out;
}

// True when `s` is well-formed UTF-8 (the strict definition: no overlong
// forms, no surrogates, nothing past U+10FFFF), by decoding it.
bool is_utf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char lead = static_cast<unsigned char>(s[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > s.size()) return false;
    unsigned c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(s[i + k]);
      if ((next >> 6) != 2) return false;
      c = (c << 6) | (next & 0x3F);
    }
    const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

struct JsonCase {
  const char* name;
  std::string bytes;
  std::string json;
};

const JsonCase kCases[] = {
    {"plain", "abc", "\"abc\""},
    {"quote_and_backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
    {"control_bytes", std::string("t\tn\x01", 4), "\"t\\u0009n\\u0001\""},
    {"two_three_and_four_byte_utf8_kept", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x99\x82", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x99\x82\""},
    {"stray_bytes", "a\xff\x80z", "\"a\\udcff\\udc80z\""},
    {"overlong_slash", "\xc0\xaf", "\"\\udcc0\\udcaf\""},
    {"encoded_surrogate", "\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},
    {"past_the_last_code_point", "\xf4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""},
    {"cut_short_at_the_end", "x\xe2\x82", "\"x\\udce2\\udc82\""},
};

class JsonString : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonString, EscapesAndComesBackWhole) {
  const JsonCase& c = GetParam();
  EXPECT_EQ(json_string(c.bytes), c.json);
  EXPECT_EQ(decode(json_string(c.bytes)), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Names, JsonString, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonString, RandomBytesGiveUtf8JsonThatDecodesToThem) {
  std::mt19937 rng(11);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(rng() % 12, '\0');
    for (char& b : bytes) b = static_cast<char>(rng() % 4 == 0 ? rng() % 0x80 : 0x80 + rng() % 0x80);
    std::string json = json_string(bytes);
    EXPECT_TRUE(is_utf8(json)) << json;
    EXPECT_EQ(decode(json), bytes);
  }
}

}  // namespace
