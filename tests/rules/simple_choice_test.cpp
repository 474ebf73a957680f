// Simple choice rule: a shortest path between two vertices at distance 3
// with three permanent vertices forces the fourth into the deletion set;
// with four, the start vertex goes and the constraint check rejects it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/simple.hpp"
#include "support/test_graph.hpp"
#include "undo/constraints.hpp"
#include "search/workspace.hpp"

namespace {

std::vector<std::string> deleted(TestGraph& T) { return TestGraph::names(T.G.VDS.S); }

void make_permanent(TestGraph& T, const std::vector<std::string>& names) {
  for (auto& name : names) mark_permanent(T.G, T.v(name));
}

// One pass with the checks every test wants.
bool simple_pass(TestGraph& T, long long& k) {
  Workspace ws;
  bool result = tc_simple_choice(T.G, ws, k);
  expect_scratch_clean(T);
  expect_consistent(T);
  return result;
}

struct SimpleCase {
  const char* name;
  const char* input;
  std::vector<std::string> permanent;
  std::vector<std::string> deleted;
};

//   path     a - b - c - d           (G.V starts with a)
//   reversed d - c - b - a           (same path, G.V starts with d)
const char* kPath = "a b\nb c\nc d\n";
const char* kReversed = "d c\nc b\nb a\n";

const SimpleCase kSimpleCases[] = {
    {"no_permanent", kPath, {}, {}},
    {"two_permanent_inner", kPath, {"b", "c"}, {}},
    {"two_permanent_ends", kPath, {"a", "d"}, {}},
    {"three_permanent_bcd", kPath, {"b", "c", "d"}, {"a"}},
    {"three_permanent_abc", kPath, {"a", "b", "c"}, {"d"}},
    {"three_permanent_abc_reversed", kReversed, {"a", "b", "c"}, {"d"}},
    {"three_permanent_abd", kPath, {"a", "b", "d"}, {"c"}},
    {"three_permanent_acd_reversed", kReversed, {"a", "c", "d"}, {"b"}},
    // Impossible path: the start of the first search that sees it goes.
    {"four_permanent", kPath, {"a", "b", "c", "d"}, {"a"}},
    {"four_permanent_reversed", kReversed, {"a", "b", "c", "d"}, {"d"}},
    // No two vertices at distance 3: nothing to force.
    {"four_cycle_all_permanent", "a b\nb c\nc d\nd a\n", {"a", "b", "c", "d"}, {}},
};

}  // namespace

TEST(SimpleChoice, ForcesTheOnlyDeletableVertexOfAPath) {
  for (const SimpleCase& c : kSimpleCases) {
    SCOPED_TRACE(c.name);
    TestGraph T(c.input);
    make_permanent(T, c.permanent);
    const std::size_t edges_before = T.G.E.size();
    long long k = 5;
    EXPECT_EQ(simple_pass(T, k), !c.deleted.empty());
    EXPECT_EQ(deleted(T), c.deleted);
    EXPECT_EQ(k, 5 - static_cast<long long>(c.deleted.size()));
    EXPECT_EQ(T.G.constraints.size(), c.deleted.size());
    if (c.deleted.empty()) {
      EXPECT_EQ(T.G.E.size(), edges_before);
    }
    for (auto& name : c.deleted) EXPECT_EQ(T.v(name)->deg, 0u);
  }
}

TEST(SimpleChoice, AllPermanentPathLeavesAStateTheConstraintRejects) {
  {
    TestGraph T(kPath);
    make_permanent(T, {"a", "b", "c", "d"});
    long long k = 3;
    EXPECT_TRUE(simple_pass(T, k));
    EXPECT_EQ(deleted(T), (std::vector<std::string>{"a"}));
    NoPermanentVertexConstraint none;
    EXPECT_FALSE(none.check(T.G));
  }
  {
    // Flags set directly (as on a copied graph) are not listed, so the
    // constraint does not see the deletion.
    TestGraph T(kPath);
    for (const char* name : {"a", "b", "c", "d"}) T.v(name)->permanent = true;
    long long k = 3;
    EXPECT_TRUE(simple_pass(T, k));
    EXPECT_EQ(deleted(T), (std::vector<std::string>{"a"}));
    NoPermanentVertexConstraint none;
    EXPECT_TRUE(none.check(T.G));
  }
}

TEST(SimpleChoice, APathThroughAVertexDeletedInThisPassIsSkipped) {
  // a - b - c, then c - d1 and c - d2: from a both d1 and d2 lie at
  // distance 3, and both paths force a. The second must not charge again.
  TestGraph T("a b\nb c\nc d1\nc d2\n");
  make_permanent(T, {"b", "c", "d1", "d2"});
  long long k = 4;
  EXPECT_TRUE(simple_pass(T, k));
  EXPECT_EQ(deleted(T), (std::vector<std::string>{"a"}));
  EXPECT_EQ(k, 3);
}

TEST(SimpleChoice, ExaminesTheShortestPathWithTheMostPermanentVertices) {
  // Six-cycle a - b2 - c2 - d - c - b - a with b, c, d permanent. From a,
  // d is reached through b2 - c2 first, but the path a - b - c - d is
  // heavier and forces a. Then from c2 the path c2 - d - c - b (b2 is cut
  // off from b once a is gone) has three permanent vertices and forces c2.
  TestGraph T("a b2\nb2 c2\nc2 d\na b\nb c\nc d\n");
  make_permanent(T, {"b", "c", "d"});
  long long k = 5;
  EXPECT_TRUE(simple_pass(T, k));
  EXPECT_EQ(deleted(T), (std::vector<std::string>{"a", "c2"}));
  EXPECT_EQ(k, 3);
}

TEST(SimpleChoice, ChargesTheWeightAndFinishesThePassBelowZero) {
  // Two paths; the first forces x of weight 3, the second forces y.
  TestGraph T("x b\nb c\nc d\ny f\nf g\ng h\n");
  make_permanent(T, {"b", "c", "d", "f", "g", "h"});
  T.v("x")->weight = 3;
  long long k = 2;
  EXPECT_TRUE(simple_pass(T, k));
  EXPECT_EQ(deleted(T), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(k, -2);
}

TEST(SimpleChoice, EmptyGraphAndNoDistanceThree) {
  {
    TestGraph T("");
    long long k = 1;
    EXPECT_FALSE(simple_pass(T, k));
    EXPECT_EQ(k, 1);
  }
  {
    // Without permanent vertices nothing happens, however long the path.
    TestGraph T("a b\nb c\nc d\nd e\ne f\nf g\n");
    long long k = 1;
    EXPECT_FALSE(simple_pass(T, k));
    EXPECT_EQ(k, 1);
    EXPECT_EQ(T.G.E.size(), 6u);
    EXPECT_TRUE(T.G.changes.empty());
  }
}
