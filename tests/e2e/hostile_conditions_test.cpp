// twoclub-solve under hostile but realistic conditions: headers that
// declare more than the file holds, inputs without line ends or with one
// edge repeated millions of times, memory and time limits that pass while
// the graph is read, file-size and CPU-time limits, the signals of batch
// systems, empty option values, symlinks that lead nowhere, and /proc
// missing. Each row runs a command through the shell in a scratch
// directory and compares the whole standard output (the value of the
// "# seconds: " line masked), standard error, the exit status and the files
// it must leave; nothing else may be left behind. Then the stop signals of
// batch systems and a CPU-time limit on a hard network, whose answer
// varies, held to the checker.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "checker.hpp"
#include "support/files.hpp"
#include "support/run_solver.hpp"

namespace {

namespace fs = std::filesystem;

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The spider: h with three arms of two; deleting h alone is the only
// smallest answer, so every run that finishes prints the same report.
const char* kSpider = "a2 a1\na1 h\nh c1\nc1 c2\nh b1\nb1 b2\n";
const std::string kSpiderReport =
    "# nodes: 7\n# edges: 6\n# format: edges\n# status: optimal\n# lower bound: 1\n# VDS size = 1\n# seconds: T\nh\n";

// The spider with numbers for names, in SNAP form after a comment line
// longer than the first sample the format is chosen from.
const std::string kLongSnap = "# " + std::string(70'000, 'x') + "\n1\t2\n2\t0\n0\t3\n3\t4\n0\t5\n5\t6\n";

// What a row needs from the build or the machine.
enum Needs : unsigned {
  kNothing = 0,
  kAddressLimit = 1,  // a build that runs under `ulimit -v` (no sanitizer)
  kUnshare = 2,       // a mount namespace of its own (root), to run without /proc; no sanitizer
};

struct HostileCase {
  const char* name;
  const char* command;  // {solve} stands for the binary; run in the scratch directory
  std::string out;      // standard output, seconds masked
  std::string err;      // standard error
  int status;
  const char* file = nullptr;  // a file the run must leave, or nullptr
  std::string file_content{};  // its content
  unsigned needs = kNothing;
};

const char* const kNoAnswerWhileReading = "twoclub-solve: stopped before the input was read whole: no answer\n";

// The spider arrives through a pipe with a pause after its first line,
// during which the signal of the row's command is sent.
#define PAUSED_SPIDER \
  "{ head -n 1 spider.txt; sleep 2; tail -n +2 spider.txt; } 2>/dev/null | {solve} -q & pid=$!; sleep 0.8; kill -"
#define AND_WAIT " $pid; wait $pid; echo \"exit $?\""

// The scratch directory holds spider.txt, long_snap.txt, karate.txt (with
// karate.keep naming all 34 vertices), spiders.txt (60 spiders, a JSON
// answer of several kilobytes), heavy.txt (a path of 3310 vertices, with
// heavy.costs giving 2300 of them the highest cost and heavy.keep keeping
// the other 1010), headers that declare 2^31 vertices and more (big.mtx,
// big.dimacs, big.graph) and a folder sub/.
const HostileCase kCases[] = {
    // Declared sizes are not trusted: a header past what the memory may
    // hold is refused with its line, and METIS vertices cost memory only as
    // their lines come.
    {"mtx_header_past_the_memory_limit", "{solve} -q --memory-limit 500 big.mtx", "",
     "twoclub-solve: cannot read big.mtx: line 2: the header declares 2147483652 vertices, more than the memory can "
     "hold (--memory-limit 500)\n",
     3},
    {"dimacs_header_past_the_address_space", "(ulimit -v 1000000; {solve} -q big.dimacs)", "",
     "twoclub-solve: cannot read big.dimacs: line 1: the header declares 4294967294 vertices, more than the memory "
     "can hold\n",
     3, nullptr, {}, kAddressLimit},
    {"metis_header_with_three_vertex_lines", "(ulimit -v 400000; {solve} -q big.graph)", "Parsing error\n",
     "twoclub-solve: big.graph, line 5: expected 2147483648 vertex lines, got 3 and the end of the input\n", 1,
     nullptr, {}, kAddressLimit},

    // Repeated edges cost no memory; a line has a bound; reading obeys the
    // memory limit and the time limit.
    {"one_edge_repeated_under_a_memory_limit", "yes '1 2' | head -n 20000000 | {solve} -q --memory-limit 60",
     "# nodes: 2\n# edges: 1\n# format: edges\n# status: optimal\n# lower bound: 0\n# VDS size = 0\n# seconds: T\n",
     "", 0},
    {"one_edge_repeated_under_an_address_space_limit",
     "(ulimit -v 250000; yes '1 2' | head -n 40000000 | {solve} -q)",
     "# nodes: 2\n# edges: 1\n# format: edges\n# status: optimal\n# lower bound: 0\n# VDS size = 0\n# seconds: T\n",
     "", 0, nullptr, {}, kAddressLimit},
    {"a_line_without_end", "{solve} -q < /dev/zero", "",
     "twoclub-solve: cannot read standard input: line 1 is longer than 1048576 bytes, the most a line may hold\n", 3},
    {"memory_limit_while_reading", "{solve} -q --memory-limit 1 spider.txt", "",
     "twoclub-solve: cannot read spider.txt: memory ran out at line 1 (--memory-limit 1)\n", 3},
    {"time_limit_while_the_input_stalls",
     "{ head -n 2 spider.txt; sleep 2; tail -n +3 spider.txt; } 2>/dev/null | {solve} -q --time-limit 0.1", "",
     "twoclub-solve: the time limit passed while the input was read: no answer\n", 5},

    // The files beside the graph are read as the graph is.
    {"keep_file_without_line_ends", "{solve} -q spider.txt --keep /dev/zero", "",
     "twoclub-solve: cannot read /dev/zero: line 1 is longer than 1048576 bytes, the most a line may hold\n", 3},
    {"costs_file_without_line_ends", "{solve} -q spider.txt --costs /dev/zero", "",
     "twoclub-solve: cannot read /dev/zero: line 1 is longer than 1048576 bytes, the most a line may hold\n", 3},

    // A file-size limit fails the write instead of killing the run.
    {"file_size_limit", "(ulimit -f 1; {solve} -q spiders.txt --json big.json > /dev/null)", "",
     "twoclub-solve: cannot write big.json: File too large\n", 2},

    // The warnings of batch systems while the graph is read give no answer
    // but a message; the profiling timers change nothing.
    {"usr1_while_reading", PAUSED_SPIDER "USR1" AND_WAIT, "exit 138\n", kNoAnswerWhileReading, 0},
    {"usr2_while_reading", PAUSED_SPIDER "USR2" AND_WAIT, "exit 140\n", kNoAnswerWhileReading, 0},
    {"xcpu_while_reading", PAUSED_SPIDER "XCPU" AND_WAIT, "exit 152\n", kNoAnswerWhileReading, 0},
    {"alrm_while_reading", PAUSED_SPIDER "ALRM" AND_WAIT, "exit 142\n", kNoAnswerWhileReading, 0},
    {"vtalrm_is_ignored", PAUSED_SPIDER "VTALRM" AND_WAIT, kSpiderReport + "exit 0\n", "", 0},
    {"prof_is_ignored", PAUSED_SPIDER "PROF" AND_WAIT, kSpiderReport + "exit 0\n", "", 0},

    // No valid set keeps every vertex: no clusters either.
    {"clusters_of_an_infeasible_keep", "echo old > left.txt && {solve} -q karate.txt --keep karate.keep --clusters left.txt",
     "# nodes: 34\n# edges: 78\n# format: edges\n# status: infeasible\n# seconds: T\n", "", 4, "left.txt", ""},

    // An empty value is an error naming its option, as an unset variable gives.
    {"empty_json", "{solve} -q spider.txt --json ''", "",
     "twoclub-solve: --json: must not be empty\nRun 'twoclub-solve --help' for the options.\n", 2},
    {"empty_clusters", "{solve} -q spider.txt --clusters ''", "",
     "twoclub-solve: --clusters: must not be empty\nRun 'twoclub-solve --help' for the options.\n", 2},
    {"empty_costs", "{solve} -q spider.txt --costs ''", "",
     "twoclub-solve: --costs: must not be empty\nRun 'twoclub-solve --help' for the options.\n", 2},
    {"empty_keep", "{solve} -q spider.txt --keep ''", "",
     "twoclub-solve: --keep: must not be empty\nRun 'twoclub-solve --help' for the options.\n", 2},
    {"empty_graph", "{solve} -q ''", "",
     "twoclub-solve: GRAPH: must not be empty\nRun 'twoclub-solve --help' for the options.\n", 2},

    // The memory limit is watched without /proc too.
    {"memory_limit_without_proc", "unshare -m sh -c \"umount -l /proc && exec {solve} -q --memory-limit 1 spider.txt\"",
     "", "twoclub-solve: cannot read spider.txt: memory ran out at line 1 (--memory-limit 1)\n", 3, nullptr, {},
     kUnshare},

    // Symlinks: the target of a dangling one is made and the link stays; a
    // loop, or a link into a folder that is not there, is refused before
    // any work.
    {"dangling_link_makes_its_target",
     "ln -s made.txt link.txt && {solve} -q spider.txt --clusters link.txt && test -L link.txt && rm link.txt",
     kSpiderReport, "", 0, "made.txt", "a2 a1\nc1 c2\nb1 b2\n"},
    {"relative_link_into_a_folder",
     "ln -s sub/made.txt link.txt && {solve} -q spider.txt --clusters link.txt && test -L link.txt && rm link.txt && "
     "mv sub/made.txt .",
     kSpiderReport, "", 0, "made.txt", "a2 a1\nc1 c2\nb1 b2\n"},
    {"loop_of_links", "ln -s loop2.txt loop1.txt && ln -s loop1.txt loop2.txt && {solve} -q spider.txt --json loop1.txt; "
     "echo \"exit $?\"; rm loop1.txt loop2.txt",
     "exit 2\n", "twoclub-solve: cannot write loop1.txt: Too many levels of symbolic links\n", 0},
    {"link_into_a_missing_folder",
     "ln -s gone/out.txt link.txt && {solve} -q spider.txt --json link.txt; echo \"exit $?\"; rm link.txt", "exit 2\n",
     "twoclub-solve: cannot write link.txt: No such file or directory\n", 0},
    {"output_folder_missing", "{solve} -q spider.txt --json gone/out.json", "",
     "twoclub-solve: cannot write gone/out.json: No such file or directory\n", 2},
    {"output_is_a_directory", "{solve} -q spider.txt --clusters sub", "",
     "twoclub-solve: cannot write sub: Is a directory\n", 2},

    // Smaller: the first line past the first sample, seeds past 64 bits,
    // an output naming the --keep file, costs too heavy with many kept.
    {"snap_after_a_long_comment_line", "{solve} -q long_snap.txt",
     "# nodes: 7\n# edges: 6\n# format: snap\n# status: optimal\n# lower bound: 1\n# VDS size = 1\n# seconds: T\n0\n", "",
     0},
    {"seed_past_64_bits", "{solve} -q spider.txt --seed 18446744073709551616", "",
     "twoclub-solve: --seed: must be a whole number from 0 to 18446744073709551615\nRun 'twoclub-solve --help' for "
     "the options.\n",
     2},
    {"seed_with_an_exponent", "{solve} -q spider.txt --seed 1e23", "",
     "twoclub-solve: --seed: must be a whole number from 0 to 18446744073709551615\nRun 'twoclub-solve --help' for "
     "the options.\n",
     2},
    {"largest_seed", "{solve} -q spider.txt --seed 18446744073709551615", kSpiderReport, "", 0},
    {"output_naming_the_keep_file", "cp spider.txt kept.txt && {solve} -q spider.txt --keep kept.txt --json kept.txt", "",
     "twoclub-solve: kept.txt is the --keep file; refusing to overwrite it\n", 2, "kept.txt", kSpider},
    {"costs_too_heavy_for_the_kept_vertices", "{solve} -q heavy.txt --costs heavy.costs --keep heavy.keep", "",
     "twoclub-solve: the weights add up to more than 2305843009213693951: the vertices not kept cost "
     "2300000000000000 together, and each of the 1010 kept vertices weighs one more than that\n",
     2},
};

#undef PAUSED_SPIDER
#undef AND_WAIT

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// Sixty spiders: hub hK with three arms of two.
std::string many_spiders() {
  std::string text;
  for (int k = 0; k < 60; ++k) {
    const std::string s = std::to_string(k);
    for (const char* arm : {"a", "b", "c"})
      text += "h" + s + " " + arm + "1_" + s + "\n" + arm + "1_" + s + " " + arm + "2_" + s + "\n";
  }
  return text;
}

// A scratch directory with the row's files, removed afterwards.
class Scratch {
 public:
  Scratch() {
    char pattern[] = "/tmp/twoclub-hostile-test-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    dir_ = pattern;
    write_file(dir_ / "spider.txt", kSpider);
    write_file(dir_ / "long_snap.txt", kLongSnap);
    fs::copy_file(fs::path(TWOCLUB_TEST_DATA) / "golden" / "karate.txt", dir_ / "karate.txt");
    std::string keep;
    for (int v = 1; v <= 34; ++v) keep += std::to_string(v) + "\n";
    write_file(dir_ / "karate.keep", keep);
    write_file(dir_ / "spiders.txt", many_spiders());
    std::string path, costs, kept;
    for (int v = 1; v < 3310; ++v) path += std::to_string(v) + " " + std::to_string(v + 1) + "\n";
    for (int v = 1; v <= 2300; ++v) costs += std::to_string(v) + " 1000000000000\n";
    for (int v = 2301; v <= 3310; ++v) kept += std::to_string(v) + "\n";
    write_file(dir_ / "heavy.txt", path);
    write_file(dir_ / "heavy.costs", costs);
    write_file(dir_ / "heavy.keep", kept);
    write_file(dir_ / "big.mtx", "%%MatrixMarket matrix coordinate pattern symmetric\n2147483652 2147483652 3\n"
                                 "1 2\n2 3\n3 4\n");
    write_file(dir_ / "big.dimacs", "p edge 4294967294 3\ne 1 2\ne 2 3\ne 3 4\n");
    write_file(dir_ / "big.graph", "2147483648 3\n2 3\n1\n1\n");
    fs::create_directory(dir_ / "sub");
    for (const auto& entry : fs::directory_iterator(dir_)) before_.push_back(entry.path().filename().string());
  }
  ~Scratch() {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& dir() const { return dir_; }
  // True when `name` was there before the run.
  bool held(const std::string& name) const {
    for (const std::string& b : before_)
      if (b == name) return true;
    return false;
  }
  RunResult run(std::string command) const {
    replace_all(command, "{solve}", std::string("'") + TWOCLUB_SOLVE_BINARY + "'");
    // A line of its own, so that a row's "&" puts its own command in the
    // background and not the cd with it.
    return run_shell("cd '" + dir_.string() + "' || exit 1\n" + command);
  }

 private:
  fs::path dir_;
  std::vector<std::string> before_;
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers reserve more address space than any cap leaves
#else
constexpr bool kSanitized = false;
#endif

class Hostile : public testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, OutputStatusAndFiles) {
  const HostileCase& c = GetParam();
  if ((c.needs & kAddressLimit) && kSanitized) GTEST_SKIP() << "address-space caps do not apply under the sanitizers";
  if ((c.needs & kUnshare) && kSanitized) GTEST_SKIP() << "the sanitizers need /proc";
  if ((c.needs & kUnshare) && run_shell("unshare -m true").status != 0)
    GTEST_SKIP() << "no mount namespace of its own here";
  Scratch scratch;
  ASSERT_FALSE(scratch.dir().empty());
  RunResult run = scratch.run(c.command);
  EXPECT_EQ(run.status, c.status) << c.command << "\n" << run.err;
  EXPECT_EQ(mask_seconds(run.out), c.out) << c.command;
  EXPECT_EQ(run.err, c.err) << c.command;
  if (c.file) {
    EXPECT_EQ(read_file(scratch.dir() / c.file), c.file_content) << c.file;
  }
  // Nothing is left but the files asked for: no half-written temporaries.
  for (const auto& entry : fs::directory_iterator(scratch.dir())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(scratch.held(name) || (c.file && name == c.file)) << "left behind: " << name;
  }
  EXPECT_TRUE(fs::is_empty(scratch.dir() / "sub")) << "left behind in sub/";
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Hostile, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// football: 115 vertices, 613 edges, optimum between 51 and 56; far from
// solved in a second.
const fs::path kFootball = fs::path(TWOCLUB_TEST_DATA) / "football.txt";
constexpr std::int64_t kFootballAtLeast = 51;
constexpr std::int64_t kFootballAtMost = 56;

// A run on football stopped from outside: exit 0, status interrupted in the
// report and the JSON, bounds that hold, and a set the checker accepts.
void expect_interrupted(const RunResult& result, const std::string& json) {
  EXPECT_EQ(result.status, 0) << result.err;
  SolveReport report = parse_solve_report(result.out);
  EXPECT_EQ(report.status, "interrupted") << result.out;
  EXPECT_GE(report.lower, 0);
  EXPECT_LE(report.lower, kFootballAtMost);
  EXPECT_GE(report.size, kFootballAtLeast);
  EXPECT_LE(report.lower, report.size);
  EXPECT_EQ(static_cast<std::int64_t>(report.names.size()), report.size);
  EXPECT_NE(json.find("\"status\": \"interrupted\""), std::string::npos) << json;
#ifdef TWOCLUB_CHECK_BINARY
  EXPECT_EQ(checker_status(read_file(kFootball), result.out), 0) << result.out;
#endif
}

// What batch systems send before the end, as SIGTERM: the best set so far.
TEST(Hostile, BatchSystemSignalsGiveTheBestSet) {
  Scratch scratch;
  ASSERT_FALSE(scratch.dir().empty());
  const std::string json = (scratch.dir() / "football.json").string();
  for (int signal : {SIGUSR1, SIGUSR2, SIGXCPU, SIGALRM}) {
    SCOPED_TRACE(strsignal(signal));
    TimedRun run = run_timed({TWOCLUB_SOLVE_BINARY, "--quiet", "--threads", "2", "--json", json, kFootball.string()},
                             "/dev/null", signal, 1.0, 60);
    if (!run.started) GTEST_SKIP() << "cannot start a process to interrupt here";
    expect_interrupted(run.result, read_file(json));
    EXPECT_LT(run.seconds, 10.0) << "the signal was not answered promptly";
  }
}

// A soft CPU-time limit: SIGXCPU at the limit and again every CPU second
// after it (half a second apart on two busy threads); the first asks for
// the answer and the repeats must not end the run before it is written.
TEST(Hostile, SoftCpuTimeLimitGivesTheBestSet) {
  Scratch scratch;
  ASSERT_FALSE(scratch.dir().empty());
  const std::string football = kFootball.string();
  RunResult run = scratch.run("ulimit -S -t 1 && {solve} --quiet --threads 2 --time-limit 60 --json out.json '" +
                              football + "'");
  expect_interrupted(run, read_file(scratch.dir() / "out.json"));
}

}  // namespace
