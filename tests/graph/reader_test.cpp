// The edge-list reader and the command line, seen from outside (the built
// binary) and from inside (the records read_edge_list creates).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <ios>
#include <new>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "graph/line_blocks.hpp"
#include "graph/reader.hpp"
#include "graph/tokens.hpp"
#include "support/files.hpp"
#include "support/run_solver.hpp"
#include "support/test_graph.hpp"

namespace {

// The first two report lines of a run, or "" when they are not there.
std::string count_lines(const std::string& out) {
  std::istringstream in(out);
  std::string first, second;
  if (!std::getline(in, first) || !std::getline(in, second)) return "";
  return first + "\n" + second + "\n";
}

std::string counts(int nodes, int edges) {
  return "# nodes: " + std::to_string(nodes) + "\n# edges: " + std::to_string(edges) + "\n";
}

// ---------------------------------------------------------------------------
// Inputs that parse: the two count lines give the vertices and edges kept.

struct ParsedCase {
  const char* name;
  std::string input;
  int nodes;
  int edges;
};

const ParsedCase kParsed[] = {
    {"empty_input", "", 0, 0},
    {"comments_and_empty_lines_only", "# a b\n\n#\n#x\n\n", 0, 0},
    {"one_edge", "a b\n", 2, 1},
    {"last_line_without_newline", "a b\nb c", 3, 2},
    {"comment_between_edges", "a b\n# b c\n\nc d\n", 4, 2},
    {"crlf_line_endings", "a b\r\nb c\r\n", 3, 2},
    {"comment_with_crlf", "#x\r\na b\r\n", 2, 1},
    // Only one carriage return is stripped: the second stays in the name,
    // so "b\r" and "b" are different vertices.
    {"two_carriage_returns", "a b\r\r\nb a\n", 3, 2},
    {"leading_space", " a b\n", 2, 1},
    {"trailing_spaces", "a b  \n", 2, 1},
    {"several_spaces_between", "a     b\n", 2, 1},
    {"spaces_everywhere", "   a   b   \n", 2, 1},
    // Not a comment: "#x" is a name.
    {"leading_space_before_hash", " #x y\n", 2, 1},
    {"lone_hash_as_name", " # y\ny z\n", 3, 2},
    {"hash_inside_name", "a#b c\n", 2, 1},
    // The tab belongs to the first token.
    {"tab_inside_token", "a\tb c\n", 2, 1},
    {"names_are_case_sensitive", "a b\nA B\n", 4, 2},
    {"duplicate_same_order", "a b\na b\n", 2, 1},
    {"duplicate_reversed", "a b\nb a\n", 2, 1},
    {"duplicates_among_others", "a b\nb c\nc b\nb a\na c\n", 3, 3},
    {"self_loop_alone", "a a\n", 0, 0},
    {"self_loop_beside_edges", "a b\nc c\nb b\nb c\n", 3, 2},
    {"self_loop_then_edge", "x x\nx y\n", 2, 1},
};

class ReaderParsed : public ::testing::TestWithParam<ParsedCase> {};

TEST_P(ReaderParsed, ReportsKeptVerticesAndEdges) {
  const ParsedCase& c = GetParam();
  RunResult run = run_solver(c.input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(count_lines(run.out), counts(c.nodes, c.edges)) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReaderParsed, ::testing::ValuesIn(kParsed),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Spellings of the single edge a-b (plus one of a-b-c) that must give the
// very same run as the plain spelling, report and answer included.

struct SameRunCase {
  const char* name;
  std::string input;
  std::string plain;
};

const SameRunCase kSameRun[] = {
    {"leading_space", " a b\n", "a b\n"},
    {"trailing_space", "a b \n", "a b\n"},
    {"many_spaces", "a      b\n", "a b\n"},
    {"carriage_return", "a b\r\n", "a b\n"},
    {"no_final_newline", "a b", "a b\n"},
    {"repeated_line", "a b\nb a\na b\n", "a b\n"},
    {"self_loops_around", "a a\na b\nb b\n", "a b\n"},
    {"comments_around", "# head\na b\n\n# tail\n", "a b\n"},
    {"path_with_mixed_spacing", "  a b\r\n#c\nb   c \r\n", "a b\nb c\n"},
};

class ReaderSameRun : public ::testing::TestWithParam<SameRunCase> {};

TEST_P(ReaderSameRun, MatchesPlainSpelling) {
  const SameRunCase& c = GetParam();
  RunResult plain = run_solver(c.plain);
  RunResult run = run_solver(c.input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, plain.out);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReaderSameRun, ::testing::ValuesIn(kSameRun),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Inputs with a line of other than two tokens: the parse error line alone,
// exit status 1, whatever came before.

struct ErrorCase {
  const char* name;
  std::string input;
};

const ErrorCase kErrors[] = {
    {"one_token", "a\n"},
    {"three_tokens", "a b c\n"},
    {"one_token_no_newline", "a"},
    {"tab_between_names", "a\tb\n"},
    {"lone_carriage_return", "\r\n"},
    {"lone_carriage_return_after_edges", "a b\n\r\nb c\n"},
    {"spaces_only", "   \n"},
    {"one_token_with_carriage_return", "a\r\n"},
    {"three_tokens_after_good_lines", "a b\nb c\n# fine\nc d e\nd e\n"},
    {"one_token_after_good_lines", "a b\nb c\nc\n"},
    {"carriage_return_before_hash", "\r# a b\n"},
};

class ReaderError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReaderError, PrintsOnlyParsingError) {
  RunResult run = run_solver(GetParam().input);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Parsing error\n");
}

INSTANTIATE_TEST_SUITE_P(Inputs, ReaderError, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Command line.

const std::string kPath = "a b\nb c\nc d\nd e\n";

std::string usage_line() { return std::string("Usage: ") + TWOCLUB_BINARY + " [config.conf]\n"; }

TEST(CommandLine, ExtraArgumentsPrintUsageAndTheRunGoesOn) {
  RunResult plain = run_solver(kPath);
  ASSERT_EQ(plain.status, 0);
  for (const char* args : {"one two", "one two three"}) {
    RunResult run = run_solver(kPath, args);
    EXPECT_EQ(run.status, 0) << args;
    EXPECT_EQ(run.out, usage_line() + plain.out) << args;
  }
}

TEST(CommandLine, ExtraArgumentsThenParseError) {
  RunResult run = run_solver("a b\nc\n", "x y");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, usage_line() + "Parsing error\n");
}

TEST(CommandLine, ExtraArgumentsDoNotReadAConfigurationFile) {
  // Naming a real file first changes nothing: the usage line still comes.
  TempFile config("# settings\nenabled_rules 0 0 0\n");
  RunResult plain = run_solver(kPath);
  RunResult run = run_solver(kPath, config.path + " extra");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, usage_line() + plain.out);
}

TEST(CommandLine, OneArgumentIsAConfigurationFileReadSilently) {
  RunResult plain = run_solver(kPath);
  ASSERT_EQ(plain.status, 0);
  TempFile config("# a comment\n\nenabled_rules 0 0 0 0 0 0\r\nfake_edge 5\n   \nsingle\n\r\n");
  TempFile empty("");
  for (const std::string& arg :
       {config.path, empty.path, std::string("/tmp/twoclub-no-such-config-file"), std::string("/tmp")}) {
    RunResult run = run_solver(kPath, arg);
    EXPECT_EQ(run.status, 0) << arg;
    EXPECT_EQ(run.out, plain.out) << arg;
  }
}

TEST(CommandLine, ConfigurationFileDoesNotHideParseErrors) {
  TempFile config("a b c\n");
  RunResult run = run_solver("a\n", config.path);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Parsing error\n");
}

// ---------------------------------------------------------------------------
// The records the reader creates.

TEST(ReaderRecords, IdsFollowFirstAppearanceAndEdgesKeepLineOrder) {
  // c b / b a / d c: ids c0 b1 a2 d3, edges 0..2 in line order, end[0] the
  // first name of the line; G.V in order of entry.
  TestGraph T("c b\n# skip\nb a\nd c\n");
  Graph& G = T.G;
  EXPECT_EQ(G.n, 4u);
  EXPECT_EQ(G.m, 3u);
  EXPECT_EQ(T.v("c")->id, 0u);
  EXPECT_EQ(T.v("b")->id, 1u);
  EXPECT_EQ(T.v("a")->id, 2u);
  EXPECT_EQ(T.v("d")->id, 3u);
  EXPECT_EQ(TestGraph::names(G.V), (std::vector<std::string>{"c", "b", "a", "d"}));
  ASSERT_EQ(G.E.size(), 3u);
  const char* ends[3][2] = {{"c", "b"}, {"b", "a"}, {"d", "c"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(G.E[i]->id, i);
    EXPECT_EQ(G.E[i]->end[0]->name, ends[i][0]);
    EXPECT_EQ(G.E[i]->end[1]->name, ends[i][1]);
  }
  expect_consistent(T);
}

TEST(ReaderRecords, SkippedLinesCreateNothing) {
  // The self-loop "x x" comes first and creates no vertex, so y, x get ids
  // 0, 1; the repeated pair consumes no edge id.
  TestGraph T("x x\ny x\nx y\ny z\n");
  Graph& G = T.G;
  EXPECT_EQ(G.n, 3u);
  EXPECT_EQ(G.m, 2u);
  EXPECT_EQ(G.name_map.size(), 3u);
  EXPECT_EQ(T.store.vertices.size(), 3u);
  EXPECT_EQ(T.store.edges.size(), 2u);
  EXPECT_EQ(T.v("y")->id, 0u);
  EXPECT_EQ(T.v("x")->id, 1u);
  EXPECT_EQ(T.v("z")->id, 2u);
  EXPECT_EQ(T.v("y")->deg, 2u);
  EXPECT_EQ(T.v("x")->deg, 1u);
  EXPECT_EQ(G.E[1]->id, 1u);
  EXPECT_EQ(G.E[1]->end[1]->name, "z");

  TestGraph loops("a a\nb b\n");
  EXPECT_EQ(loops.G.n, 0u);
  EXPECT_TRUE(loops.G.name_map.empty());
  EXPECT_TRUE(loops.G.V.empty());
}

TEST(ReaderRecords, ParseErrorIsReportedByTheReturnValue) {
  for (const char* text : {"a b\nb\n", "a b c\n", "\r\n", "a\tb\n"}) {
    std::istringstream in(text);
    GraphStore store;
    Graph G;
    EXPECT_FALSE(read_edge_list(in, G, store)) << text;
  }
}

TEST(ReaderRecords, NamesAreArbitraryBytes) {
  // A NUL byte and other control bytes are ordinary name characters.
  std::string text = std::string("a\0x b\n", 6) + "\x01 \xff\n";
  std::istringstream in(text);
  GraphStore store;
  Graph G;
  ASSERT_TRUE(read_edge_list(in, G, store));
  EXPECT_EQ(G.n, 4u);
  EXPECT_EQ(G.m, 2u);
  EXPECT_EQ(G.name_map.count(std::string("a\0x", 3)), 1u);
  EXPECT_EQ(G.name_map.count("\xff"), 1u);
}

// Enough distinct pairs to make the duplicate check's table grow several
// times: every pair given twice, once in each order, is kept once.
TEST(ReaderRecords, ManyRepeatedPairsInBothOrdersAreKeptOnce) {
  const int n = 3000;
  std::string text;
  for (int i = 0; i < n; ++i)
    for (int d : {1, 7}) text += "u" + std::to_string(i) + " u" + std::to_string((i + d) % n) + "\n";
  for (int i = n - 1; i >= 0; --i)
    for (int d : {7, 1}) text += "u" + std::to_string((i + d) % n) + " u" + std::to_string(i) + "\n";
  TestGraph T(text);
  EXPECT_EQ(T.G.n, static_cast<std::uint64_t>(n));
  EXPECT_EQ(T.G.m, static_cast<std::uint64_t>(2 * n));
  EXPECT_EQ(T.G.E.size(), static_cast<std::size_t>(2 * n));
  for (Vertex* v : T.G.V) EXPECT_EQ(v->deg, 4u) << v->name;
}

// ---------------------------------------------------------------------------
// Large inputs against a line-by-line reference: getline, tokenize_line and
// the same policies, so that block boundaries, batches of lookups and the
// growth of the tables must not show.

struct Reference {
  bool parsed = true;
  std::vector<std::string> names;                          // in id order
  std::vector<std::pair<std::string, std::string>> edges;  // in line order, end[0] first
};

Reference reference_read(const std::string& text) {
  Reference ref;
  std::istringstream in(text);
  std::map<std::string, std::size_t> ids;
  std::set<std::pair<std::size_t, std::size_t>> seen;
  std::vector<std::string_view> tokens;
  for (std::string line; std::getline(in, line);) {
    if (!tokenize_line(line, tokens)) continue;
    if (tokens.size() != 2) {
      ref.parsed = false;
      break;
    }
    if (tokens[0] == tokens[1]) continue;
    std::size_t end[2];
    for (int j : {0, 1}) {
      auto [it, added] = ids.emplace(std::string(tokens[j]), ref.names.size());
      if (added) ref.names.push_back(it->first);
      end[j] = it->second;
    }
    if (!seen.insert({std::min(end[0], end[1]), std::max(end[0], end[1])}).second) continue;
    ref.edges.emplace_back(tokens[0], tokens[1]);
  }
  return ref;
}

// Expects read_edge_list on `text` to build what the reference describes:
// ids, G.V, G.E and every adjacency list in line order.
void expect_reads_like_reference(const std::string& text) {
  Reference ref = reference_read(text);
  std::istringstream in(text);
  GraphStore store;
  Graph G;
  EXPECT_EQ(read_edge_list(in, G, store), ref.parsed);
  ASSERT_EQ(G.n, ref.names.size());
  ASSERT_EQ(G.m, ref.edges.size());
  ASSERT_EQ(G.V.size(), ref.names.size());
  for (std::size_t i = 0; i < ref.names.size(); ++i) {
    EXPECT_EQ(store.vertices[i].id, i);
    ASSERT_EQ(store.vertices[i].name, ref.names[i]) << i;
    EXPECT_EQ(G.V[i], &store.vertices[i]);
    EXPECT_EQ(G.name_map.at(ref.names[i]), &store.vertices[i]);
  }
  ASSERT_EQ(G.E.size(), ref.edges.size());
  for (std::size_t i = 0; i < ref.edges.size(); ++i) {
    EXPECT_EQ(G.E[i]->id, i);
    ASSERT_EQ(G.E[i]->end[0]->name, ref.edges[i].first) << i;
    ASSERT_EQ(G.E[i]->end[1]->name, ref.edges[i].second) << i;
    for (int j : {0, 1}) EXPECT_EQ(G.E[i]->end[j]->edges[G.E[i]->pos[j]].second, G.E[i]);
  }
  for (Vertex* v : G.V) {
    EXPECT_EQ(v->deg, v->edges.size());
    for (std::size_t k = 1; k < v->edges.size(); ++k)
      EXPECT_LT(v->edges[k - 1].second->id, v->edges[k].second->id) << v->name;
  }
}

// `lines` random lines over `pool` names, some repeated, reversed, looped,
// commented or ended by "\r\n".
std::string random_lines(std::size_t lines, std::size_t pool, unsigned seed) {
  std::mt19937 rng(seed);
  auto name = [&] { return "n" + std::to_string(rng() % pool); };
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) {
    switch (rng() % 16) {
      case 0:
        text += "# comment " + name() + "\n";
        break;
      case 1:
        text += "\n";
        break;
      case 2: {
        std::string loop = name();
        text += loop + " " + loop + "\n";
        break;
      }
      case 3:
        text += "  " + name() + "   " + name() + " \r\n";
        break;
      default:
        text += name() + " " + name() + "\n";
    }
  }
  return text;
}

struct LargeCase {
  const char* name;
  std::string text;
};

const std::size_t B = LINE_BLOCK_BYTES;

const LargeCase kLarge[] = {
    {"empty", ""},
    {"many_lines_few_names", random_lines(60000, 300, 1)},
    {"many_lines_many_names", random_lines(80000, 50000, 2)},
    {"last_line_without_newline", random_lines(30000, 2000, 3) + "tail end"},
    {"very_long_names", "a " + std::string(B + 5, 'L') + "\n" + std::string(B + 5, 'L') + " " +
                            std::string(2 * B, 'M') + "\r\n" + std::string(2 * B, 'M') + " a"},
    {"parse_error_after_many_good_lines", random_lines(70000, 5000, 4) + "x y z\nafter error\n"},
    {"parse_error_in_the_last_line_without_newline", random_lines(40000, 900, 5) + "lonely"},
};

class ReaderLarge : public ::testing::TestWithParam<LargeCase> {};

TEST_P(ReaderLarge, BuildsWhatALineByLineReaderBuilds) { expect_reads_like_reference(GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Inputs, ReaderLarge, ::testing::ValuesIn(kLarge),
                         [](const auto& info) { return std::string(info.param.name); });

// A first block that ends inside "ab cd\r\n", on each of its bytes in turn.
TEST(ReaderLarge, EveryByteOfALineOnABlockBoundary) {
  const std::string across = "ab cd\r\n";
  for (std::size_t shift = 0; shift < across.size(); ++shift) {
    std::string text = "p q\n" + std::string(B - shift - 7, 'z') + " w\n";
    ASSERT_EQ(text.size(), B - shift);
    expect_reads_like_reference(text + across + "w ab\n");
  }
}

// A stream buffer that hands out `text` and then, instead of reporting the
// end, raises what a failed read raises: libstdc++'s file buffer throws
// std::ios_base::failure with the read's errno, and a line too long for
// memory throws std::bad_alloc from inside std::getline.
class FailingBuffer : public std::streambuf {
 public:
  FailingBuffer(std::string text, std::function<void()> fail) : text_(std::move(text)), fail_(std::move(fail)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override {
    fail_();
    return traits_type::eof();
  }

 private:
  std::string text_;
  std::function<void()> fail_;
};

TEST(ReaderRecords, ReadErrorIsNotTheEndOfInput) {
  const std::string path = "a b\nb c\nc d\n";
  const std::error_code eio(EIO, std::generic_category());
  struct Case {
    const char* name;
    std::function<void()> fail;  // what the buffer does after the text
    const char* outcome;
  };
  const Case cases[] = {
      {"end of input", [] {}, "read"},
      {"failed read", [eio] { throw std::ios_base::failure("read", eio); }, "failed read"},
      {"out of memory", [] { throw std::bad_alloc(); }, "out of memory"},
  };
  for (const Case& c : cases) {
    FailingBuffer buffer(path, c.fail);
    std::istream in(&buffer);
    GraphStore store;
    Graph G;
    std::string outcome;
    try {
      outcome = read_edge_list(in, G, store) ? "read" : "parse error";
    } catch (const std::ios_base::failure& e) {
      outcome = e.code() == eio ? "failed read" : "other failure";
    } catch (const std::bad_alloc&) {
      outcome = "out of memory";
    }
    EXPECT_EQ(outcome, c.outcome) << c.name;
    EXPECT_EQ(in.exceptions(), std::ios::goodbit) << c.name;
  }
}

}  // namespace
