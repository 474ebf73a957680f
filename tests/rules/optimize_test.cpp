// The rule pipeline (slot order, skipped ids, the budget test before every
// slot) and the reduction report's counts and single-precision percentages.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "rules/optimize.hpp"
#include "rules/stats.hpp"
#include "search/workspace.hpp"
#include "support/options.hpp"
#include "support/test_graph.hpp"
#include "undo/constraints.hpp"
#include "undo/edge_deletion.hpp"

namespace {

std::vector<std::string> sorted_live_names(Graph& G) {
  std::vector<std::string> out = TestGraph::names(G.V);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(RuleTable, DefaultTableOrder) {
  const std::int32_t expected[RULE_SLOTS] = {2, 1, 3, 4, 5};
  const CoreOptions options;
  for (int i = 0; i < RULE_SLOTS; ++i) EXPECT_EQ(options.enabled_rules[i], expected[i]) << "slot " << i;
}

// a - b - c - d  and the triangle x - y - z.
const char* const kPathAndTriangle = "a b\nb c\nc d\nx y\ny z\nz x\n";
// v with two legs v - a1 - b1 - c1 and v - a2 - b2 - c2.
const char* const kSpider = "v a1\na1 b1\nb1 c1\nv a2\na2 b2\nb2 c2\n";

struct PipelineCase {
  const char* name;
  const char* edges;
  const char* permanent;  // names made permanent beforehand
  std::vector<int> table;
  long long k_in;
  long long k_out;
  const char* live;       // names left in G.V (any order)
  const char* deleted;    // G.VDS.S in order
  const char* weights;    // "name=weight ..." checked afterwards
};

// How the fixtures reduce (by the rules' own definitions):
// - purge (5) removes the triangle, a 2-club; the path of four stays.
// - twin (1): x absorbs y and z (weight 3) and ends without edges; the path
//   has no twins.
// - permanent club (3): examining a, the club b - c - d reaches distance 3,
//   so a is deleted (k - 1) and b, c, d lose their edges; examining x, the
//   club {y, z} keeps the path x - y and z loses its edges.
// - simple choice (4): with b, c, d permanent, a is the only choice.
// - disjoint paths (2): the spider's centre has a flow of 2 to its legs'
//   ends, which exceeds k = 1 but not k = 2.
const PipelineCase kPipelineCases[] = {
    {"empty_table", kPathAndTriangle, "", {}, 3, 3, "a b c d x y z", "", "x=1"},
    {"purge", kPathAndTriangle, "", {5}, 3, 3, "a b c d", "", ""},
    {"unknown_ids_skipped", kPathAndTriangle, "", {0, 6, -1, 5}, 3, 3, "a b c d", "", ""},
    {"twin", kPathAndTriangle, "", {1}, 3, 3, "a b c d", "", "x=3 y=1 z=1"},
    // Slot order matters: once purged, the triangle has no twins left.
    {"purge_then_twin", kPathAndTriangle, "", {5, 1}, 3, 3, "a b c d", "", "x=1 y=1 z=1"},
    {"permanent_club", kPathAndTriangle, "", {3}, 3, 2, "x y", "a", ""},
    {"permanent_club_then_purge", kPathAndTriangle, "", {3, 5}, 3, 2, "", "a", ""},
    // The club rule brings k to 0, so the purge slot no longer runs.
    {"budget_spent_stops_the_pass", kPathAndTriangle, "", {3, 5}, 1, 0, "x y", "a", ""},
    {"zero_budget_runs_nothing", kPathAndTriangle, "", {5, 3}, 0, 0, "a b c d x y z", "", ""},
    {"negative_budget_runs_nothing", kPathAndTriangle, "", {5, 3}, -2, -2, "a b c d x y z", "",
     ""},
    {"simple_choice", kPathAndTriangle, "b c d", {4}, 3, 2, "b c d x y z", "a", ""},
    {"simple_choice_without_permanent", kPathAndTriangle, "", {4}, 3, 3, "a b c d x y z", "",
     ""},
    {"disjoint_paths", kSpider, "", {2}, 1, 0, "a1 a2 b1 b2 c1 c2", "v", ""},
    {"disjoint_paths_within_budget", kSpider, "", {2}, 2, 2, "a1 a2 b1 b2 c1 c2 v", "", ""},
    // 2 finds nothing (layers too light for k = 3), 1 merges the triangle,
    // 3 deletes a and empties the path.
    {"default_table", kPathAndTriangle, "", {2, 1, 3, 4, 5}, 3, 2, "", "a", "x=3"},
};

class Pipeline : public testing::TestWithParam<PipelineCase> {};

TEST_P(Pipeline, RunsSlotsInOrderWhileBudgetLasts) {
  const PipelineCase& c = GetParam();
  Workspace ws;
  ws.options = with_rules(c.table);
  TestGraph T(c.edges);
  for (const std::string& name : split_names(c.permanent)) mark_permanent(T.G, T.v(name));

  long long k = c.k_in;
  graph_optimize(T.G, ws, k);

  EXPECT_EQ(k, c.k_out);
  std::vector<std::string> live = split_names(c.live);
  std::sort(live.begin(), live.end());
  EXPECT_EQ(sorted_live_names(T.G), live);
  EXPECT_EQ(TestGraph::names(T.G.VDS.S), split_names(c.deleted));
  std::istringstream weights(c.weights);
  std::string item;
  while (weights >> item) {
    auto eq = item.find('=');
    EXPECT_EQ(T.v(item.substr(0, eq))->weight, std::stoll(item.substr(eq + 1))) << item;
  }
  expect_scratch_clean(T);
  expect_consistent(T);
}

INSTANTIATE_TEST_SUITE_P(Cases, Pipeline, testing::ValuesIn(kPipelineCases),
                         [](const testing::TestParamInfo<PipelineCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------

std::string star(const std::string& centre, int leaves) {
  std::string text;
  for (int i = 1; i <= leaves; ++i) text += centre + " " + centre + std::to_string(i) + "\n";
  return text;
}

struct ReportCase {
  const char* name;
  std::string edges;
  const char* removed;    // vertices whose edges are deleted
  const char* permanent;  // vertices made permanent
  const char* expected;   // the three lines after the heading
};

const ReportCase kReportCases[] = {
    // 10 vertices and 6 edges created; f, h and i removed leave a, b, c, d
    // with the edges a - b and c - d.
    {"fractions", "a b\nc d\ne f\nf g\ng h\ni j\n", "f h i", "",
     "# n: 10 -> 4 (40 %)\n# m: 6 -> 2 (33.3333 %)\n# permanent: 0 (0 %)\n"},
    {"all_permanent", "a b\nc d\ne f\nf g\ng h\ni j\n", "f h i", "a b c d",
     "# n: 10 -> 4 (40 %)\n# m: 6 -> 2 (33.3333 %)\n# permanent: 4 (100 %)\n"},
    {"one_third_permanent", "a b\nb c\n", "", "b",
     "# n: 3 -> 3 (100 %)\n# m: 2 -> 2 (100 %)\n# permanent: 1 (33.3333 %)\n"},
    {"two_thirds_permanent", "a b\nb c\n", "", "a c",
     "# n: 3 -> 3 (100 %)\n# m: 2 -> 2 (100 %)\n# permanent: 2 (66.6667 %)\n"},
    // Only permanent vertices still in G.V count.
    {"removed_permanent_not_counted", "a b\nb c\nc d\n", "a", "a b",
     "# n: 4 -> 3 (75 %)\n# m: 3 -> 2 (66.6667 %)\n# permanent: 1 (33.3333 %)\n"},
    // 8 of 31 in single precision: 8 * 100 / 31 shows 25.8065, while
    // 8 / 31 * 100 shows 25.8064.
    {"multiply_first_for_n", "p1 p2\np2 p3\np3 p4\np4 p5\np5 p6\np6 p7\np7 p8\n" + star("s", 22),
     "s", "", "# n: 31 -> 8 (25.8065 %)\n# m: 29 -> 7 (24.1379 %)\n# permanent: 0 (0 %)\n"},
    {"divide_first_for_permanent", star("s", 30), "", "s1 s2 s3 s4 s5 s6 s7 s8",
     "# n: 31 -> 31 (100 %)\n# m: 30 -> 30 (100 %)\n# permanent: 8 (25.8064 %)\n"},
    {"reduced_to_nothing", "a b\nb c\nc d\n", "b d", "",
     "# n: 4 -> 0 (0 %)\n# m: 3 -> 0 (0 %)\n# permanent: 0 (0 %)\n"},
    {"empty", "", "", "", "# n: 0 -> 0 (0 %)\n# m: 0 -> 0 (0 %)\n# permanent: 0 (0 %)\n"},
};

class Report : public testing::TestWithParam<ReportCase> {};

TEST_P(Report, PrintsCountsAndPercentages) {
  const ReportCase& c = GetParam();
  TestGraph T(c.edges);
  for (const std::string& name : split_names(c.permanent)) mark_permanent(T.G, T.v(name));
  for (const std::string& name : split_names(c.removed)) delete_vertex(T.G, T.v(name));

  std::ostringstream out;
  print_graph_optimization(T.G, out);
  EXPECT_EQ(out.str(), std::string("# graph optimized\n") + c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Report, testing::ValuesIn(kReportCases),
                         [](const testing::TestParamInfo<ReportCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
