// The companion checker run as a user runs it: graph and report files in a
// scratch directory that is its working directory, standard output, standard
// error and exit status captured.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/brute_force.hpp"
#include "support/files.hpp"
#include "support/run_solver.hpp"

namespace {

namespace fs = std::filesystem;

struct CheckRun {
  std::string out;  // standard output
  std::string err;  // standard error
  int status = -1;  // exit status, -1 when the process did not exit normally
};

// A scratch directory: work/ is the checker's working directory and holds
// only what a test puts there and what the checker writes; io/ holds the
// captured streams.
class Workspace {
 public:
  Workspace() {
    char pattern[] = "/tmp/twoclub-check-test-XXXXXX";
    root_ = ::mkdtemp(pattern);
    fs::create_directory(root_ / "work");
    fs::create_directory(root_ / "io");
  }
  ~Workspace() { fs::remove_all(root_); }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  fs::path path(const std::string& name) const { return root_ / "work" / name; }
  void put(const std::string& name, const std::string& content) const { write_file(path(name), content); }
  std::string get(const std::string& name) const { return read_file(path(name)); }
  bool has(const std::string& name) const { return fs::exists(path(name)); }

  // The names of everything in work/, sorted.
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ / "work")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Where the checker's standard streams go: "in", "out", "err".
  fs::path stream(const std::string& name) const { return root_ / "io" / name; }

  // Runs the checker with `args` in work/, `input` on its standard input.
  CheckRun run(const std::vector<std::string>& args, const std::string& input = "") const {
    return finish(start(args, input));
  }

  // Starts the checker as run() does, without waiting for it.
  pid_t start(const std::vector<std::string>& args, const std::string& input = "") const {
    write_file(stream("in"), input);
    pid_t pid = ::fork();
    if (pid == 0) {
      std::vector<char*> argv;
      std::string binary = TWOCLUB_CHECK_BINARY;
      argv.push_back(binary.data());
      std::vector<std::string> copies = args;
      for (std::string& arg : copies) argv.push_back(arg.data());
      argv.push_back(nullptr);
      if (::chdir((root_ / "work").c_str()) != 0 || !std::freopen(stream("in").c_str(), "rb", stdin) ||
          !std::freopen(stream("out").c_str(), "wb", stdout) || !std::freopen(stream("err").c_str(), "wb", stderr))
        ::_exit(127);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    return pid;
  }

  // Waits for a checker started by start() and collects what it wrote.
  CheckRun finish(pid_t pid) const {
    CheckRun result;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.out = read_file(stream("out"));
    result.err = read_file(stream("err"));
    return result;
  }

 private:
  fs::path root_;
};

const char kPath4[] = "a b\nb c\nc d\n";

// h1 and h2 are both adjacent to l1..l4 and not to each other: a 2-club
// in which no vertex is adjacent to all others.
const char kTwoHubs[] = "l1 h1\nl1 h2\nl2 h1\nl2 h2\nl3 h1\nl3 h2\nl4 h1\nl4 h2\n";

// ---------------------------------------------------------------------------
// Valid answers: exit 0, one summary line, nothing on standard error. Each
// report is given both as a file and on standard input.

struct ValidCase {
  const char* name;
  const char* graph;
  const char* report;
  const char* summary;
};

//   a - b - c - d          path4
//   a - b - c - d - e - a  five cycle (diameter 2)
const ValidCase kValidCases[] = {
    {"path_without_an_end", kPath4, "# nodes: 4\n# edges: 3\n# VDS size = 1\na\n",
     "ok: deleted 1, clusters 1, largest 3\n"},
    {"empty_graph", "", "", "ok: deleted 0, clusters 0, largest 0\n"},
    {"comments_and_empty_lines_only", "# nothing\n\n", "# VDS size = 0\n", "ok: deleted 0, clusters 0, largest 0\n"},
    // Vertices a, b, "b\tx", c, d, e; edges a-b, b\tx-c, c-d, d-e; the
    // repeated pair and the self-loop are skipped.
    {"reader_policies", "# comment\n\na  b\r\n b a \nc c\nb\tx c\nc d\nd e\n", "d\n",
     "ok: deleted 1, clusters 3, largest 2\n"},
    {"report_with_crlf", kPath4, "# VDS size = 1\r\nd\r\n", "ok: deleted 1, clusters 1, largest 3\n"},
    {"name_beginning_with_hash", " #x y\ny z\nz w\n", "# VDS size = 1\n#x\n", "ok: deleted 1, clusters 1, largest 3\n"},
    {"name_ending_in_carriage_return", "a\r b\nb c\nc d\n", "a\r\n", "ok: deleted 1, clusters 1, largest 3\n"},
    {"deletion_isolates_a_vertex", kPath4, "b\n", "ok: deleted 1, clusters 2, largest 2\n"},
    {"everything_deleted", kPath4, "a\nb\nc\nd\n", "ok: deleted 4, clusters 0, largest 0\n"},
    {"five_cycle_untouched", "a b\nb c\nc d\nd e\ne a\n", "# VDS size = 0\n", "ok: deleted 0, clusters 1, largest 5\n"},
    // Clusters whose check takes a short cut: a vertex adjacent to all the
    // others, or one adjacent to most, so that only the rest need a look.
    {"universal_after_the_deletion", "h a\nh b\nh c\na b\nc x\nx y\n", "x\n", "ok: deleted 1, clusters 2, largest 4\n"},
    {"two_hubs_sharing_the_leaves", kTwoHubs, "", "ok: deleted 0, clusters 1, largest 6\n"},
    {"far_member_reached_beside_the_hub", "h l1\nh l2\nh l3\nh l4\nx l1\nx l2\nl3 l1\nl4 l2\n", "",
     "ok: deleted 0, clusters 1, largest 6\n"},
    {"complete_bipartite", "a1 b1\na1 b2\na1 b3\na2 b1\na2 b2\na2 b3\na3 b1\na3 b2\na3 b3\n", "",
     "ok: deleted 0, clusters 1, largest 6\n"},
    {"octahedron", "a b\na c\na d\na e\nf b\nf c\nf d\nf e\nb c\nc d\nd e\ne b\n", "",
     "ok: deleted 0, clusters 1, largest 6\n"},
    {"petersen_graph_without_hubs",
     "o0 o1\no1 o2\no2 o3\no3 o4\no4 o0\no0 i0\no1 i1\no2 i2\no3 i3\no4 i4\ni0 i2\ni2 i4\ni4 i1\ni1 i3\ni3 i0\n", "",
     "ok: deleted 0, clusters 1, largest 10\n"},
    // Claims of twoclub-solve's report that fit the set.
    {"solver_report_optimal", kPath4,
     "# nodes: 4\n# edges: 3\n# status: optimal\n# lower bound: 1\n# VDS size = 1\n# seconds: 0.001\na\n",
     "ok: deleted 1, clusters 1, largest 3\n"},
    {"solver_report_with_crlf", kPath4, "# nodes: 4\r\n# status: optimal\r\n# lower bound: 1\r\n# VDS size = 1\r\na\r\n",
     "ok: deleted 1, clusters 1, largest 3\n"},
    {"time_limit_with_a_gap", kPath4, "# status: time limit\n# lower bound: 0\n# VDS size = 1\na\n",
     "ok: deleted 1, clusters 1, largest 3\n"},
    {"lower_bound_without_status", kPath4, "# lower bound: 1\na\n", "ok: deleted 1, clusters 1, largest 3\n"},
    {"optimal_without_lower_bound", kPath4, "# status: optimal\na\n", "ok: deleted 1, clusters 1, largest 3\n"},
};

void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.name; }

class ValidAnswer : public testing::TestWithParam<ValidCase> {};

TEST_P(ValidAnswer, IsAcceptedWithSummary) {
  const ValidCase& c = GetParam();
  Workspace ws;
  ws.put("graph.txt", c.graph);
  ws.put("report.txt", c.report);
  for (const CheckRun& run : {ws.run({"graph.txt", "report.txt"}), ws.run({"graph.txt"}, c.report),
                              ws.run({"graph.txt", "-"}, c.report)}) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.summary);
    EXPECT_EQ(run.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(CheckTool, ValidAnswer, testing::ValuesIn(kValidCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Wrong answers: exit 1, one line on standard error naming the first
// offending name or a distance-3 pair with a shortest path, nothing on
// standard output. The message names the report file, or "standard input".

struct InvalidCase {
  const char* name;
  const char* graph;
  const char* report;
  const char* message;  // after "twoclub-check: "; REPORT stands for the report's name
};

// six_cycle: a - f - e - d - c - b - a, lines from a through f first, so the
//   search from a reaches d through f and e.
// smallest_far_end: t - y - m, m - x, m - u, u - w; from t both x and u
//   lie at distance 3, x is found first but u came first in the input.
// deletion_breaks_cycle: the five cycle a..e without a is the path b..e.
const InvalidCase kInvalidCases[] = {
    {"path_not_broken", kPath4, "# VDS size = 0\n", "\"a\" and \"d\" are at distance 3 after the deletion: a - b - c - d"},
    {"six_cycle", "a f\nf e\ne d\nd c\nc b\nb a\n", "",
     "\"a\" and \"d\" are at distance 3 after the deletion: a - f - e - d"},
    {"smallest_far_end", "t y\nu w\nm x\nm u\nm y\n", "",
     "\"t\" and \"u\" are at distance 3 after the deletion: t - y - m - u"},
    {"second_component", "x y\ny z\nz x\np q\nq r\nr s\n", "",
     "\"p\" and \"s\" are at distance 3 after the deletion: p - q - r - s"},
    {"deletion_breaks_cycle", "a b\nb c\nc d\nd e\ne a\n", "a\n",
     "\"b\" and \"e\" are at distance 3 after the deletion: b - c - d - e"},
    {"unknown_name", kPath4, "a\nzz\n", "REPORT:2: \"zz\" is not a vertex of graph.txt"},
    {"skipped_self_loop_made_no_vertex", "a b\nx x\n", "x\n", "REPORT:1: \"x\" is not a vertex of graph.txt"},
    {"empty_name_line", kPath4, "a\n\n", "REPORT:2: \"\" is not a vertex of graph.txt"},
    {"solver_parse_error", kPath4, "Parsing error\n", "REPORT:1: \"Parsing error\" is not a vertex of graph.txt"},
    {"repeated_name", kPath4, "# VDS size = 3\nb\nc\nb\n", "REPORT:4: \"b\" is deleted twice (first on line 2)"},
    {"repeated_name_with_crlf", kPath4, "a\na\r\n", "REPORT:2: \"a\" is deleted twice (first on line 1)"},
    {"first_bad_name_is_reported", kPath4, "d\nd\nq\n", "REPORT:2: \"d\" is deleted twice (first on line 1)"},
    {"stated_size_disagrees", kPath4, "# VDS size = 2\na\n", "REPORT:1: the report gives VDS size 2 but lists 1 name"},
    // Around hubs. b has three neighbours for a cluster of four, one of
    // them deleted.
    {"universal_only_when_counting_deleted", "a b\nb c\nc d\nb x\n", "x\n",
     "\"a\" and \"d\" are at distance 3 after the deletion: a - b - c - d"},
    {"near_universal_hub_with_one_far_vertex", "h l1\nh l2\nh l3\nh l4\nh l5\nl5 x\n", "",
     "\"l1\" and \"x\" are at distance 3 after the deletion: l1 - h - l5 - x"},
    {"two_hubs_and_a_pendant", "l1 h1\nl1 h2\nl2 h1\nl2 h2\nl3 h1\nl3 h2\nl4 h1\nl4 h2\nh2 y\n", "",
     "\"h1\" and \"y\" are at distance 3 after the deletion: h1 - l1 - h2 - y"},
    // As far_member_reached_beside_the_hub without l4 - l2: only the last
    // leaf is too far from x.
    {"last_leaf_too_far_beside_the_hub", "h l1\nh l2\nh l3\nh l4\nx l1\nx l2\nl3 l1\n", "",
     "\"l4\" and \"x\" are at distance 3 after the deletion: l4 - h - l1 - x"},
    // Claims of the report that the set contradicts: the bound is proven,
    // and met when optimal.
    {"optimal_with_lower_bound_below", kPath4, "# status: optimal\n# lower bound: 0\n# VDS size = 1\na\n",
     "REPORT:2: the report says optimal but its lower bound 0 differs from the set size 1"},
    {"optimal_with_lower_bound_above", kPath4, "# status: optimal\n# lower bound: 2\n# VDS size = 1\na\n",
     "REPORT:2: the report says optimal but its lower bound 2 differs from the set size 1"},
    {"optimal_bound_against_the_names", kPath4, "# status: optimal\r\n# lower bound: 2\r\na\r\n",
     "REPORT:2: the report says optimal but its lower bound 2 differs from the set size 1"},
    {"time_limit_with_lower_bound_above", kPath4, "# status: time limit\n# lower bound: 2\n# VDS size = 1\na\n",
     "REPORT:2: the report's lower bound 2 is above the set size 1"},
    {"lower_bound_above_without_status", kPath4, "a\n# lower bound: 3\n",
     "REPORT:2: the report's lower bound 3 is above the set size 1"},
};

void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

std::string expected_message(const char* message, const std::string& report_name) {
  std::string text = std::string("twoclub-check: ") + message + "\n";
  std::size_t at = text.find("REPORT");
  if (at != std::string::npos) text.replace(at, 6, report_name);
  return text;
}

class InvalidAnswer : public testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidAnswer, IsRejectedWithReason) {
  const InvalidCase& c = GetParam();
  Workspace ws;
  ws.put("graph.txt", c.graph);
  ws.put("report.txt", c.report);
  CheckRun from_file = ws.run({"graph.txt", "report.txt"});
  EXPECT_EQ(from_file.status, 1);
  EXPECT_EQ(from_file.out, "");
  EXPECT_EQ(from_file.err, expected_message(c.message, "report.txt"));
  CheckRun from_stdin = ws.run({"graph.txt"}, c.report);
  EXPECT_EQ(from_stdin.status, 1);
  EXPECT_EQ(from_stdin.err, expected_message(c.message, "standard input"));
}

INSTANTIATE_TEST_SUITE_P(CheckTool, InvalidAnswer, testing::ValuesIn(kInvalidCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Malformed and cut-off reports: exit 2, nothing on standard output, the
// report named with the line where there is one. A size line must be exactly
// "# VDS size = " and a decimal number, and there is one at most; a report
// with the solver's header and no size line is what a killed run leaves.

struct MalformedReportCase {
  const char* name;
  const char* report;
  std::string message;  // as for InvalidCase
};

std::string bad_size_line(const char* line) {
  return std::string("REPORT:") + line + ": malformed size line, expected \"# VDS size = \" and a decimal number";
}

std::string bad_claim_line(const char* line, const char* claim, const char* value) {
  return std::string("REPORT:") + line + ": malformed " + claim + " line, expected \"# " + claim + ": \" and " + value;
}

const std::string kCutOff =
    "REPORT: incomplete report: it has the solver's \"# nodes: \" header but no \"# VDS size = \" line";

const MalformedReportCase kMalformedReports[] = {
    // Each of these states a size other than the one name listed.
    {"trailing_space", "# VDS size = 7 \na\n", bad_size_line("1")},
    {"no_space_after_equals", "# VDS size =7\na\n", bad_size_line("1")},
    {"not_a_number", "a\n# VDS size = x\n", bad_size_line("2")},
    {"no_number", "# VDS size = \na\n", bad_size_line("1")},
    {"too_large", "# VDS size = 99999999999999999999999\na\n", bad_size_line("1")},
    {"negative", "# VDS size = -1\na\n", bad_size_line("1")},
    {"plus_sign", "# VDS size = +1\na\n", bad_size_line("1")},
    {"other_spelling", "# nodes: 4\n# VDS size: 1\na\n", bad_size_line("2")},
    {"two_carriage_returns", "# VDS size = 1\r\r\na\n", bad_size_line("1")},
    {"second_size_line_agreeing", "# VDS size = 1\na\n# VDS size = 1\n",
     "REPORT:3: a second VDS size line (the first is on line 1)"},
    {"second_size_line_correcting", "# VDS size = 2\n# VDS size = 1\na\n",
     "REPORT:2: a second VDS size line (the first is on line 1)"},
    {"cut_off_after_the_counts", "# nodes: 4\n# edges: 3\n", kCutOff},
    {"cut_off_in_the_search",
     "# nodes: 4\n# edges: 3\n# graph optimized\n# n: 4 -> 4 (100 %)\n# m: 3 -> 3 (100 %)\n"
     "# permanent: 0 (0 %)\n# initial lower bound k = 0\n# k = 1\n",
     kCutOff},
    {"header_and_names_without_size_line", "# nodes: 4\n# edges: 3\na\n", kCutOff},
    {"lower_bound_not_a_number", "# lower bound: one\na\n", bad_claim_line("1", "lower bound", "a decimal number")},
    {"lower_bound_without_space", "a\n# lower bound:1\n", bad_claim_line("2", "lower bound", "a decimal number")},
    {"lower_bound_negative", "# lower bound: -1\na\n", bad_claim_line("1", "lower bound", "a decimal number")},
    {"lower_bound_other_spelling", "# lower bound = 1\na\n", bad_claim_line("1", "lower bound", "a decimal number")},
    {"second_lower_bound_line", "# lower bound: 1\n# lower bound: 1\na\n",
     "REPORT:2: a second lower bound line (the first is on line 1)"},
    {"empty_status", "# status: \r\na\n", bad_claim_line("1", "status", "a status")},
    {"second_status_line", "# status: time limit\n# status: optimal\na\n",
     "REPORT:2: a second status line (the first is on line 1)"},
};

void PrintTo(const MalformedReportCase& c, std::ostream* os) { *os << c.name; }

class MalformedReport : public testing::TestWithParam<MalformedReportCase> {};

TEST_P(MalformedReport, StopsWithExitTwo) {
  const MalformedReportCase& c = GetParam();
  Workspace ws;
  ws.put("graph.txt", kPath4);
  ws.put("report.txt", c.report);
  CheckRun from_file = ws.run({"graph.txt", "report.txt"});
  EXPECT_EQ(from_file.status, 2);
  EXPECT_EQ(from_file.out, "");
  EXPECT_EQ(from_file.err, expected_message(c.message.c_str(), "report.txt"));
  CheckRun from_stdin = ws.run({"graph.txt"}, c.report);
  EXPECT_EQ(from_stdin.status, 2);
  EXPECT_EQ(from_stdin.err, expected_message(c.message.c_str(), "standard input"));
}

INSTANTIATE_TEST_SUITE_P(CheckTool, MalformedReport, testing::ValuesIn(kMalformedReports),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Malformed graphs: exit 2 with file and line; the solver's reader rejects
// exactly the same inputs. The edges format is named, since the automatic
// choice reads a line of two names with a tab between as SNAP.

struct MalformedCase {
  const char* name;
  const char* graph;
  const char* message;  // after "twoclub-check: graph.txt:"
};

const MalformedCase kMalformedCases[] = {
    {"one_name", "a b\nc\n", "2: expected two names separated by spaces, found 1"},
    {"three_names", "a b\nb c\nc d e\n", "3: expected two names separated by spaces, found 3"},
    {"tab_between_names", "a\tb\n", "1: expected two names separated by spaces, found 1 (a tab is part of a name)"},
    {"carriage_return_only", "a b\n\r\n", "2: expected two names separated by spaces, found 0"},
    {"spaces_only", "a b\n   \n", "2: expected two names separated by spaces, found 0"},
    {"last_line_without_newline", "a b\nc", "2: expected two names separated by spaces, found 1"},
    {"after_comments", "# one\n\n# two\nx\n", "4: expected two names separated by spaces, found 1"},
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class MalformedGraph : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedGraph, StopsWithFileAndLine) {
  const MalformedCase& c = GetParam();
  Workspace ws;
  ws.put("graph.txt", c.graph);
  ws.put("report.txt", "zz\n");
  CheckRun run = ws.run({"graph.txt", "report.txt", "--format", "edges"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, std::string("twoclub-check: graph.txt:") + c.message + "\n");

  RunResult solver = run_solver(c.graph);
  EXPECT_EQ(solver.status, 1);
  EXPECT_EQ(solver.out, "Parsing error\n");
}

INSTANTIATE_TEST_SUITE_P(CheckTool, MalformedGraph, testing::ValuesIn(kMalformedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckTool, UnusableFilesStopWithExitTwo) {
  Workspace ws;
  ws.put("graph.txt", kPath4);
  ws.put("report.txt", "a\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"missing.txt", "report.txt"}, "twoclub-check: cannot open missing.txt: No such file or directory\n"},
      {{"graph.txt", "missing.txt"}, "twoclub-check: cannot open missing.txt: No such file or directory\n"},
      {{".", "report.txt"}, "twoclub-check: cannot read .: Is a directory\n"},
      {{"-"}, "twoclub-check: the graph and the report cannot both come from standard input\n"},
  };
  for (const Case& c : cases) {
    CheckRun run = ws.run(c.args);
    EXPECT_EQ(run.status, 2) << c.args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.message);
  }
}

TEST(CheckTool, GraphFromStandardInput) {
  Workspace ws;
  ws.put("report.txt", "a\n");
  CheckRun valid = ws.run({"-", "report.txt"}, kPath4);
  EXPECT_EQ(valid.status, 0) << valid.err;
  EXPECT_EQ(valid.out, "ok: deleted 1, clusters 1, largest 3\n");
  CheckRun malformed = ws.run({"-", "report.txt"}, "a b\nc\n");
  EXPECT_EQ(malformed.status, 2);
  EXPECT_EQ(malformed.err, "twoclub-check: standard input:2: expected two names separated by spaces, found 1\n");
  ws.put("report.txt", "zz\n");
  CheckRun unknown = ws.run({"-", "report.txt"}, kPath4);
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "twoclub-check: report.txt:1: \"zz\" is not a vertex of standard input\n");
}

TEST(CheckTool, BadCommandLinesExitTwo) {
  Workspace ws;
  ws.put("graph.txt", kPath4);
  ws.put("report.txt", "a\n");
  const std::vector<std::string> cases[] = {
      {}, {"graph.txt", "report.txt", "extra"}, {"--bogus", "graph.txt"}, {"graph.txt", "report.txt", "--dot"}};
  for (const auto& args : cases) {
    CheckRun run = ws.run(args);
    EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
    EXPECT_NE(run.err, "") << testing::PrintToString(args);
  }
  CheckRun help = ws.run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--clusters"), std::string::npos);
}

// ---------------------------------------------------------------------------
// --clusters

//   y - x - z - t - s - r      deleting z leaves {y x}, {t s r}, {b a}, {w}
//          /|
//         w  b - a
const char kStarOfPieces[] = "y x\nx z\nz t\nt s\ns r\nz b\nb a\nz w\n";

TEST(CheckTool, ClustersLargestFirstThenByFirstVertexInInputOrder) {
  Workspace ws;
  ws.put("graph.txt", kStarOfPieces);
  ws.put("report.txt", "z\n");
  CheckRun run = ws.run({"graph.txt", "report.txt", "--clusters", "clusters.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "ok: deleted 1, clusters 4, largest 3\n");
  EXPECT_EQ(ws.get("clusters.txt"), "t s r\ny x\nb a\nw\n");
}

TEST(CheckTool, OutputReplacesAnOldFileWithOrdinaryPermissions) {
  Workspace ws;
  ws.put("graph.txt", kPath4);
  ws.put("report.txt", "a\n");
  ws.put("clusters.txt", "old content that is longer than the new\n");
  CheckRun run = ws.run({"graph.txt", "report.txt", "--clusters", "clusters.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ws.get("clusters.txt"), "b c d\n");
  mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(ws.path("clusters.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
  EXPECT_EQ(ws.listing(), (std::vector<std::string>{"clusters.txt", "graph.txt", "report.txt"}));
}

// ---------------------------------------------------------------------------
// --dot

// What a drawing says about each vertex and edge, read back from its text.
struct Drawing {
  std::map<std::string, std::string> fill;        // label -> fill colour of its cluster or its own
  std::map<std::string, int> cluster;             // label -> cluster subgraph number, absent when outside
  std::map<std::string, std::string> node_attrs;  // label -> its attribute list
  std::map<std::string, std::string> label_of;    // node id -> label
  std::vector<std::pair<std::string, std::string>> edges;  // (node id, node id) in order
  std::vector<std::string> edge_attrs;                     // attribute list of each edge, "" when none
};

Drawing read_drawing(const std::string& text) {
  Drawing d;
  std::istringstream in(text);
  std::string line;
  int current = -1;
  std::string cluster_fill;
  const std::regex subgraph(R"re(^\s*subgraph cluster_(\d+) \{$)re");
  const std::regex fill(R"re(^\s*node \[fillcolor="([^"]*)"\];$)re");
  const std::regex vertex(R"re(^\s*(v\d+) \[label="([^"]*)"(.*)\];$)re");
  const std::regex edge(R"re(^\s*(v\d+) -- (v\d+)( \[.*\])?;$)re");
  const std::regex own_fill(R"re(fillcolor="([^"]*)")re");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, subgraph)) {
      current = std::stoi(m[1]);
    } else if (std::regex_match(line, m, fill)) {
      cluster_fill = m[1];
    } else if (std::regex_match(line, m, vertex)) {
      std::string label = m[2], attrs = m[3];
      d.label_of[m[1]] = label;
      d.node_attrs[label] = attrs;
      std::smatch f;
      if (current >= 0) {
        d.cluster[label] = current;
        d.fill[label] = cluster_fill;
      } else if (std::regex_search(attrs, f, own_fill)) {
        d.fill[label] = f[1];
      }
    } else if (std::regex_match(line, m, edge)) {
      d.edges.emplace_back(m[1], m[2]);
      d.edge_attrs.push_back(m[3]);
    } else if (line == "  }") {
      current = -1;
    }
  }
  return d;
}

TEST(CheckTool, DotColoursClustersAndGreysDeletedVertices) {
  Workspace ws;
  ws.put("graph.txt", kStarOfPieces);
  ws.put("report.txt", "z\n");
  CheckRun run = ws.run({"graph.txt", "report.txt", "--dot", "answer.dot"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = ws.get("answer.dot");
  EXPECT_EQ(text.rfind("graph twoclub {\n", 0), 0u) << text;
  Drawing d = read_drawing(text);

  // Vertices of one cluster share a subgraph and a colour; different
  // clusters differ in both; the deleted vertex is in none of them.
  const std::vector<std::vector<std::string>> clusters = {{"t", "s", "r"}, {"y", "x"}, {"b", "a"}, {"w"}};
  std::set<std::string> colours;
  std::set<int> subgraphs;
  for (const auto& members : clusters) {
    for (const std::string& v : members) {
      ASSERT_TRUE(d.cluster.count(v)) << v << "\n" << text;
      EXPECT_EQ(d.cluster[v], d.cluster[members[0]]) << v;
      EXPECT_EQ(d.fill[v], d.fill[members[0]]) << v;
    }
    subgraphs.insert(d.cluster[members[0]]);
    colours.insert(d.fill[members[0]]);
  }
  EXPECT_EQ(subgraphs.size(), clusters.size());
  EXPECT_EQ(colours.size(), clusters.size());

  ASSERT_TRUE(d.node_attrs.count("z")) << text;
  EXPECT_FALSE(d.cluster.count("z"));
  EXPECT_NE(d.node_attrs["z"].find("style=\"filled,dashed\""), std::string::npos) << d.node_attrs["z"];
  EXPECT_EQ(d.fill["z"], "#dddddd");
  EXPECT_FALSE(colours.count("#dddddd"));

  // Every input edge once, in input order; faint exactly when it touches z.
  const std::vector<std::pair<std::string, std::string>> input = {{"y", "x"}, {"x", "z"}, {"z", "t"}, {"t", "s"},
                                                                   {"s", "r"}, {"z", "b"}, {"b", "a"}, {"z", "w"}};
  ASSERT_EQ(d.edges.size(), input.size()) << text;
  for (std::size_t i = 0; i < input.size(); ++i) {
    EXPECT_EQ(d.label_of[d.edges[i].first], input[i].first);
    EXPECT_EQ(d.label_of[d.edges[i].second], input[i].second);
    bool touches_deleted = input[i].first == "z" || input[i].second == "z";
    EXPECT_EQ(d.edge_attrs[i].find("dashed") != std::string::npos, touches_deleted) << i << d.edge_attrs[i];
  }
}

TEST(CheckTool, DotGivesEachOfManyClustersItsOwnColour) {
  // Twenty disjoint edges: more clusters than any fixed palette.
  std::string graph;
  for (int i = 0; i < 20; ++i) graph += "a" + std::to_string(i) + " b" + std::to_string(i) + "\n";
  Workspace ws;
  ws.put("graph.txt", graph);
  ws.put("report.txt", "");
  CheckRun run = ws.run({"graph.txt", "report.txt", "--dot", "answer.dot"});
  ASSERT_EQ(run.status, 0) << run.err;
  Drawing d = read_drawing(ws.get("answer.dot"));
  std::set<std::string> colours;
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(d.fill["a" + std::to_string(i)], d.fill["b" + std::to_string(i)]);
    colours.insert(d.fill["a" + std::to_string(i)]);
  }
  EXPECT_EQ(colours.size(), 20u);
}

// True when Graphviz's dot is on the PATH.
bool have_dot() { return std::system("command -v dot >/dev/null 2>&1") == 0; }

TEST(CheckTool, GraphvizAcceptsTheDrawingOfAwkwardNames) {
  if (!have_dot()) GTEST_SKIP() << "dot not installed";
  // Names with a quote, a backslash (also last), an ampersand entity, a
  // tab, UTF-8 and a byte that is not UTF-8; twenty more clusters on top.
  std::string graph = "say\"hi back\\slash\nback\\slash end\\\nend\\ a&amp;b\na&amp;b t\tab\n"
                      "t\tab \xc3\xa9t\xc3\xa9\n\xc3\xa9t\xc3\xa9 raw\xff\n";
  for (int i = 0; i < 20; ++i) graph += "p" + std::to_string(i) + " q" + std::to_string(i) + "\n";
  Workspace ws;
  ws.put("graph.txt", graph);
  ws.put("report.txt", "end\\\n\xc3\xa9t\xc3\xa9\n");
  CheckRun run = ws.run({"graph.txt", "report.txt", "--dot", "answer.dot"});
  ASSERT_EQ(run.status, 0) << run.err;

  const std::string command = "cd '" + ws.path("").string() + "' && dot -Tsvg answer.dot -o answer.svg 2>dot.err";
  ASSERT_EQ(std::system(command.c_str()), 0) << ws.get("dot.err");
  EXPECT_EQ(ws.get("dot.err"), "");
  const std::string svg = ws.get("answer.svg");
  for (const char* shown : {"say&quot;hi", "back\\slash", "end\\", "a&amp;amp;b", "\xc3\xa9t\xc3\xa9", "raw\xc3\xbf"})
    EXPECT_NE(svg.find(std::string(">") + shown + "<"), std::string::npos) << shown << "\n" << svg;
}

// ---------------------------------------------------------------------------
// No half-written output: a run that fails leaves no output file and no
// temporary file behind, and an older file of the same name untouched.

struct FailingRun {
  const char* name;
  const char* graph;
  const char* report;
  const char* dot;  // the --dot path
  int status;
};

const FailingRun kFailingRuns[] = {
    {"invalid_answer", kPath4, "", "answer.dot", 1},
    {"invalid_answer_to_standard_output", kPath4, "", "-", 1},
    {"unknown_name", kPath4, "zz\n", "answer.dot", 1},
    {"malformed_graph", "a b\nc\n", "", "answer.dot", 2},
    {"second_output_unwritable", kPath4, "a\n", "no-such-dir/answer.dot", 2},
    {"second_output_is_a_directory", kPath4, "a\n", ".", 2},
};

void PrintTo(const FailingRun& c, std::ostream* os) { *os << c.name; }

class FailedRun : public testing::TestWithParam<FailingRun> {};

TEST_P(FailedRun, WritesNoOutput) {
  const FailingRun& c = GetParam();
  Workspace ws;
  ws.put("graph.txt", c.graph);
  ws.put("report.txt", c.report);
  ws.put("old.txt", "earlier clusters\n");
  for (const char* clusters : {"clusters.txt", "old.txt"}) {
    CheckRun run = ws.run({"graph.txt", "report.txt", "--clusters", clusters, "--dot", c.dot});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ws.listing(), (std::vector<std::string>{"graph.txt", "old.txt", "report.txt"}));
    EXPECT_EQ(ws.get("old.txt"), "earlier clusters\n");
  }
}

INSTANTIATE_TEST_SUITE_P(CheckTool, FailedRun, testing::ValuesIn(kFailingRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckTool, UnwritableOutputIsNamed) {
  Workspace ws;
  ws.put("graph.txt", kPath4);
  ws.put("report.txt", "a\n");
  CheckRun run = ws.run({"graph.txt", "report.txt", "--clusters", "no-such-dir/c.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "twoclub-check: cannot write no-such-dir/c.txt: No such file or directory\n");
}

// ---------------------------------------------------------------------------
// Output paths: none may overwrite an input or the other output; "-" and
// the file that is standard output mean standard output; a file that is not
// regular is written through; a link stays a link.

struct ClashCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // after "twoclub-check: "
};

// In the workspace: graph.txt, report.txt, link.txt -> graph.txt, hard.txt a
// hard link of report.txt, out.txt an earlier output. The checker's standard
// input and output are the files ../io/in and ../io/out.
const ClashCase kClashCases[] = {
    {"graph_file", {"graph.txt", "report.txt", "--clusters", "graph.txt"},
     "--clusters graph.txt would overwrite the graph graph.txt"},
    {"report_file_spelled_otherwise", {"graph.txt", "report.txt", "--dot", "./report.txt"},
     "--dot ./report.txt would overwrite the report report.txt"},
    {"link_to_the_graph", {"graph.txt", "report.txt", "--dot", "link.txt"},
     "--dot link.txt would overwrite the graph graph.txt"},
    {"hard_link_to_the_report", {"graph.txt", "report.txt", "--clusters", "hard.txt"},
     "--clusters hard.txt would overwrite the report report.txt"},
    {"report_on_standard_input", {"graph.txt", "--clusters", "../io/in"},
     "--clusters ../io/in would overwrite the report on standard input"},
    {"graph_on_standard_input", {"-", "report.txt", "--dot", "../io/in"},
     "--dot ../io/in would overwrite the graph on standard input"},
    {"same_new_path", {"graph.txt", "report.txt", "--clusters", "new.txt", "--dot", "new.txt"},
     "--clusters new.txt and --dot new.txt are the same file"},
    {"same_existing_file", {"graph.txt", "report.txt", "--clusters", "out.txt", "--dot", "./out.txt"},
     "--clusters out.txt and --dot ./out.txt are the same file"},
    {"both_on_standard_output", {"graph.txt", "report.txt", "--clusters", "-", "--dot", "-"},
     "--clusters and --dot cannot both go to standard output"},
    {"standard_output_named_twice", {"graph.txt", "report.txt", "--clusters", "-", "--dot", "../io/out"},
     "--clusters - and --dot ../io/out are the same file"},
};

void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }

class ClashingOutput : public testing::TestWithParam<ClashCase> {};

// Refused before anything is read: the same for a right and a wrong answer,
// and every file as it was.
TEST_P(ClashingOutput, IsRefusedAndNothingChanges) {
  const ClashCase& c = GetParam();
  for (const char* report : {"a\n", "zz\n"}) {
    Workspace ws;
    ws.put("graph.txt", kPath4);
    ws.put("report.txt", report);
    ws.put("out.txt", "earlier output\n");
    fs::create_symlink("graph.txt", ws.path("link.txt"));
    fs::create_hard_link(ws.path("report.txt"), ws.path("hard.txt"));
    CheckRun run = ws.run(c.args, report);
    EXPECT_EQ(run.status, 2) << report;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("twoclub-check: ") + c.message + "\n");
    EXPECT_EQ(ws.listing(), (std::vector<std::string>{"graph.txt", "hard.txt", "link.txt", "out.txt", "report.txt"}));
    EXPECT_EQ(ws.get("graph.txt"), kPath4);
    EXPECT_EQ(ws.get("report.txt"), report);
    EXPECT_EQ(ws.get("out.txt"), "earlier output\n");
    EXPECT_TRUE(fs::is_symlink(ws.path("link.txt")));
    EXPECT_EQ(read_file(ws.stream("in")), report);
  }
}

INSTANTIATE_TEST_SUITE_P(CheckTool, ClashingOutput, testing::ValuesIn(kClashCases),
                         [](const auto& info) { return std::string(info.param.name); });

// /dev/stdout itself only without root rights, where a checker that
// replaced it could not; through a link in the workspace always.
TEST(CheckTool, StandardOutputTakesOneOutputAfterTheSummary) {
  Workspace ws;
  ws.put("graph.txt", kPath4);
  ws.put("report.txt", "a\n");
  fs::create_symlink("/dev/stdout", ws.path("stdout"));
  const std::string summary = "ok: deleted 1, clusters 1, largest 3\n";
  std::vector<std::string> paths = {"-", "stdout", "../io/out"};
  if (::geteuid() != 0) paths.push_back("/dev/stdout");
  for (const std::string& path : paths) {
    CheckRun run = ws.run({"graph.txt", "report.txt", "--clusters", path});
    EXPECT_EQ(run.status, 0) << path << run.err;
    EXPECT_EQ(run.out, summary + "b c d\n") << path;
    EXPECT_TRUE(fs::is_regular_file(ws.stream("out"))) << path;
    EXPECT_TRUE(fs::is_symlink(ws.path("stdout"))) << path;
  }
  fs::remove(ws.path("stdout"));
  CheckRun drawing = ws.run({"graph.txt", "report.txt", "--dot", "-", "--clusters", "clusters.txt"});
  EXPECT_EQ(drawing.status, 0) << drawing.err;
  EXPECT_EQ(drawing.out.rfind(summary + "graph twoclub {\n", 0), 0u) << drawing.out;
  EXPECT_EQ(ws.get("clusters.txt"), "b c d\n");
  EXPECT_EQ(ws.listing(), (std::vector<std::string>{"clusters.txt", "graph.txt", "report.txt"}));
}

TEST(CheckTool, FilesBesideTheOutputAreLeftAlone) {
  Workspace ws;
  ws.put("graph.txt", kPath4);
  ws.put("report.txt", "a\n");
  ws.put("clusters.txt.tmp", "not ours\n");
  ws.put(".clusters.txt.tmp", "not ours either\n");
  CheckRun run = ws.run({"graph.txt", "report.txt", "--clusters", "clusters.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ws.get("clusters.txt"), "b c d\n");
  EXPECT_EQ(ws.get("clusters.txt.tmp"), "not ours\n");
  EXPECT_EQ(ws.get(".clusters.txt.tmp"), "not ours either\n");
  EXPECT_EQ(ws.listing(), (std::vector<std::string>{".clusters.txt.tmp", "clusters.txt", "clusters.txt.tmp",
                                                    "graph.txt", "report.txt"}));
}

// The target is replaced, in its own directory, and every link on the way
// stays as it was, also one whose target does not exist yet.
TEST(CheckTool, LinkKeepsPointingAtItsTarget) {
  Workspace ws;
  ws.put("graph.txt", kPath4);
  ws.put("report.txt", "a\n");
  fs::create_directory(ws.path("sub"));
  ws.put("sub/real.txt", "old drawing\n");
  fs::create_symlink("sub/real.txt", ws.path("deep.txt"));
  fs::create_symlink("deep.txt", ws.path("chain.txt"));
  fs::create_symlink("made.txt", ws.path("new.txt"));
  CheckRun run = ws.run({"graph.txt", "report.txt", "--dot", "chain.txt", "--clusters", "new.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fs::read_symlink(ws.path("chain.txt")), "deep.txt");
  EXPECT_EQ(fs::read_symlink(ws.path("deep.txt")), "sub/real.txt");
  EXPECT_EQ(fs::read_symlink(ws.path("new.txt")), "made.txt");
  EXPECT_EQ(ws.get("sub/real.txt").rfind("graph twoclub {\n", 0), 0u);
  EXPECT_EQ(ws.get("made.txt"), "b c d\n");
  EXPECT_EQ(ws.listing(),
            (std::vector<std::string>{"chain.txt", "deep.txt", "graph.txt", "made.txt", "new.txt", "report.txt", "sub"}));
  std::vector<std::string> in_sub;
  for (const auto& entry : fs::directory_iterator(ws.path("sub"))) in_sub.push_back(entry.path().filename());
  EXPECT_EQ(in_sub, std::vector<std::string>{"real.txt"});
}

TEST(CheckTool, LinkThatNeverEndsIsNamed) {
  Workspace ws;
  ws.put("graph.txt", kPath4);
  ws.put("report.txt", "a\n");
  fs::create_symlink("loop2", ws.path("loop1"));
  fs::create_symlink("loop1", ws.path("loop2"));
  CheckRun run = ws.run({"graph.txt", "report.txt", "--clusters", "clusters.txt", "--dot", "loop1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "twoclub-check: cannot write loop1: Too many levels of symbolic links\n");
  EXPECT_EQ(ws.listing(), (std::vector<std::string>{"graph.txt", "loop1", "loop2", "report.txt"}));
}

// Seconds a reader of a FIFO waits before giving up, so that a checker that
// never opens the FIFO fails the test instead of hanging it.
constexpr unsigned kFifoReaderSeconds = 20;

TEST(CheckTool, FifoIsWrittenThrough) {
  Workspace ws;
  ws.put("graph.txt", kPath4);
  ws.put("report.txt", "a\n");
  ASSERT_EQ(::mkfifo(ws.path("pipe").c_str(), 0600), 0);
  const fs::path got = ws.stream("got");
  pid_t reader = ::fork();
  if (reader == 0) {
    ::alarm(kFifoReaderSeconds);
    std::ifstream in(ws.path("pipe"), std::ios::binary);
    write_file(got, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    ::_exit(0);
  }
  CheckRun run = ws.run({"graph.txt", "report.txt", "--clusters", "pipe"});
  int status = 0;
  ASSERT_EQ(::waitpid(reader, &status, 0), reader);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "ok: deleted 1, clusters 1, largest 3\n");
  EXPECT_TRUE(WIFEXITED(status)) << "the reader was never given the output";
  EXPECT_EQ(read_file(got), "b c d\n");
  EXPECT_TRUE(fs::is_fifo(ws.path("pipe")));
  EXPECT_EQ(ws.listing(), (std::vector<std::string>{"graph.txt", "pipe", "report.txt"}));
}

// Through a link in the workspace, as a checker that replaced what it
// writes would then replace only the link. /dev/null itself only where a
// checker that replaced it could not: without root rights.
TEST(CheckTool, DeviceIsWrittenThrough) {
  Workspace ws;
  ws.put("graph.txt", kPath4);
  ws.put("report.txt", "a\n");
  fs::create_symlink("/dev/null", ws.path("null"));
  CheckRun run = ws.run({"graph.txt", "report.txt", "--clusters", "null"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "ok: deleted 1, clusters 1, largest 3\n");
  EXPECT_TRUE(fs::is_symlink(ws.path("null")));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(ws.listing(), (std::vector<std::string>{"graph.txt", "null", "report.txt"}));
  if (::geteuid() == 0) return;
  CheckRun direct = ws.run({"graph.txt", "report.txt", "--dot", "/dev/null"});
  EXPECT_EQ(direct.status, 0) << direct.err;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Stopped by a signal while its temporary files exist (the moment one shows
// up in the directory), a run leaves none behind, and each output either
// absent or whole.
TEST(CheckTool, StopSignalsLeaveNoTemporaryFile) {
  constexpr int kLeaves = 100000;  // enough for the outputs to take a while to write
  constexpr int kRuns = 8;         // runs stopped, alternately by SIGINT and SIGTERM
  std::string graph;
  for (int i = 0; i < kLeaves; ++i) graph += "hub leaf" + std::to_string(i) + "\n";
  Workspace ws;
  ws.put("graph.txt", graph);
  ws.put("report.txt", "");
  const std::vector<std::string> args = {"graph.txt", "report.txt", "--clusters", "clusters.txt", "--dot", "answer.dot"};
  ASSERT_EQ(ws.run(args).status, 0);
  const std::string clusters = ws.get("clusters.txt"), drawing = ws.get("answer.dot");
  auto staging = [&ws] {
    for (const std::string& name : ws.listing())
      if (name.find(".tmp-") != std::string::npos) return true;
    return false;
  };
  int stopped = 0;
  for (int run = 0; run < kRuns; ++run) {
    fs::remove(ws.path("clusters.txt"));
    fs::remove(ws.path("answer.dot"));
    pid_t pid = ws.start(args);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (!staging()) continue;
      ::kill(pid, run % 2 == 0 ? SIGINT : SIGTERM);
      ::waitpid(pid, &status, 0);
      ++stopped;
      break;
    }
    EXPECT_FALSE(staging()) << run;
    if (ws.has("clusters.txt")) {
      EXPECT_EQ(ws.get("clusters.txt"), clusters) << run;
    }
    if (ws.has("answer.dot")) {
      EXPECT_EQ(ws.get("answer.dot"), drawing) << run;
    }
  }
  EXPECT_GT(stopped, 0);
}

// ---------------------------------------------------------------------------
// Against an independent reference: on seeded random graphs and random
// deletion sets, the verdict matches the exhaustive 2-club test, and a valid
// set's summary matches clusters counted here.

// Number of clusters and size of the largest among the vertices that have an
// edge and are not deleted.
std::pair<int, int> count_clusters(const SmallGraph& g, const std::vector<bool>& deleted) {
  std::vector<int> parent(g.n);
  for (int v = 0; v < g.n; ++v) parent[v] = v;
  auto root = [&](int v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  std::vector<bool> present(g.n, false);
  for (auto [u, v] : g.edges) {
    present[u] = present[v] = true;
    if (!deleted[u] && !deleted[v]) parent[root(u)] = root(v);
  }
  std::map<int, int> sizes;
  for (int v = 0; v < g.n; ++v)
    if (present[v] && !deleted[v]) ++sizes[root(v)];
  int largest = 0;
  for (auto [r, size] : sizes) largest = std::max(largest, size);
  return {static_cast<int>(sizes.size()), largest};
}

TEST(CheckTool, VerdictMatchesExhaustiveCheckOnRandomGraphs) {
  Workspace ws;
  int valid = 0, invalid = 0;
  for (std::uint32_t seed = 0; seed < 60; ++seed) {
    SmallGraph g = random_small_graph(seed, 6 + static_cast<int>(seed % 7), static_cast<int>(seed % 5));
    ws.put("graph.txt", g.edge_list());
    std::vector<int> present;
    for (int v = 0; v < g.n; ++v)
      if (std::any_of(g.edges.begin(), g.edges.end(), [v](auto e) { return e.first == v || e.second == v; }))
        present.push_back(v);
    std::mt19937 random(seed);
    for (int trial = 0; trial < 3; ++trial) {
      std::vector<bool> deleted(g.n, false);
      std::string report;
      for (int v : present) {
        if (random() % 4 != 0) continue;
        deleted[v] = true;
        report += "v" + std::to_string(v) + "\n";
      }
      ws.put("report.txt", report);
      CheckRun run = ws.run({"graph.txt", "report.txt"});
      const std::string label = "seed " + std::to_string(seed) + "\n" + g.edge_list() + "deleted:\n" + report;
      if (is_two_club_cluster(g, deleted)) {
        ++valid;
        auto [clusters, largest] = count_clusters(g, deleted);
        int count = static_cast<int>(std::count(deleted.begin(), deleted.end(), true));
        EXPECT_EQ(run.status, 0) << label << run.err;
        EXPECT_EQ(run.out, "ok: deleted " + std::to_string(count) + ", clusters " + std::to_string(clusters) +
                               ", largest " + std::to_string(largest) + "\n")
            << label;
      } else {
        ++invalid;
        EXPECT_EQ(run.status, 1) << label << run.out;
        EXPECT_NE(run.err.find("are at distance 3"), std::string::npos) << label << run.err;
      }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(valid, 0);
  EXPECT_GT(invalid, 0);
}

// The verdict and message the checker gave when it searched to depth 2 from
// every vertex in id order, kept here as the plain reference for the short
// cuts it takes now. Vertices are numbered in order of first appearance and
// neighbours kept in line order, as the checker reads a list without
// repeated pairs or loops.
struct ReferenceVerdict {
  int status = 0;
  std::string out;
  std::string err;
};

ReferenceVerdict reference_verdict(const std::vector<std::pair<std::string, std::string>>& lines,
                                   const std::set<std::string>& deleted_names) {
  std::map<std::string, int> id;
  std::vector<std::string> names;
  std::vector<std::vector<int>> adjacent;
  auto vertex = [&](const std::string& name) {
    auto [it, created] = id.emplace(name, static_cast<int>(names.size()));
    if (created) {
      names.push_back(name);
      adjacent.emplace_back();
    }
    return it->second;
  };
  for (const auto& [a, b] : lines) {
    int u = vertex(a), v = vertex(b);
    adjacent[u].push_back(v);
    adjacent[v].push_back(u);
  }
  const int n = static_cast<int>(names.size());
  std::vector<bool> deleted(n);
  for (int v = 0; v < n; ++v) deleted[v] = deleted_names.count(names[v]) > 0;
  // Breadth-first search from `source` over the live graph, unbounded.
  auto search = [&](int source, std::vector<int>& dist, std::vector<int>& parent) {
    dist.assign(n, -1);
    parent.assign(n, -1);
    std::vector<int> queue{source};
    dist[source] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head)
      for (int w : adjacent[queue[head]])
        if (!deleted[w] && dist[w] < 0) {
          dist[w] = dist[queue[head]] + 1;
          parent[w] = queue[head];
          queue.push_back(w);
        }
  };
  std::vector<int> dist, parent;
  for (int u = 0; u < n; ++u) {
    if (deleted[u]) continue;
    search(u, dist, parent);
    int far = -1;
    for (int v = 0; v < n && far < 0; ++v)
      if (dist[v] == 3) far = v;
    if (far < 0 && std::none_of(dist.begin(), dist.end(), [](int d) { return d > 3; })) continue;
    // A vertex farther than 3 means one at exactly 3 as well.
    std::vector<int> path(4);
    for (int i = 3, v = far; i >= 0; --i, v = parent[v]) path[i] = v;
    std::string text = "twoclub-check: \"" + names[path[0]] + "\" and \"" + names[path[3]] +
                       "\" are at distance 3 after the deletion: ";
    for (int i = 0; i < 4; ++i) text += (i > 0 ? " - " : "") + names[path[i]];
    return {1, "", text + "\n"};
  }
  std::vector<bool> seen(n, false);
  int clusters = 0, largest = 0;
  for (int v = 0; v < n; ++v) {
    if (deleted[v] || seen[v]) continue;
    search(v, dist, parent);
    int size = 0;
    for (int w = 0; w < n; ++w)
      if (dist[w] >= 0) {
        seen[w] = true;
        ++size;
      }
    ++clusters;
    largest = std::max(largest, size);
  }
  return {0,
          "ok: deleted " + std::to_string(deleted_names.size()) + ", clusters " + std::to_string(clusters) +
              ", largest " + std::to_string(largest) + "\n",
          ""};
}

// Graphs around a few hubs, each adjacent to most vertices, over sparser or
// denser random edges; the lines in random order, each pair written either
// way round, and a random deletion set.
TEST(CheckTool, MatchesThePlainSearchAroundHubs) {
  constexpr int kGraphs = 300;        // seeded graphs
  constexpr int kMaxVertices = 40;    // vertices before the deletion, at most
  constexpr int kMaxHubs = 3;         // hubs, at most
  Workspace ws;
  int valid = 0, invalid = 0;
  for (std::uint32_t seed = 0; seed < kGraphs; ++seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const int n = 3 + static_cast<int>(random() % (kMaxVertices - 2));
    const int hubs = static_cast<int>(random() % (kMaxHubs + 1));
    const double hub_share = 0.5 + unit(random) / 2, other_share = unit(random) * (seed % 2 ? 0.3 : 1.0);
    std::vector<std::pair<std::string, std::string>> lines;
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b) {
        if (unit(random) >= (a < hubs ? hub_share : other_share)) continue;
        std::string x = "v" + std::to_string(a), y = "v" + std::to_string(b);
        if (random() % 2) std::swap(x, y);
        lines.emplace_back(x, y);
      }
    std::shuffle(lines.begin(), lines.end(), random);
    std::string graph, report;
    std::set<std::string> present, deleted;
    for (const auto& [a, b] : lines) {
      graph += a + " " + b + "\n";
      present.insert(a);
      present.insert(b);
    }
    const unsigned deletion_odds = 2 + random() % 10;  // each vertex deleted with chance 1 in this
    for (const std::string& name : present)
      if (random() % deletion_odds == 0) {
        deleted.insert(name);
        report += name + "\n";
      }
    ws.put("graph.txt", graph);
    ws.put("report.txt", report);
    CheckRun run = ws.run({"graph.txt", "report.txt"});
    ReferenceVerdict expected = reference_verdict(lines, deleted);
    ASSERT_EQ(run.status, expected.status) << "seed " << seed << "\n" << graph << "deleted:\n" << report << run.err;
    ASSERT_EQ(run.out, expected.out) << "seed " << seed << "\n" << graph << "deleted:\n" << report;
    ASSERT_EQ(run.err, expected.err) << "seed " << seed << "\n" << graph << "deleted:\n" << report;
    ++(expected.status == 0 ? valid : invalid);
  }
  EXPECT_GT(valid, kGraphs / 5);
  EXPECT_GT(invalid, kGraphs / 5);
}

// The solver's answers on the shipped examples pass the check.
TEST(CheckTool, AcceptsTheSolverAnswersOnTheExamples) {
  for (const char* example : {"karate.txt", "path4.txt"}) {
    const std::string graph = read_file(fs::path(TWOCLUB_EXAMPLES) / example);
    RunResult solved = run_solver(graph);
    ASSERT_EQ(solved.status, 0) << example;
    const std::string names = deleted_names(solved.out);
    const auto count = std::count(names.begin(), names.end(), '\n');
    Workspace ws;
    ws.put("graph.txt", graph);
    CheckRun run = ws.run({"graph.txt"}, solved.out);
    EXPECT_EQ(run.status, 0) << example << "\n" << run.err;
    EXPECT_EQ(run.out.rfind("ok: deleted " + std::to_string(count) + ", ", 0), 0u) << example << "\n" << run.out;
  }
}

}  // namespace

// --version names the program, the version and the source revision of the
// build, as the solver's does, and exits 0 without reading anything.
TEST(CheckTool, VersionNamesTheBuild) {
  Workspace ws;
  CheckRun run = ws.run({"--version"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::regex_match(run.out, std::regex("twoclub-check [0-9.]+ \\(revision [^)]+\\)\n"))) << run.out;
  const RunResult solver = run_solve("", "--version");
  EXPECT_EQ(solver.status, 0);
  EXPECT_EQ(solver.out.substr(solver.out.find(' ')), run.out.substr(run.out.find(' ')));
}
