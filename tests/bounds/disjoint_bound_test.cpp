// The path-packing bound: the value of whole packings, the choices of one
// packing step (parents by degree sum, lightest candidate, residual rules),
// and the cut bound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bounds/cut_bound.hpp"
#include "bounds/disjoint_bound.hpp"
#include "support/brute_force.hpp"
#include "support/test_graph.hpp"
#include "undo/constraints.hpp"
#include "search/workspace.hpp"

namespace {

// Calls f(name, value) for each "name=value" entry separated by spaces.
template <typename F>
void for_each_assignment(const std::string& text, F f) {
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    auto eq = item.find('=');
    f(item.substr(0, eq), std::stoll(item.substr(eq + 1)));
  }
}

struct BoundCase {
  const char* name;
  const char* edges;
  const char* weights;    // "name=weight ..."
  bool all_permanent;     // every vertex made permanent
  long long expected;
  const char* residuals;  // "name=residual ..." left by the packing; "" = not checked
};

const BoundCase kBoundCases[] = {
    {"empty", "", "", false, 0, ""},
    {"star", "c l1\nc l2\nc l3\nc l4\n", "", false, 0, "c=1 l1=1 l2=1 l3=1 l4=1"},
    {"complete4", "a b\na c\na d\nb c\nb d\nc d\n", "", false, 0, ""},
    {"cycle5", "a b\nb c\nc d\nd e\ne a\n", "", false, 0, ""},
    // Whatever the start, the whole path is packed once with amount 1,
    // which uses up b; nothing else is left to pack.
    {"path4_weights_3152", "a b\nb c\nc d\n", "a=3 b=1 c=5 d=2", false, 1, "a=2 b=0 c=4 d=1"},
    {"path4_all_permanent", "a b\nb c\nc d\n", "", true, 1000000, "a=0 b=0 c=0 d=0"},
    {"two_paths4", "a b\nb c\nc d\ne f\nf g\ng h\n", "", false, 2,
     "a=0 b=0 c=0 d=0 e=0 f=0 g=0 h=0"},
    // The two ends have the smallest degree: v1..v4 and v8..v5 are packed.
    {"path8", "v1 v2\nv2 v3\nv3 v4\nv4 v5\nv5 v6\nv6 v7\nv7 v8\n", "", false, 2,
     "v1=0 v2=0 v3=0 v4=0 v5=0 v6=0 v7=0 v8=0"},
};

class DisjointBound : public testing::TestWithParam<BoundCase> {};

TEST_P(DisjointBound, PacksPathsGreedily) {
  Workspace ws;
  const BoundCase& c = GetParam();
  TestGraph T(c.edges);
  for_each_assignment(c.weights, [&](const std::string& n, long long w) { T.v(n)->weight = w; });
  if (c.all_permanent)
    for (Vertex* v : std::vector<Vertex*>(T.G.V)) mark_permanent(T.G, v);
  const std::vector<Vertex*> order_before = T.G.V;

  EXPECT_EQ(disjoint_bound(T.G, ws), c.expected);

  for_each_assignment(c.residuals, [&](const std::string& n, long long r) {
    EXPECT_EQ(residual_of(ws.packing, T.v(n)), r) << n;
  });
  EXPECT_EQ(T.G.V, order_before);
  expect_scratch_clean(T);
  expect_consistent(T);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisjointBound, testing::ValuesIn(kBoundCases),
                         [](const testing::TestParamInfo<BoundCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(DisjointBoundValue, SixCycleLeavesTwoVerticesWithResidual) {
  Workspace ws;
  TestGraph T("a b\nb c\nc d\nd f\nf e\ne a\n");
  EXPECT_EQ(disjoint_bound(T.G, ws), 1);
  int left = 0;
  for (Vertex* v : T.G.V) {
    std::int64_t r = residual_of(ws.packing, v);
    EXPECT_TRUE(r == 0 || r == 1) << v->name;
    left += r == 1;
  }
  EXPECT_EQ(left, 2);
  expect_scratch_clean(T);
}

TEST(DisjointBoundValue, RecomputesCapacitiesOnEveryCall) {
  Workspace ws;
  TestGraph T("a b\nb c\nc d\n");
  EXPECT_EQ(disjoint_bound(T.G, ws), 1);
  EXPECT_EQ(disjoint_bound(T.G, ws), 1);
  T.v("b")->weight = 4;
  T.v("c")->weight = 4;
  T.v("a")->weight = 3;
  T.v("d")->weight = 2;
  // One path, limited by d.
  EXPECT_EQ(disjoint_bound(T.G, ws), 2);
}

// ---------------------------------------------------------------------------

struct StepCase {
  const char* name;
  const char* edges;
  const char* residuals;  // overrides; every other vertex of G.V starts at 1
  const char* start;
  bool packs;
  long long amount;
  const char* after;      // "name=residual ..." after the step
};

// Fixtures:
//   cycle6: a - b - c - d - f - e - a, a lists b before e. Level 2 is c, f;
//     d is reached from c, then f takes it over on the equal degree sum 6.
//   cycle6_pendant: the same with a pendant p on f. f's degree sum 7 beats
//     c's 6 no more, so d keeps c; d and p then tie at score 8 and d,
//     found first, is packed.
//   fork: a - b - c - d - q and a - x - y - z. The level-3 candidates are d
//     (score 8) and z (score 7, found later): z wins.
//   diamond: a - b - c, a - e - c, c - d. c is taken over by e (equal sums);
//     when e has no residual c is not expanded, although b has some.
const StepCase kStepCases[] = {
    {"cycle6_tie_later_parent", "a b\nb c\nc d\nd f\nf e\ne a\n", "", "a", true, 1,
     "a=0 e=0 f=0 d=0 b=1 c=1"},
    {"cycle6_pendant_smaller_sum_keeps", "a b\nb c\nc d\nd f\nf e\ne a\nf p\n", "", "a", true,
     1, "a=0 b=0 c=0 d=0 e=1 f=1 p=1"},
    {"fork_lightest_candidate", "a b\nb c\nc d\nd q\na x\nx y\ny z\n", "", "a", true, 1,
     "a=0 x=0 y=0 z=0 b=1 c=1 d=1 q=1"},
    {"diamond_parent_without_residual", "a b\na e\nb c\ne c\nc d\n", "e=0", "a", false, 0,
     "a=1 b=1 e=0 c=1 d=1"},
    {"diamond_parent_with_residual", "a b\na e\nb c\ne c\nc d\n", "b=0", "a", true, 1,
     "a=0 b=0 e=0 c=0 d=0"},
    {"far_end_without_residual", "a b\nb c\nc d\n", "d=0", "a", false, 0, "a=1 b=1 c=1 d=0"},
    // A vertex without residual still counts for distances: d is at
    // distance 2 from a through x, so it is no candidate through b, c.
    {"spent_vertex_keeps_distances", "a b\nb c\nc d\na x\nx d\n", "x=0", "a", false, 0,
     "a=1 b=1 c=1 d=1 x=0"},
    {"amount_is_smallest_residual", "a b\nb c\nc d\n", "a=3 b=2 c=5 d=4", "a", true, 2,
     "a=1 b=0 c=3 d=2"},
    {"start_without_residual", "a b\nb c\nc d\n", "a=0", "a", false, 0, "a=0 b=1 c=1 d=1"},
};

class PackingStep : public testing::TestWithParam<StepCase> {};

TEST_P(PackingStep, ChoosesTheDocumentedPath) {
  Workspace ws;
  const StepCase& c = GetParam();
  TestGraph T(c.edges);
  for (Vertex* v : T.G.V) residual_of(ws.packing, v) = 1;
  for_each_assignment(c.residuals, [&](const std::string& n, long long r) { residual_of(ws.packing, T.v(n)) = r; });

  long long lb = 10;
  EXPECT_EQ(disjoint_bound_find_p4(T.G, ws, T.v(c.start), lb), c.packs);
  EXPECT_EQ(lb, 10 + c.amount);
  for_each_assignment(c.after, [&](const std::string& n, long long r) {
    EXPECT_EQ(residual_of(ws.packing, T.v(n)), r) << n;
  });
  expect_scratch_clean(T);
  expect_consistent(T);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackingStep, testing::ValuesIn(kStepCases),
                         [](const testing::TestParamInfo<StepCase>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------

TEST(CutBound, IsZeroAndChangesNothing) {
  const char* graphs[] = {"", "a b\nb c\nc d\n", "a b\nb c\nc d\nd f\nf e\ne a\n",
                          "a b\nb c\nc d\ne f\nf g\ng h\n"};
  for (const char* edges : graphs) {
    TestGraph T(edges);
    const std::vector<Vertex*> V = T.G.V;
    const std::vector<Edge*> E = T.G.E;
    EXPECT_EQ(cut_bound(T.G), 0) << edges;
    EXPECT_EQ(T.G.V, V);
    EXPECT_EQ(T.G.E, E);
    expect_scratch_clean(T);
  }
}

}  // namespace

namespace {

// On small random graphs the packing never exceeds the size of a smallest
// deletion set, and it is positive exactly when some deletion is needed.
TEST(DisjointBoundValue, NeverExceedsTheOptimum) {
  Workspace ws;
  for (int kind = 0; kind < 5; ++kind) {
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
      SmallGraph g = random_small_graph(seed * 17 + kind, 8 + seed % 5, kind);
      TestGraph T(g.edge_list());
      long long bound = disjoint_bound(T.G, ws);
      int optimum = min_deletion_size(g);
      EXPECT_LE(bound, optimum) << g.edge_list();
      EXPECT_EQ(bound > 0, optimum > 0) << g.edge_list();
      expect_scratch_clean(T);
    }
  }
}

}  // namespace

namespace {

// Number of rand() values drawn by f, found by replaying the sequence of
// the same seed.
template <typename F>
int draws_of(unsigned seed, F f) {
  std::srand(seed);
  f();
  int next = std::rand();
  std::srand(seed);
  for (int n = 0; n < 100000; ++n)
    if (std::rand() == next) return n;
  return -1;
}

class Shuffle : public testing::Test {
 protected:
  void SetUp() override {
    T_ = std::make_unique<TestGraph>("a b\nb c\nc d\nd e\ne f\nf g\ng h\n");
    order_ = T_->G.V;
  }

  std::unique_ptr<TestGraph> T_;
  std::vector<Vertex*> order_;
  CoreOptions options_;  // the defaults, changed by a test where it says so
};

TEST_F(Shuffle, DefaultsAndEmptyOrder) {
  EXPECT_EQ(options_.shuffle_pct, 50);
  EXPECT_EQ(options_.shuffle_dist, 0.5f);
  std::vector<Vertex*> empty;
  EXPECT_EQ(draws_of(7, [&] { disjoint_bound_shuffle(empty, options_); }), 0);
  EXPECT_TRUE(empty.empty());
}

TEST_F(Shuffle, NoPositionPassesAtZeroPercent) {
  options_.shuffle_pct = 0;
  std::vector<Vertex*> order = order_;
  EXPECT_EQ(draws_of(11, [&] { disjoint_bound_shuffle(order, options_); }), 8);
  EXPECT_EQ(order, order_);
}

TEST_F(Shuffle, EveryPositionPassesAtHundredPercent) {
  options_.shuffle_pct = 100;
  options_.shuffle_dist = 0;  // every move has length 0
  std::vector<Vertex*> order = order_;
  EXPECT_EQ(draws_of(11, [&] { disjoint_bound_shuffle(order, options_); }), 24);
  EXPECT_EQ(order, order_);
}

TEST_F(Shuffle, MovesEntriesAndKeepsAPermutation) {
  int moved = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::vector<Vertex*> order = order_;
    std::srand(seed);
    disjoint_bound_shuffle(order, options_);
    std::vector<Vertex*> a = order, b = order_;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << seed;
    moved += order != order_;
  }
  EXPECT_GT(moved, 0);
}

}  // namespace
