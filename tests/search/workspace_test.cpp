// Searches that share a process share nothing: two threads, each with a
// workspace of its own, solve the golden inputs and a few hundred random
// graphs at the same time and print what a process of the built binary
// prints for each. Each thread reuses its workspace from one input to the
// next, so nothing of one search may carry over into the next either.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "graph/graph.hpp"
#include "graph/reader.hpp"
#include "search/driver.hpp"
#include "search/workspace.hpp"
#include "support/brute_force.hpp"
#include "support/files.hpp"
#include "support/options.hpp"
#include "support/run_solver.hpp"

namespace {

namespace fs = std::filesystem;

// Random graphs in the comparison, of every kind in turn.
constexpr std::uint32_t RANDOM_GRAPHS = 300;
// Kinds of random_small_graph.
constexpr int GRAPH_KINDS = 5;
// Sizes of the random graphs: from SMALLEST up to SMALLEST + SIZES - 1.
constexpr int SMALLEST = 5;
constexpr int SIZES = 26;
// Largest random graph solved without any rule, where the plain search is
// still quick.
constexpr int LARGEST_WITHOUT_RULES = 14;

// What the binary's main prints for `input`, solved in this thread with ws.
// The search draws no random numbers, so the generator main seeds is left
// alone here.
std::string solve_in_process(const std::string& input, Workspace& ws) {
  std::istringstream in(input);
  std::ostringstream out;
  GraphStore store;
  Graph G;
  if (!read_edge_list(in, G, store)) return "Parsing error\n";
  out << "# nodes: " << G.V.size() << "\n# edges: " << G.E.size() << "\n";
  two_club_vertex_delete(G, ws, out);
  return out.str();
}

std::vector<std::string> comparison_inputs() {
  std::vector<std::string> inputs;
  std::vector<fs::path> golden;
  for (const auto& entry : fs::directory_iterator(fs::path(TWOCLUB_TEST_DATA) / "golden"))
    if (entry.path().extension() == ".txt") golden.push_back(entry.path());
  std::sort(golden.begin(), golden.end());
  for (const fs::path& path : golden) inputs.push_back(read_file(path));
  for (std::uint32_t seed = 0; seed < RANDOM_GRAPHS; ++seed)
    inputs.push_back(random_small_graph(seed, SMALLEST + static_cast<int>(seed % SIZES),
                                        static_cast<int>(seed % GRAPH_KINDS))
                         .edge_list());
  return inputs;
}

TEST(TwoWorkspaces, TwoThreadsPrintWhatTwoProcessesPrint) {
  const std::vector<std::string> inputs = comparison_inputs();
  ASSERT_GT(inputs.size(), RANDOM_GRAPHS) << "no golden inputs found";
  std::vector<std::string> expected;
  for (const std::string& input : inputs) expected.push_back(run_solver(input).out);

  // One thread walks the inputs forwards, the other backwards, so the two
  // searches run on different graphs at the same time.
  std::vector<std::string> forwards(inputs.size()), backwards(inputs.size());
  std::thread first([&] {
    Workspace ws;
    for (std::size_t i = 0; i < inputs.size(); ++i) forwards[i] = solve_in_process(inputs[i], ws);
  });
  std::thread second([&] {
    Workspace ws;
    for (std::size_t i = inputs.size(); i-- > 0;) backwards[i] = solve_in_process(inputs[i], ws);
  });
  first.join();
  second.join();

  for (std::size_t i = 0; i < inputs.size(); ++i) {
    EXPECT_EQ(forwards[i], expected[i]) << "input " << i << ":\n" << inputs[i];
    EXPECT_EQ(backwards[i], expected[i]) << "input " << i << ":\n" << inputs[i];
  }
}

// Each workspace has its settings to itself: a search without rules next
// to one with the default table prints what it prints alone.
TEST(TwoWorkspaces, SettingsStayWithTheirWorkspace) {
  std::vector<std::string> inputs;
  for (std::uint32_t seed = 0; seed < RANDOM_GRAPHS; ++seed) {
    int n = SMALLEST + static_cast<int>(seed % SIZES);
    if (n <= LARGEST_WITHOUT_RULES)
      inputs.push_back(random_small_graph(seed, n, static_cast<int>(seed % GRAPH_KINDS)).edge_list());
  }
  const CoreOptions no_rules = with_rules({});
  std::vector<std::string> alone_default, alone_plain;
  {
    Workspace ws;
    Workspace plain;
    plain.options = no_rules;
    for (const std::string& input : inputs) {
      alone_default.push_back(solve_in_process(input, ws));
      alone_plain.push_back(solve_in_process(input, plain));
    }
  }

  std::vector<std::string> with_default(inputs.size()), without(inputs.size());
  std::thread first([&] {
    Workspace ws;
    for (std::size_t i = 0; i < inputs.size(); ++i) with_default[i] = solve_in_process(inputs[i], ws);
  });
  std::thread second([&] {
    Workspace ws;
    ws.options = no_rules;
    for (std::size_t i = 0; i < inputs.size(); ++i) without[i] = solve_in_process(inputs[i], ws);
  });
  first.join();
  second.join();

  std::size_t differ = 0;  // inputs where the rules change the report
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    EXPECT_EQ(with_default[i], alone_default[i]) << inputs[i];
    EXPECT_EQ(without[i], alone_plain[i]) << inputs[i];
    differ += alone_default[i] != alone_plain[i];
  }
  EXPECT_GT(differ, 0u) << "the two settings never differ: the test shows nothing";
}

}  // namespace
