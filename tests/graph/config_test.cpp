// The configuration file reader and the line tokeniser it shares with the
// edge-list reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "graph/config.hpp"
#include "graph/tokens.hpp"
#include "search/core_options.hpp"
#include "support/files.hpp"

namespace {

// ---------------------------------------------------------------------------
// tokenize_line

struct TokenCase {
  // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores and
  // must be unique within the table.
  const char* name;
  std::string line;  // as getline returns it, without the newline
  bool kept;         // false: a line to skip
  // Compared for skipped lines as well: the empty list there demands that tokenize_line drops
  // whatever the vector held before.
  std::vector<std::string> tokens;
};

const TokenCase kTokens[] = {
    {"empty", "", false, {}},
    {"comment", "# a b", false, {}},
    {"bare_hash", "#", false, {}},
    {"comment_with_carriage_return", "#x\r", false, {}},
    {"two_names", "a b", true, {"a", "b"}},
    {"one_name", "a", true, {"a"}},
    {"three_names", "a b c", true, {"a", "b", "c"}},
    {"leading_and_trailing_spaces", "  a b   ", true, {"a", "b"}},
    {"runs_of_spaces", "a    b  c", true, {"a", "b", "c"}},
    {"carriage_return_stripped", "a b\r", true, {"a", "b"}},
    {"only_one_carriage_return_stripped", "a b\r\r", true, {"a", "b\r"}},
    {"carriage_return_after_space", "a b \r", true, {"a", "b"}},
    {"carriage_return_inside", "a\rb c", true, {"a\rb", "c"}},
    // A lone carriage return is not an empty line: it is kept and has no token.
    {"lone_carriage_return", "\r", true, {}},
    {"spaces_only", "   ", true, {}},
    {"space_before_hash", " # a", true, {"#", "a"}},
    {"hash_after_carriage_return", "\r#", true, {"\r#"}},
    {"tab_is_part_of_a_token", "a\tb c", true, {"a\tb", "c"}},
    {"tab_alone", "\t", true, {"\t"}},
};

class Tokenize : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokenize, SplitsAtSingleSpaces) {
  const TokenCase& c = GetParam();
  // The leftover entry makes a call that appends without clearing fail: "a b" would then give
  // stale, a, b. It also catches an early return on "# a b" that leaves the vector untouched.
  std::vector<std::string_view> tokens{"stale"};
  EXPECT_EQ(tokenize_line(c.line, tokens), c.kept);
  std::vector<std::string> got(tokens.begin(), tokens.end());
  EXPECT_EQ(got, c.tokens);
}

INSTANTIATE_TEST_SUITE_P(Lines, Tokenize, ::testing::ValuesIn(kTokens),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// read_config_from_file

// The tunables a configuration might be expected to set.
struct Settings {
  std::vector<std::int32_t> rules;
  std::size_t bit_layers_limit;
  std::int64_t shuffle_pct;
  float shuffle_dist;
  std::int64_t fake;

  static Settings of(const CoreOptions& o) {
    // The slots are copied out of the array, so a snapshot keeps the old settings when the options
    // it came from change later.
    return {std::vector<std::int32_t>(o.enabled_rules, o.enabled_rules + RULE_SLOTS),
            o.kplus_bit_layers_limit, o.shuffle_pct, o.shuffle_dist, o.fake_edge};
  }
};

void expect_same(const Settings& a, const Settings& b) {
  EXPECT_EQ(a.rules, b.rules);
  EXPECT_EQ(a.bit_layers_limit, b.bit_layers_limit);
  EXPECT_EQ(a.shuffle_pct, b.shuffle_pct);
  // Exact float comparison fits here, since an untouched value is never recomputed.
  EXPECT_EQ(a.shuffle_dist, b.shuffle_dist);
  EXPECT_EQ(a.fake, b.fake);
}

// Reads `path` into `options` and returns what was printed on standard
// output.
std::string read_config(std::string path, CoreOptions& options) {
  ::testing::internal::CaptureStdout();
  // The by-value parameter makes data() a writable, null-terminated buffer even when the caller
  // passed a literal.
  read_config_from_file(path.data(), options);
  // Ends the capture begun above. gtest allows one stdout capture at a time, so the next call of
  // this helper depends on it.
  return ::testing::internal::GetCapturedStdout();
}

struct ConfigCase {
  const char* name;
  std::string text;
};

// The settings_by_name row gives values that all differ from the defaults (for instance 0 against
// 50 for the shuffle percentage and 9.5 against 0.5 for the distance), so a reader that applied
// one of them would fail expect_same. The bytes row passes its length, 6, because the literal
// starts with a NUL and would otherwise become an empty string.
const ConfigCase kConfigs[] = {
    {"empty", ""},
    {"comments_only", "# enabled_rules 0\n#\n"},
    {"settings_by_name",
     "enabled_rules 0 0 0 0 0 0 0 0\nDISJOINT_BOUND_SHUFFLE_PCT 0\nDISJOINT_BOUND_SHUFFLE_DIST 9.5\nfake_edge 0\n"},
    {"key_value_pairs", "enabled_rules=5\nfake_edge = 1\n"},
    {"odd_lines", "\n\r\n   \na\tb\n single\n  many   tokens on one   line \r\nlast without newline"},
    {"bytes", std::string("\0\x01\xff\n\n\0", 6)},
};

class ConfigFile : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigFile, IsReadSilentlyAndChangesNoSetting) {
  TempFile config(GetParam().text);
  // An empty path is also read silently, as the test below expects, so without this check a
  // missing temporary file would let the case pass untested.
  ASSERT_FALSE(config.path.empty());

  CoreOptions options;
  Settings before = Settings::of(options);
  EXPECT_EQ(read_config(config.path, options), "");
  expect_same(Settings::of(options), before);
}

INSTANTIATE_TEST_SUITE_P(Files, ConfigFile, ::testing::ValuesIn(kConfigs),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share the name ConfigFile because the parameterised cases are registered as
// Files/ConfigFile. One options object goes through all three reads, so a change made by any of
// them still shows in the final comparison.
TEST(ConfigFile, MissingOrUnreadablePathIsSilent) {
  CoreOptions options;
  Settings before = Settings::of(options);
  EXPECT_EQ(read_config("/tmp/twoclub-config-test-does-not-exist/x.conf", options), "");
  EXPECT_EQ(read_config("", options), "");
  EXPECT_EQ(read_config("/tmp", options), "");  // a directory opens but cannot be read
  expect_same(Settings::of(options), before);
}

TEST(ConfigFile, DefaultsAreTheBuiltInValues) {
  const CoreOptions options;
  std::vector<std::int32_t> rules(options.enabled_rules, options.enabled_rules + RULE_SLOTS);
  std::vector<std::int32_t> expected = {2, 1, 3, 4, 5};
  // Slots after the fifth must be zero, however many RULE_SLOTS provides.
  expected.resize(RULE_SLOTS, 0);
  EXPECT_EQ(rules, expected);
  EXPECT_EQ(options.kplus_bit_layers_limit, 128u);
  EXPECT_EQ(options.shuffle_pct, 50);
  EXPECT_EQ(options.shuffle_dist, 0.5f);
  EXPECT_EQ(options.fake_edge, 10);
}

}  // namespace
