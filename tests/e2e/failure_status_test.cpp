// Runs that go wrong must not look like success: a read error on standard
// input, a write error on standard output, and for the checker a malformed
// size line or a cut-off report. Each row runs a built binary through the
// shell in a scratch directory and compares the whole standard output,
// standard error and exit status; the rows that end well show the line
// between the two.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/files.hpp"
#include "support/run_solver.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(TWOCLUB_TEST_DATA) / "golden";

// What a row needs from the build or the machine.
enum Needs : unsigned {
  kNothing = 0,
  kChecker = 1,      // twoclub-check built
  kDevFull = 2,      // a /dev/full to write to
  kMemoryLimit = 4,  // a build that runs under `ulimit -v` (no sanitizer)
};

struct FailureCase {
  const char* name;
  const char* command;  // {solver} and {check} stand for the binaries; run in the scratch directory
  std::string out;
  const char* err;
  int status;
  unsigned needs;
};

// The scratch directory holds:
//   path4.txt     a - b - c - d, and answer.txt the solver's report on it
//   bad.txt       a line with one name
//   karate.txt    with cut_off.txt, the solver's report on it up to the
//                 line before "# VDS size = ", as a run killed in the search
//                 leaves it
//   wrong.txt     a size line with a trailing space stating 7, and name a
const FailureCase kCases[] = {
    // A plain end of input is the end: the empty graph is solved.
    {"solver_empty_input", "{solver} < /dev/null", read_file(kGolden / "empty.out"), "", 0, kNothing},
    {"solver_directory_on_stdin", "{solver} < .", "", "twoclub: cannot read standard input: Is a directory\n", 3,
     kNothing},
    {"solver_stdin_closed", "{solver} <&-", "", "twoclub: cannot read standard input: Bad file descriptor\n", 3,
     kNothing},
    // The line of zeros outgrows the memory limit; the edges before it and
    // the bad line after it must give neither an answer nor a parse error.
    {"solver_out_of_memory_while_reading",
     "ulimit -v 200000 && { printf 'a b\\nb c\\nc d\\n'; head -c 300000000 /dev/zero; printf ' z\\nbad line\\n'; } | "
     "{solver}",
     "", "twoclub: cannot read standard input: out of memory\n", 3, kMemoryLimit},
    {"solver_answer_to_dev_full", "{solver} < path4.txt > /dev/full", "", "twoclub: cannot write standard output\n",
     3, kDevFull},
    {"solver_parse_error_to_dev_full", "{solver} < bad.txt > /dev/full", "",
     "twoclub: cannot write standard output\n", 3, kDevFull},
    {"solver_usage_line_to_dev_full", "{solver} x y < path4.txt > /dev/full", "",
     "twoclub: cannot write standard output\n", 3, kDevFull},

    {"check_complete_report", "{check} path4.txt answer.txt", "ok: deleted 1, clusters 1, largest 3\n", "", 0,
     kChecker},
    {"check_directory_on_stdin", "{check} path4.txt < .", "",
     "twoclub-check: cannot read standard input: Is a directory\n", 2, kChecker},
    {"check_stdin_closed", "{check} path4.txt <&-", "",
     "twoclub-check: cannot read standard input: Bad file descriptor\n", 2, kChecker},
    {"check_summary_to_dev_full", "{check} path4.txt answer.txt > /dev/full", "",
     "twoclub-check: cannot write standard output: No space left on device\n", 2, kChecker | kDevFull},
    {"check_malformed_size_line", "{check} path4.txt wrong.txt", "",
     "twoclub-check: wrong.txt:1: malformed size line, expected \"# VDS size = \" and a decimal number\n", 2,
     kChecker},
    {"check_cut_off_report", "{check} karate.txt cut_off.txt", "",
     "twoclub-check: cut_off.txt: incomplete report: it has the solver's \"# nodes: \" header but no "
     "\"# VDS size = \" line\n",
     2, kChecker},
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

class FailureStatus : public testing::TestWithParam<FailureCase> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/twoclub-failure-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::copy_file(kGolden / "path4.txt", dir_ / "path4.txt");
    fs::copy_file(kGolden / "path4.out", dir_ / "answer.txt");
    fs::copy_file(kGolden / "karate.txt", dir_ / "karate.txt");
    std::ofstream(dir_ / "bad.txt") << "a b\nc\n";
    std::ofstream(dir_ / "wrong.txt") << "# VDS size = 7 \na\n";
    const std::string karate = read_file(kGolden / "karate.out");
    const std::size_t size_line = karate.find("# VDS size = ");
    ASSERT_NE(size_line, std::string::npos);
    std::ofstream(dir_ / "cut_off.txt") << karate.substr(0, size_line);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  fs::path dir_;
};

TEST_P(FailureStatus, ShowsInStatusAndStandardError) {
  const FailureCase& c = GetParam();
  std::string command = c.command;
  replace_all(command, "{solver}", std::string("'") + TWOCLUB_BINARY + "'");
#ifdef TWOCLUB_CHECK_BINARY
  replace_all(command, "{check}", std::string("'") + TWOCLUB_CHECK_BINARY + "'");
#else
  if (c.needs & kChecker) GTEST_SKIP() << "twoclub-check is not built";
#endif
  if ((c.needs & kDevFull) && ::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full here";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  if (c.needs & kMemoryLimit) GTEST_SKIP() << "the sanitizers do not run under a virtual memory limit";
#endif
  RunResult run = run_shell("cd '" + dir_.string() + "' && " + command);
  EXPECT_EQ(run.status, c.status) << command << "\n" << run.err;
  EXPECT_EQ(run.err, c.err) << command;
  EXPECT_EQ(run.out, c.out) << command;
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, FailureStatus, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
