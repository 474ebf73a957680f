// twoclub-solve run as a user runs it: each row runs a command through the
// shell in a scratch directory and compares the whole standard output (the
// value of the "# seconds: " line masked), the exit status, standard error
// where it is this program's own wording, and the files it writes. Then
// the clusters file against the checker's, and a hard network stopped by
// the time limit and by an interrupt.
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "checker.hpp"
#include "support/brute_force.hpp"
#include "support/files.hpp"
#include "support/run_solver.hpp"

namespace {

namespace fs = std::filesystem;

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The spider: h with three arms of two, and apart from it a triangle.
//   a2 - a1 - h - c1 - c2        x - y
//             |                   \ /
//             b1 - b2              z
// Deleting h alone leaves 2-clubs; deleting any other single vertex leaves
// two arms joined at h, ends 4 apart. The names come in this order:
// a2 a1 h c1 c2 b1 b2 x y z.
const char* kSpider = "a2 a1\na1 h\nh c1\nc1 c2\nh b1\nb1 b2\nx y\ny z\nz x\n";

const std::string kSpiderReport =
    "# nodes: 10\n# edges: 9\n# format: edges\n# status: optimal\n# lower bound: 1\n# VDS size = 1\n# seconds: T\nh\n";

// Largest first; equal sizes in order of their first vertex in the input
// (c before b), members in input order (a2 before a1).
const char* kSpiderClusters = "x y z\na2 a1\nc1 c2\nb1 b2\n";

// The JSON with the seconds masked and the engine that closed the spider
// (either side may) written as "lower|upper".
const char* kSpiderJson =
    "{\n"
    "  \"status\": \"optimal\",\n"
    "  \"lower\": 1,\n"
    "  \"upper\": 1,\n"
    "  \"seconds\": T,\n"
    "  RUN\n"
    "  \"components\": [\n"
    "    {\"vertices\": 7, \"edges\": 6, \"kernel_vertices\": 7, \"kernel_edges\": 6, \"fixed_kept\": 0, \"lower\": 1, \"upper\": 1, \"closed_by\": \"lower|upper\"}\n"
    "  ],\n"
    "  \"deleted\": [\"h\"]\n"
    "}\n";

std::string mask_json(std::string json) {
  json = std::regex_replace(json, std::regex("\"seconds\": [0-9]+\\.[0-9]{3}"), "\"seconds\": T");
  // The run's own record (its build, options, times, memory), looked at by
  // the test of the JSON's keys.
  json = std::regex_replace(json, std::regex("\"running\"[\\s\\S]*?\"bounds_over_time\": [^\n]*\n  "), "RUN\n  ");
  return std::regex_replace(json, std::regex("\"closed_by\": \"(lower|upper)\""), "\"closed_by\": \"lower|upper\"");
}

const std::string kEmptyReport =
    "# nodes: 0\n# edges: 0\n# format: edges\n# status: optimal\n# lower bound: 0\n# VDS size = 0\n# seconds: T\n";

// A standard error that is a short message naming the bad option and the
// way to help, rather than exact wording of the option library.
const char* const kUsageMessage = "<usage>";

struct CliCase {
  const char* name;
  const char* command;  // {solve} stands for the binary; run in the scratch directory
  std::string out;      // standard output, seconds masked
  const char* err;      // exact standard error; nullptr: any; kUsageMessage: see above
  int status;
  const char* file = nullptr;   // a file the run must leave, or nullptr
  std::string file_content{};   // its content (JSON masked as mask_json does)
  const char* mentions = nullptr;  // for kUsageMessage: the option the message must name
};

// The scratch directory holds spider.txt, empty.txt (comments and blank
// lines only), spaces.txt (a line of spaces between two edges), path3.txt
// (a - b - c), loops.txt (a repeated pair, a self-loop and a - b - c),
// bad.txt (a line with one name) and a subdirectory dir/.
const CliCase kCases[] = {
    {"graph_file_argument", "{solve} --quiet spider.txt", kSpiderReport, "", 0},
    {"graph_on_standard_input", "{solve} --quiet < spider.txt", kSpiderReport, "", 0},
    {"dash_is_standard_input", "{solve} --quiet - < spider.txt", kSpiderReport, "", 0},
    {"four_threads_lazy_clauses", "{solve} --quiet --threads 4 --clause-limit 0 spider.txt", kSpiderReport, "", 0},
    {"another_seed_eight_threads", "{solve} --quiet --seed 12345 --threads 8 spider.txt", kSpiderReport, "", 0},
    {"empty_input", "{solve} --quiet < /dev/null", kEmptyReport, "", 0},
    {"comments_and_blank_lines_only", "{solve} --quiet empty.txt", kEmptyReport, "", 0},
    {"path_of_three_is_a_two_club", "{solve} --quiet path3.txt",
     "# nodes: 3\n# edges: 2\n# format: edges\n# status: optimal\n# lower bound: 0\n# VDS size = 0\n# seconds: T\n", "", 0},
    {"repeats_and_self_loops_skipped", "{solve} --quiet loops.txt",
     "# nodes: 3\n# edges: 2\n# format: edges\n# status: optimal\n# lower bound: 0\n# VDS size = 0\n# seconds: T\n", "", 0},
    {"progress_on_standard_error", "{solve} spider.txt", kSpiderReport, nullptr, 0},
    // The spider is settled by the split: its kernel is itself.
    {"verbose_kernel_of_a_settled_component", "{solve} --quiet --verbose spider.txt", kSpiderReport,
     "twoclub-solve: component 1 (7 vertices, 6 edges): kernel 7 vertices, 6 edges, 0 fixed kept\n", 0},
    // A path of 20 goes to the engines; both ends are fixed kept.
    {"verbose_kernel_with_fixed_ends", "i=1; while [ $i -lt 20 ]; do echo v$i v$((i+1)); i=$((i+1)); done | {solve} -q -v > /dev/null",
     "",
     "twoclub-solve: component 1 (20 vertices, 19 edges): kernel 20 vertices, 19 edges, 2 fixed kept; clauses paths; "
     "paths 17 clauses, 68 literals; compact 53 clauses, 142 literals, 18 pairs\n",
     0},
    // Standard output as in twoclub; standard error says where and what.
    {"parse_error", "{solve} --quiet bad.txt", "Parsing error\n",
     "twoclub-solve: bad.txt, line 2: expected two names separated by spaces, got \"c\"\n", 1},
    {"parse_error_on_standard_input", "{solve} --quiet < bad.txt", "Parsing error\n",
     "twoclub-solve: standard input, line 2: expected two names separated by spaces, got \"c\"\n", 1},
    {"parse_error_counts_comments_and_drops_the_carriage_return", "printf '# c\\n\\na b\\r\\nx y z\\r\\n' | {solve} -q",
     "Parsing error\n",
     "twoclub-solve: standard input, line 4: expected two names separated by spaces, got \"x y z\"\n", 1},
    // The core reader's rule, as in twoclub: a line of spaces is no empty line.
    {"line_of_spaces_is_a_parse_error", "{solve} --quiet spaces.txt", "Parsing error\n",
     "twoclub-solve: spaces.txt, line 2: expected two names separated by spaces, got \"   \"\n", 1},

    {"json_file", "{solve} --quiet spider.txt --json out.json", kSpiderReport, "", 0, "out.json", kSpiderJson},
    {"clusters_file", "{solve} --quiet spider.txt --clusters clusters.txt", kSpiderReport, "", 0, "clusters.txt",
     kSpiderClusters},
    {"json_file_unwritable", "{solve} --quiet spider.txt --json nowhere/out.json", "",
     "twoclub-solve: cannot write nowhere/out.json: No such file or directory\n", 2},
    {"clusters_file_unwritable", "{solve} --quiet spider.txt --clusters dir", "",
     "twoclub-solve: cannot write dir: Is a directory\n", 2},

    // Outputs never replace the input, each other, or what is not a regular file.
    {"json_naming_the_graph_is_refused", "{solve} --quiet spider.txt --json spider.txt", "",
     "twoclub-solve: spider.txt is the input graph; refusing to overwrite it\n", 2, "spider.txt", kSpider},
    {"clusters_naming_the_graph_on_standard_input_is_refused", "{solve} --quiet --clusters ./spider.txt < spider.txt",
     "", "twoclub-solve: ./spider.txt is the input graph; refusing to overwrite it\n", 2, "spider.txt", kSpider},
    {"two_outputs_to_one_file_are_refused", "{solve} --quiet spider.txt --json out.json --clusters ./out.json", "",
     "twoclub-solve: two outputs go to ./out.json; give each its own file\n", 2},
    {"two_outputs_to_standard_output_are_refused", "{solve} --quiet spider.txt --json - --clusters -", "",
     "twoclub-solve: two outputs go to -; give each its own file\n", 2},
    {"an_existing_temporary_name_is_left_alone",
     "echo mine > out.json.tmp && {solve} --quiet spider.txt --json out.json && cat out.json.tmp && rm out.json.tmp",
     kSpiderReport + "mine\n", "", 0, "out.json", kSpiderJson},
    {"a_symlink_stays_a_link_to_the_new_file",
     "echo old > real.json && ln -s real.json link.json && {solve} --quiet spider.txt --json link.json && "
     "test -L link.json && rm link.json",
     kSpiderReport, "", 0, "real.json", kSpiderJson},
    {"a_fifo_is_written_through",
     "mkfifo fifo.txt && { cat fifo.txt > got.json & } && {solve} --quiet spider.txt --json fifo.txt && wait && "
     "test -p fifo.txt",
     kSpiderReport, "", 0, "got.json", kSpiderJson},
    {"a_device_is_written_through", "{solve} --quiet spider.txt --json /dev/null && test -c /dev/null",
     kSpiderReport, "", 0},
    {"dash_is_standard_output_after_the_report", "{solve} --quiet spider.txt --clusters -",
     kSpiderReport + kSpiderClusters, "", 0},
    {"dev_stdout_on_a_file_appends_to_the_report",
     "{solve} --quiet spider.txt --clusters /dev/stdout > both.txt && cat both.txt", kSpiderReport + kSpiderClusters,
     "", 0},

    // A closed pipe is a failed write, not the end: progress is dropped, an
    // answer that cannot be printed is exit 3 with the files still written.
    {"closed_progress_stream_is_dropped",
     "(sleep 0.3; {solve} spider.txt 2>&1 > report.txt; echo $? > status.txt) | true; cat report.txt status.txt",
     kSpiderReport + "0\n", "", 0},
    {"closed_standard_output_still_writes_the_files",
     "(sleep 0.3; {solve} -q spider.txt --json out.json 2> err.txt; echo $? > status.txt) | true; "
     "cat err.txt status.txt",
     "twoclub-solve: cannot write standard output\n3\n", "", 0, "out.json", kSpiderJson},

    // Limits past what the clock holds mean no limit, not "stop now".
    {"infinite_time_limit", "{solve} --quiet --time-limit inf spider.txt", kSpiderReport, "", 0},
    {"huge_time_limit", "{solve} --quiet --time-limit 1e308 spider.txt", kSpiderReport, "", 0},
    {"memory_limit_large_enough", "{solve} --quiet --memory-limit 100000 spider.txt", kSpiderReport, "", 0},
    {"memory_limit_negative", "{solve} --memory-limit -1 spider.txt", "", kUsageMessage, 2, nullptr, {},
     "--memory-limit"},

    // Names that are not UTF-8 still give JSON: each stray byte as \udcXX.
    {"json_of_names_that_are_not_utf8",
     "sed 's/h/h\\xff\\xc3\\xa9/g' spider.txt > bytes.txt && {solve} --quiet bytes.txt --json out.json > /dev/null",
     "", "", 0, "out.json",
     std::regex_replace(kSpiderJson, std::regex("\"h\""), "\"h\\udcff\xc3\xa9\"")},

    {"missing_file", "{solve} --quiet missing.txt", "",
     "twoclub-solve: cannot open missing.txt: No such file or directory\n", 2},
    {"directory_as_graph", "{solve} --quiet dir", "", "twoclub-solve: cannot read dir: Is a directory\n", 3},
    {"directory_on_standard_input", "{solve} --quiet < dir", "",
     "twoclub-solve: cannot read standard input: Is a directory\n", 3},
    {"answer_to_dev_full", "{solve} --quiet spider.txt > /dev/full", "",
     "twoclub-solve: cannot write standard output\n", 3},

    {"unknown_option", "{solve} --bogus spider.txt", "", kUsageMessage, 2, nullptr, {}, "--bogus"},
    {"two_graphs", "{solve} spider.txt path3.txt", "", kUsageMessage, 2, nullptr, {}, "path3.txt"},
    {"zero_threads", "{solve} --threads 0 spider.txt", "", kUsageMessage, 2, nullptr, {}, "--threads"},
    {"threads_not_a_number", "{solve} --threads many spider.txt", "", kUsageMessage, 2, nullptr, {}, "--threads"},
    {"negative_time_limit", "{solve} --time-limit -1 spider.txt", "", kUsageMessage, 2, nullptr, {}, "--time-limit"},
    {"time_limit_not_a_number", "{solve} --time-limit soon spider.txt", "", kUsageMessage, 2, nullptr, {},
     "--time-limit"},
    {"json_without_file", "{solve} spider.txt --json", "", kUsageMessage, 2, nullptr, {}, "--json"},
    {"clause_limit_negative", "{solve} --clause-limit -5 spider.txt", "", kUsageMessage, 2, nullptr, {},
     "--clause-limit"},
    {"seed_not_a_number", "{solve} --seed lucky spider.txt", "", kUsageMessage, 2, nullptr, {}, "--seed"},
    {"without_an_unknown_part", "{solve} --without seed,wings spider.txt", "", kUsageMessage, 2, nullptr, {},
     "wings"},
};

void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

// A scratch directory with the graphs of the rows, removed afterwards.
class Scratch {
 public:
  Scratch() {
    char pattern[] = "/tmp/twoclub-solve-test-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    dir_ = pattern;
    std::ofstream(dir_ / "spider.txt") << kSpider;
    std::ofstream(dir_ / "empty.txt") << "# nothing here\n\n# still nothing\n";
    std::ofstream(dir_ / "spaces.txt") << "a b\n   \nb c\n";
    std::ofstream(dir_ / "path3.txt") << "a b\nb c\n";
    std::ofstream(dir_ / "loops.txt") << "a b\nb a\nc c\nb c\n";
    std::ofstream(dir_ / "bad.txt") << "a b\nc\n";
    fs::create_directory(dir_ / "dir");
  }
  ~Scratch() {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& dir() const { return dir_; }
  RunResult run(std::string command) const {
    replace_all(command, "{solve}", std::string("'") + TWOCLUB_SOLVE_BINARY + "'");
    return run_shell("cd '" + dir_.string() + "' && " + command);
  }

 private:
  fs::path dir_;
};

class SolveCli : public testing::TestWithParam<CliCase> {};

TEST_P(SolveCli, OutputAndStatus) {
  const CliCase& c = GetParam();
  if (std::string(c.command).find("/dev/full") != std::string::npos && ::access("/dev/full", W_OK) != 0)
    GTEST_SKIP() << "no writable /dev/full here";
  Scratch scratch;
  ASSERT_FALSE(scratch.dir().empty());
  RunResult run = scratch.run(c.command);
  EXPECT_EQ(run.status, c.status) << c.command << "\n" << run.err;
  EXPECT_EQ(mask_seconds(run.out), c.out) << c.command;
  if (c.err == kUsageMessage) {
    EXPECT_EQ(run.err.rfind("twoclub-solve: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    // The error and where help is, not the whole help.
    EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 2) << "not a short message:\n" << run.err;
  } else if (c.err) {
    EXPECT_EQ(run.err, c.err) << c.command;
  } else if (c.status == 0) {
    EXPECT_NE(run.err.find("lower 1"), std::string::npos) << "no progress shown:\n" << run.err;
  }
  if (c.file) {
    ASSERT_TRUE(fs::exists(scratch.dir() / c.file)) << c.file;
    std::string content = read_file(scratch.dir() / c.file);
    EXPECT_EQ(std::string(c.file).ends_with(".json") ? mask_json(content) : content, c.file_content);
  }
  // Nothing is left beside the files asked for (no half-written temporaries).
  for (const auto& entry : fs::directory_iterator(scratch.dir())) {
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.ends_with(".txt") || name == "dir" || (c.file && name == c.file)) << "left behind: " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, SolveCli, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SolveCli, HelpDocumentsEveryOptionAndExitsZero) {
  RunResult run = run_solve("", "--help");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const char* option : {"GRAPH", "--time-limit", "--threads", "--json", "--clusters", "--quiet", "--clause-limit"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option << " missing from\n" << run.out;
}

#ifdef TWOCLUB_CHECK_BINARY
// The clusters file is the checker's clusters file for the same answer, on
// graphs with many clusters of equal size and names out of order.
TEST(SolveCli, ClustersFileIsTheCheckersClustersFile) {
  Scratch scratch;
  ASSERT_FALSE(scratch.dir().empty());
  for (int i = 0; i < 40; ++i) {
    SmallGraph g = random_small_graph(300u + i, 8 + i % 7, i % 2 ? 2 : 4);
    std::ofstream(scratch.dir() / "graph.txt", std::ios::binary) << g.edge_list();
    RunResult solved = scratch.run("{solve} --quiet --threads 1 graph.txt --clusters mine.txt > report.txt");
    ASSERT_EQ(solved.status, 0) << solved.err;
    RunResult checked = run_shell("cd '" + scratch.dir().string() + "' && '" + TWOCLUB_CHECK_BINARY +
                                  "' graph.txt report.txt --clusters theirs.txt");
    ASSERT_EQ(checked.status, 0) << checked.err << g.edge_list();
    EXPECT_EQ(read_file(scratch.dir() / "mine.txt"), read_file(scratch.dir() / "theirs.txt"))
        << g.edge_list() << read_file(scratch.dir() / "report.txt");
  }
}
#endif

// football: 115 vertices, 613 edges, optimum between 51 and 56; far from
// solved in a second.
const fs::path kFootball = fs::path(TWOCLUB_TEST_DATA) / "football.txt";
constexpr std::int64_t kFootballAtLeast = 51;
constexpr std::int64_t kFootballAtMost = 56;

// A stopped run on football: exit 0, the status, bounds that hold, and a
// set the checker accepts.
void expect_stopped_answer(const TimedRun& run, const std::string& status) {
  ASSERT_TRUE(run.started) << "could not start the solver";
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  SolveReport report = parse_solve_report(run.result.out);
  EXPECT_EQ(report.status, status) << run.result.out;
  EXPECT_GE(report.lower, 0);
  EXPECT_LE(report.lower, kFootballAtMost);
  EXPECT_GE(report.size, kFootballAtLeast);
  EXPECT_LE(report.lower, report.size);
  EXPECT_EQ(static_cast<std::int64_t>(report.names.size()), report.size);
#ifdef TWOCLUB_CHECK_BINARY
  EXPECT_EQ(checker_status(read_file(kFootball), run.result.out), 0) << run.result.out;
#endif
}

// --verbose: each engine component's form and the counts of both, the
// paths where they fit, the compact form where only it does, and lazy
// clauses past both, counted only as far as the limit.
TEST(SolveCli, VerboseSaysHowEachComponentsClausesWereMade) {
  const std::string head =
      "twoclub-solve: component 1 (115 vertices, 613 edges): kernel 115 vertices, 613 edges, 0 fixed kept; clauses ";
  const std::string whole = "paths 21644 clauses, 100001 literals; compact 22437 clauses, 59895 literals, 2306 pairs\n";
  struct Row {
    const char* limit;
    std::string err;
  };
  const Row rows[] = {
      {"4000000", head + "paths; " + whole},
      {"21500", head + "compact; " + whole},
      {"20000", head + "lazy; " + whole},
      {"100", head + "lazy; paths >= 115 clauses, >= 511 literals; compact >= 202 clauses, >= 604 literals, >= 49 pairs\n"},
  };
  for (const Row& r : rows) {
    RunResult run = run_solve(read_file(kFootball), std::string("-q --verbose --time-limit 1 --clause-limit ") + r.limit);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, r.err) << "clause limit " << r.limit;
  }
}

TEST(SolveCli, HardNetworkStoppedByTheTimeLimit) {
  Scratch scratch;
  ASSERT_FALSE(scratch.dir().empty());
  const std::string json = (scratch.dir() / "football.json").string();
  TimedRun run = run_timed(
      {TWOCLUB_SOLVE_BINARY, "--quiet", "--threads", "2", "--time-limit", "1", "--json", json, kFootball.string()},
      "/dev/null", 0, -1, 60);
  expect_stopped_answer(run, "time limit");
  EXPECT_LT(run.seconds, 10.0) << "a one-second limit overrun";
  std::string text = read_file(json);
  SolveReport report = parse_solve_report(run.result.out);
  EXPECT_NE(text.find("\"status\": \"time limit\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"lower\": " + std::to_string(report.lower) + ","), std::string::npos) << text;
  EXPECT_NE(text.find("\"upper\": " + std::to_string(report.size) + ","), std::string::npos) << text;
  EXPECT_NE(text.find("\"closed_by\": \"open\""), std::string::npos) << text;
}

// The value of the JSON member `key` as its text, up to the end of its line.
std::string json_member(const std::string& json, const std::string& key) {
  std::smatch match;
  if (!std::regex_search(json, match, std::regex("\n  \"" + key + "\": ([^\n]*?),?\n"))) return "<missing>";
  return match[1];
}

TEST(SolveCli, TheJsonRecordsTheBuildTheOptionsTheResourcesAndTheBoundsOverTime) {
  Scratch scratch;
  ASSERT_FALSE(scratch.dir().empty());
  const RunResult version = scratch.run("{solve} --version");
  EXPECT_EQ(version.status, 0);
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(version.out, parts, std::regex("twoclub-solve ([0-9.]+) \\(revision ([^)]+)\\)\n")))
      << version.out;
  ASSERT_EQ(scratch.run("{solve} --quiet spider.txt --threads 2 --json out.json").status, 0);
  const std::string json = read_file(scratch.dir() / "out.json");
  EXPECT_EQ(json_member(json, "running"), "false");
  EXPECT_EQ(json_member(json, "program"), "\"twoclub-solve\"");
  EXPECT_EQ(json_member(json, "version"), "\"" + parts[1].str() + "\"");
  EXPECT_EQ(json_member(json, "revision"), "\"" + parts[2].str() + "\"");
  EXPECT_EQ(json_member(json, "options"), R"(["--quiet", "spider.txt", "--threads", "2", "--json", "out.json"])");
  EXPECT_TRUE(std::regex_match(json_member(json, "start_time"),
                               std::regex(R"("20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]Z")")))
      << json;
  EXPECT_TRUE(std::regex_match(json_member(json, "wall_seconds"), std::regex("[0-9]+\\.[0-9]{3}"))) << json;
  EXPECT_TRUE(std::regex_match(json_member(json, "cpu_seconds"), std::regex("[0-9]+\\.[0-9]{3}"))) << json;
  EXPECT_GT(std::stoll(json_member(json, "peak_memory_bytes")), 1'000'000) << json;
  EXPECT_EQ(json_member(json, "graph"), R"({"vertices": 10, "edges": 9, "format": "edges"})");
  // The bounds end where the answer does.
  EXPECT_TRUE(std::regex_match(json_member(json, "bounds_over_time"),
                               std::regex(R"(\[(\[[0-9.]+, [0-9]+, ([0-9]+|null)\], )*\[[0-9.]+, 1, 1\]\])")))
      << json;
}

TEST(SolveCli, AKilledRunLeavesItsBestSetSoFarInTheJson) {
  Scratch scratch;
  ASSERT_FALSE(scratch.dir().empty());
  const std::string json = (scratch.dir() / "football.json").string();
  TimedRun run = run_timed({TWOCLUB_SOLVE_BINARY, "--quiet", "--threads", "2", "--json", json, kFootball.string()},
                           "/dev/null", SIGKILL, 2.5, 60);
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(fs::exists(json)) << "no JSON while the run went on";
  const std::string text = read_file(json);
  EXPECT_EQ(json_member(text, "running"), "true") << text;
  EXPECT_EQ(json_member(text, "status"), "\"interrupted\"") << text;
  const std::int64_t lower = std::stoll(json_member(text, "lower"));
  const std::int64_t upper = std::stoll(json_member(text, "upper"));
  EXPECT_LE(lower, kFootballAtMost);
  EXPECT_GE(upper, kFootballAtLeast);
  EXPECT_LE(lower, upper);
  // Its set is whole: as many names as its weight, and valid.
  std::smatch deleted;
  ASSERT_TRUE(std::regex_search(text, deleted, std::regex("\"deleted\": \\[([^\\]]*)\\]")));
  const std::string names = deleted[1];
  EXPECT_EQ(std::count(names.begin(), names.end(), ',') + 1, upper);
#ifdef TWOCLUB_CHECK_BINARY
  std::string report = "# VDS size = " + std::to_string(upper) + "\n";
  const std::regex quoted("\"([^\"]*)\"");
  for (std::sregex_iterator it(names.begin(), names.end(), quoted), end; it != end; ++it)
    report += (*it)[1].str() + "\n";
  EXPECT_EQ(checker_status(read_file(kFootball), report), 0) << report;
#endif
}

// SIGINT from the terminal, SIGTERM and SIGHUP from job schedulers: each
// asks for the best answer so far.
TEST(SolveCli, HardNetworkStoppedByEachStopSignal) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TimedRun run = run_timed({TWOCLUB_SOLVE_BINARY, "--quiet", "--threads", "2", kFootball.string()}, "/dev/null",
                             signal, 1.0, 60);
    if (!run.started) GTEST_SKIP() << "cannot start a process to interrupt here";
    expect_stopped_answer(run, "interrupted");
    EXPECT_LT(run.seconds, 10.0) << "the signal was not answered promptly";
  }
}

// A graph arriving through a pipe, with a pause after its first 300 lines;
// a stop signal during the pause leaves a graph that is not read whole,
// which gets no answer at all.
TEST(SolveCli, StopSignalWhileReadingGivesNoAnswer) {
  const std::string football = kFootball.string();
  for (const auto& [name, code] : {std::pair{"INT", 130}, std::pair{"TERM", 143}}) {
    SCOPED_TRACE(name);
    RunResult run = run_shell("{ head -n 300 '" + football + "'; sleep 3; tail -n +301 '" + football +
                              "'; } 2>/dev/null | '" + TWOCLUB_SOLVE_BINARY + "' --quiet & pid=$!; sleep 1; kill -" +
                              name + " $pid; wait $pid; echo \"exit $?\"");
    EXPECT_EQ(run.out, "exit " + std::to_string(code) + "\n");
    EXPECT_EQ(run.err, "twoclub-solve: stopped before the input was read whole: no answer\n");
  }
}

// A sparse random graph too large for its engines to fit in a few hundred
// megabytes: 100,000 vertices, 200,000 edges.
std::string large_sparse_graph() {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> vertex(0, 99'999);
  std::string text;
  for (int i = 0; i < 200'000; ++i) {
    int a = vertex(rng), b = vertex(rng);
    text += std::to_string(a) + ' ' + std::to_string(b) + '\n';
  }
  return text;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers reserve more address space than any cap leaves
#else
constexpr bool kSanitized = false;
#endif

// Memory that runs out, under a hard cap on the address space (the engines'
// allocations fail) and under --memory-limit (the run stops itself): the
// best valid set, status "memory limit", exit 0.
TEST(SolveCli, MemoryRunningOutStillGivesTheBestSet) {
  if (kSanitized) GTEST_SKIP() << "address-space caps do not apply under the sanitizers";
  Scratch scratch;
  ASSERT_FALSE(scratch.dir().empty());
  const std::string graph = large_sparse_graph();
  std::ofstream(scratch.dir() / "large.txt", std::ios::binary) << graph;
  // The --memory-limit is below what the graph and the engines' start hold
  // together, so that the stop comes on a loaded machine too, before the
  // time limit.
  for (const char* command : {"(ulimit -v 400000; {solve} -q --threads 2 --time-limit 20 large.txt)",
                              "{solve} -q --threads 2 --time-limit 20 --memory-limit 25 large.txt"}) {
    SCOPED_TRACE(command);
    RunResult run = scratch.run(command);
    ASSERT_EQ(run.status, 0) << run.err;
    SolveReport report = parse_solve_report(run.out);
    EXPECT_EQ(report.status, "memory limit");
    EXPECT_LE(report.lower, report.size);
    EXPECT_EQ(static_cast<std::int64_t>(report.names.size()), report.size);
#ifdef TWOCLUB_CHECK_BINARY
    EXPECT_EQ(checker_status(graph, run.out), 0);
#endif
  }
}

}  // namespace
