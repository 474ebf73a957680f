// The size of a largest 2-club through the external wrapper script. Each
// test runs in a fresh temporary directory holding a small shell script
// under the wrapper's name: it copies the exchange file it was given,
// answers with a prepared reply and exits with a chosen status.
#include "bounds/cut_bound.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/files.hpp"
#include "support/test_graph.hpp"
#include "undo/edge_deletion.hpp"

namespace {

namespace fs = std::filesystem;

class Maximum2Club : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    home_ = cwd;
    std::string pattern = (fs::temp_directory_path() / "twoclub-2club-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    dir_ = buffer.data();
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }

  void TearDown() override {
    ASSERT_EQ(chdir(home_.c_str()), 0);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Installs the wrapper: it keeps a copy of "pipe.dimacs" as "seen.dimacs",
  // writes `reply` verbatim to "pipe.solution" (none at all when absent)
  // and exits with `status`.
  void install_wrapper(const std::optional<std::string>& reply, int status = 0) {
    std::ostringstream script;
    script << "#!/bin/sh\n"
           << "cp pipe.dimacs seen.dimacs 2>/dev/null\n";
    if (reply) {
      write_file("reply.txt", *reply);
      script << "cat reply.txt > pipe.solution\n";
    }
    script << "exit " << status << "\n";
    write_file("2club_wrapper.sh", script.str());
    ASSERT_EQ(chmod("2club_wrapper.sh", 0755), 0);
  }

  std::string home_;
  std::string dir_;
};

// ---------------------------------------------------------------------------
// The exchange file the script is given.

struct DimacsCase {
  const char* name;
  const char* edges;
  std::map<std::string, long> weights;
  std::vector<std::pair<std::string, std::string>> deleted_edges;  // deleted before the call
  const char* expected;
};

void PrintTo(const DimacsCase& c, std::ostream* os) { *os << c.name; }

const DimacsCase kDimacsCases[] = {
    {"heavy_smaller_id", "x y\n", {{"x", 2}}, {}, "0_x\t0_y\n1_x\t0_y\n"},
    {"heavy_larger_id", "x y\n", {{"y", 2}}, {}, "0_x\t0_y\n0_x\t1_y\n"},
    {"both_heavy", "x y\n", {{"x", 2}, {"y", 3}},
     {},
     "0_x\t0_y\n0_x\t1_y\n0_x\t2_y\n1_x\t0_y\n1_x\t1_y\n1_x\t2_y\n"},
    // c - a is written from a, the end of smaller id, a's edges in order.
    {"smaller_id_end_first", "a b\nc a\n", {}, {}, "0_a\t0_b\n0_a\t0_c\n"},
    // Deleting a - b moves f and then e into the freed slots of G.V:
    // G.V = f e c d, so e - f comes out before c - d.
    {"follows_live_vertex_order", "a b\nc d\ne f\n", {}, {{"a", "b"}}, "0_e\t0_f\n0_c\t0_d\n"},
    {"no_live_edges", "a b\n", {}, {{"a", "b"}}, ""},
    {"empty_graph", "", {}, {}, ""},
};

class Maximum2ClubDimacs : public Maximum2Club, public ::testing::WithParamInterface<DimacsCase> {};

TEST_P(Maximum2ClubDimacs, WritesEveryPairingOfCopiesOnce) {
  const DimacsCase& c = GetParam();
  TestGraph T(c.edges);
  for (const auto& [name, w] : c.weights) T.v(name)->weight = w;
  for (const auto& [p, q] : c.deleted_edges) {
    for (Edge* e : T.G.E)
      if (e->end[0]->name == p && e->end[1]->name == q) {
        delete_edge(T.G, e);
        break;
      }
  }
  std::vector<Vertex*> live = T.G.V;
  std::size_t edges = T.G.E.size();
  // Stale content longer than any answer here must vanish.
  write_file("pipe.dimacs", std::string(500, 'z') + "\n");
  install_wrapper("2-club:\t4\n");

  EXPECT_EQ(maximum_2club(T.G), 4);
  // The script's copy shows the file was complete while it ran.
  EXPECT_EQ(read_file("seen.dimacs"), c.expected);
  EXPECT_EQ(read_file("pipe.dimacs"), c.expected);
  EXPECT_EQ(T.G.V, live);
  EXPECT_EQ(T.G.E.size(), edges);
  expect_consistent(T);
}

INSTANTIATE_TEST_SUITE_P(Graphs, Maximum2ClubDimacs, ::testing::ValuesIn(kDimacsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Maximum2Club, UnwritableExchangeFileStillRunsTheScript) {
  TestGraph T("x y\n");
  ASSERT_TRUE(fs::create_directory("pipe.dimacs"));
  install_wrapper("2-club:\t2\n");
  EXPECT_EQ(maximum_2club(T.G), 2);
}

// ---------------------------------------------------------------------------
// Reading the answer.

struct AnswerCase {
  const char* name;
  std::string reply;
  long long expected;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

const AnswerCase kAnswerCases[] = {
    {"plain", "2-club:\t12\n", 12},
    {"text_around", "size 2-club:\t17 found\n", 17},
    {"letter_then_second_marker", "2-club:\tx then 2-club:\t5\n", 5},
    // The first qualifying marker wins, even when a later one follows.
    {"first_marker_wins", "2-club:\t3 2-club:\t8\n", 3},
    // The digits run up to the first non-digit: "2-club" begins with one.
    {"digits_stop_at_non_digit", "2-club:\t2-club:\t9\n", 2},
    {"marker_without_tab_then_marker", "2-club:2-club:\t6\n", 6},
    {"leading_zeros", "2-club:\t007\n", 7},
    {"zero", "2-club:\t0\n", 0},
    {"no_newline_at_end", "2-club:\t41", 41},
    {"only_first_line_counts", "2-club:\t12\n2-club:\t99\n", 12},
    {"digits_continue_on_next_line_ignored", "2-club:\t12\n34\n", 12},
    {"wider_than_32_bits", "2-club:\t9876543210\n", 9876543210LL},
    {"carriage_return", "2-club:\t5\r\n", 5},
};

class Maximum2ClubAnswer : public Maximum2Club, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Maximum2ClubAnswer, ReadsTheNumberAfterTheFirstQualifyingMarker) {
  const AnswerCase& c = GetParam();
  TestGraph T("a b\nb c\n");
  install_wrapper(c.reply);
  EXPECT_EQ(maximum_2club(T.G), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Replies, Maximum2ClubAnswer, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Failures.

struct MissingAnswerCase {
  const char* name;
  std::optional<std::string> reply;  // absent: the script writes no file
};

void PrintTo(const MissingAnswerCase& c, std::ostream* os) { *os << c.name; }

const MissingAnswerCase kMissingAnswerCases[] = {
    {"blank_for_tab", "2-club: 5\n"},
    {"answer_on_second_line", "size\n2-club:\t5\n"},
    {"marker_at_end_of_line", "2-club:\t\n"},
    {"marker_at_end_of_file", "2-club:\t"},
    {"tab_then_tab", "2-club:\t\t4\n"},
    {"letter_after_marker_only", "2-club:\tx5\n"},
    {"truncated_marker", "2-club\t5\n"},
    {"empty_file", ""},
    {"no_file", std::nullopt},
};

class Maximum2ClubMissingAnswer : public Maximum2Club, public ::testing::WithParamInterface<MissingAnswerCase> {};

TEST_P(Maximum2ClubMissingAnswer, StopsTheProgram) {
  const MissingAnswerCase& c = GetParam();
  TestGraph T("a b\n");
  install_wrapper(c.reply);
  EXPECT_DEATH(maximum_2club(T.G), "`found' failed");
}

INSTANTIATE_TEST_SUITE_P(Replies, Maximum2ClubMissingAnswer, ::testing::ValuesIn(kMissingAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Maximum2Club, FailingScriptStopsTheProgram) {
  TestGraph T("a b\n");
  for (int status : {1, 3}) {
    install_wrapper("2-club:\t2\n", status);
    EXPECT_DEATH(maximum_2club(T.G), R"(system\("\./2club_wrapper\.sh"\) == 0)") << status;
  }
}

TEST_F(Maximum2Club, MissingScriptStopsTheProgram) {
  TestGraph T("a b\n");
  write_file("pipe.solution", "2-club:\t2\n");
  EXPECT_DEATH(maximum_2club(T.G), R"(system\("\./2club_wrapper\.sh"\) == 0)");
}

}  // namespace
