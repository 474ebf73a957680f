// The whole solver run on a read graph: the report lines, the deepening of
// the budget, the counters and the names mapped back to the input graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "rules/optimize.hpp"
#include "search/driver.hpp"
#include "search/workspace.hpp"
#include "support/options.hpp"
#include "support/test_graph.hpp"

namespace {

// Runs the driver on `edges` with `options` and returns its report.
std::string run_driver(const std::string& edges, const CoreOptions& options = CoreOptions{}) {
  TestGraph T(edges);
  Workspace ws;
  ws.options = options;
  std::ostringstream out;
  two_club_vertex_delete(T.G, ws, out);
  return out.str();
}

TEST(Driver, PathWithoutRulesDeletesItsFirstVertex) {
  // Lower bound 1; the branch on a succeeds one level down.
  EXPECT_EQ(run_driver("a b\nb c\nc d\n", with_rules({})),
            "# graph optimized\n"
            "# n: 4 -> 4 (100 %)\n"
            "# m: 3 -> 3 (100 %)\n"
            "# permanent: 0 (0 %)\n"
            "# initial lower bound k = 1\n"
            "# VDS size = 1\n"
            "# recursive steps: 2\n"
            "# cuts: 0\n"
            "a\n");
}

TEST(Driver, SixCycleWithoutRulesDeepensOnce) {
  // Budget 1: four branches, each failing one level down (5 steps). The
  // restores leave G.V as a, b, c, f, e, d, so at budget 2 the path is again
  // a - e - f - d; without a the path b - c - d - f is chosen, deleting b
  // fails below and deleting c (b kept) succeeds: 4 more steps.
  EXPECT_EQ(run_driver("a b\nb c\nc d\nd f\nf e\ne a\n", with_rules({})),
            "# graph optimized\n"
            "# n: 6 -> 6 (100 %)\n"
            "# m: 6 -> 6 (100 %)\n"
            "# permanent: 0 (0 %)\n"
            "# initial lower bound k = 1\n"
            "# k = 2\n"
            "# VDS size = 2\n"
            "# recursive steps: 9\n"
            "# cuts: 0\n"
            "a\n"
            "c\n");
}

TEST(Driver, TwoPathsWithoutRulesAreSplit) {
  std::string out = run_driver("a b\nb c\nc d\ne f\nf g\ng h\n", with_rules({}));
  const std::string head =
      "# graph optimized\n"
      "# n: 8 -> 8 (100 %)\n"
      "# m: 6 -> 6 (100 %)\n"
      "# permanent: 0 (0 %)\n"
      "# initial lower bound k = 2\n"
      "# VDS size = 2\n"
      "# recursive steps: 5\n"
      "# cuts: 1\n";
  ASSERT_EQ(out.substr(0, head.size()), head);
  // The two components have the same size; either may be solved first.
  std::string names = out.substr(head.size());
  EXPECT_TRUE(names == "a\ne\n" || names == "e\na\n") << names;
}

TEST(Driver, MergedTwinIsPrintedWithItsKeptVertex) {
  // Centres c and d share the neighbours a1..a4, each with a pendant b:
  //
  //   b1 - a1 --- c        Only {c, d} is a smallest deletion set. d is
  //   b2 - a2 -X-          merged into c (weight 2); the search deletes c
  //   b3 - a3 -X-          and the read-out brings d with it.
  //   b4 - a4 --- d
  std::string out = run_driver(
      "c a1\nc a2\nc a3\nc a4\nd a1\nd a2\nd a3\nd a4\na1 b1\na2 b2\na3 b3\na4 b4\n",
      with_rules({RULE_TWIN}));
  std::istringstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 10u) << out;
  EXPECT_EQ(lines[0], "# graph optimized");
  EXPECT_EQ(lines[1], "# n: 10 -> 9 (90 %)");
  EXPECT_EQ(lines[2], "# m: 12 -> 8 (66.6667 %)");
  EXPECT_EQ(lines[3], "# permanent: 0 (0 %)");
  EXPECT_EQ(lines[4], "# initial lower bound k = 2");
  EXPECT_EQ(lines[5], "# VDS size = 2");
  EXPECT_EQ(lines[6].rfind("# recursive steps: ", 0), 0u) << lines[6];
  EXPECT_EQ(lines[7], "# cuts: 0");
  EXPECT_EQ(lines[8], "c");
  EXPECT_EQ(lines[9], "d");
}

TEST(Driver, EmptyGraphWithDefaultRules) {
  EXPECT_EQ(run_driver(""),
            "# graph optimized\n"
            "# n: 0 -> 0 (0 %)\n"
            "# m: 0 -> 0 (0 %)\n"
            "# permanent: 0 (0 %)\n"
            "# initial lower bound k = 0\n"
            "# VDS size = 0\n"
            "# recursive steps: 1\n"
            "# cuts: 0\n");
}

TEST(Driver, FewerThanThreeVerticesRunNoRule) {
  // The initial budget is 0, so the purge never removes the edge.
  EXPECT_EQ(run_driver("a b\n"),
            "# graph optimized\n"
            "# n: 2 -> 2 (100 %)\n"
            "# m: 1 -> 1 (100 %)\n"
            "# permanent: 0 (0 %)\n"
            "# initial lower bound k = 0\n"
            "# VDS size = 0\n"
            "# recursive steps: 1\n"
            "# cuts: 0\n");
}

TEST(Driver, PathWithDefaultRulesIsSolvedByTheReductions) {
  // The permanent club rule deletes a and empties the graph before the search.
  EXPECT_EQ(run_driver("a b\nb c\nc d\n"),
            "# graph optimized\n"
            "# n: 4 -> 0 (0 %)\n"
            "# m: 3 -> 0 (0 %)\n"
            "# permanent: 0 (0 %)\n"
            "# initial lower bound k = 0\n"
            "# VDS size = 1\n"
            "# recursive steps: 1\n"
            "# cuts: 0\n"
            "a\n");
}

}  // namespace
