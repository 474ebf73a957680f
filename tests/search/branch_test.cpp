// The branch-and-bound search and its component split: the early exits,
// the branch order over the path, the shared budget of the split, the
// counters, and the complete restore after every failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "search/branch.hpp"
#include "search/path_search.hpp"
#include "support/brute_force.hpp"
#include "support/test_graph.hpp"
#include "undo/constraints.hpp"
#include "undo/read_sol.hpp"
#include "search/workspace.hpp"

namespace {

// Everything a failed search must give back.
struct GraphState {
  std::size_t V, E, vds_s, vds_e, constraints, changes, permanent;
  std::vector<std::uint64_t> live_edge_ids;  // sorted
  std::vector<std::string> permanent_names;  // sorted, by flag
  std::vector<std::int64_t> weights;         // per store vertex

  static GraphState of(TestGraph& T) {
    Graph& G = T.G;
    GraphState s{G.V.size(),           G.E.size(),       G.VDS.S.size(),
                 G.VDS.E.size(),       G.constraints.size(), G.changes.size(),
                 G.permanent_vertices.size(), {}, {}, {}};
    for (Edge* e : G.E) s.live_edge_ids.push_back(e->id);
    std::sort(s.live_edge_ids.begin(), s.live_edge_ids.end());
    for (Vertex& x : T.store.vertices) {
      if (x.permanent) s.permanent_names.push_back(x.name);
      s.weights.push_back(x.weight);
      EXPECT_FALSE(x.cstr_in_sol) << x.name;
    }
    std::sort(s.permanent_names.begin(), s.permanent_names.end());
    return s;
  }
};

void expect_restored(TestGraph& T, const GraphState& before) {
  GraphState after = GraphState::of(T);
  EXPECT_EQ(after.V, before.V);
  EXPECT_EQ(after.E, before.E);
  EXPECT_EQ(after.vds_s, before.vds_s);
  EXPECT_EQ(after.vds_e, before.vds_e);
  EXPECT_EQ(after.constraints, before.constraints);
  EXPECT_EQ(after.changes, before.changes);
  EXPECT_EQ(after.permanent, before.permanent);
  EXPECT_EQ(after.live_edge_ids, before.live_edge_ids);
  EXPECT_EQ(after.permanent_names, before.permanent_names);
  EXPECT_EQ(after.weights, before.weights);
  expect_consistent(T);
  expect_scratch_clean(T);
}

std::vector<std::string> sorted_names(const std::vector<Vertex*>& list) {
  std::vector<std::string> out = TestGraph::names(list);
  std::sort(out.begin(), out.end());
  return out;
}

// A constraint with a fixed answer.
struct FixedConstraint : Constraint {
  explicit FixedConstraint(bool answer) : answer(answer) {}
  bool check(Graph&) override { return answer; }
  bool answer;
};

// Holds while `vertex` is not in the deletion set.
struct KeepConstraint : Constraint {
  explicit KeepConstraint(Vertex* v) : vertex(v) {}
  bool check(Graph&) override { return !vertex->cstr_in_sol; }
  Vertex* vertex;
};

const char* const kPath4 = "a b\nb c\nc d\n";
const char* const kTwoPaths4 = "a b\nb c\nc d\ne f\nf g\ng h\n";
const char* const kCycle6 = "a b\nb c\nc d\nd f\nf e\ne a\n";

// ---------------------------------------------------------------------------

TEST(VdsBranch, NegativeBudgetFailsWithoutAStep) {
  Workspace ws;
  TestGraph T(kPath4);
  GraphState before = GraphState::of(T);
  EXPECT_FALSE(vds_branch(T.G, ws, -1));
  EXPECT_EQ(T.G.steps, 0u);
  expect_restored(T, before);
}

TEST(VdsBranch, TwoClubGraphSucceedsAtAnyBudget) {
  Workspace ws;
  for (long long k : {0LL, 1LL, 7LL}) {
    TestGraph T("a b\nb c\nc a\nc d\n");  // a triangle with a pendant
    EXPECT_TRUE(vds_branch(T.G, ws, k)) << k;
    EXPECT_EQ(T.G.steps, 1u);
    EXPECT_EQ(T.G.cuts, 0u);
    EXPECT_TRUE(T.G.VDS.S.empty());
    EXPECT_EQ(T.G.V.size(), 4u);
  }
}

TEST(VdsBranch, FailingConstraintFailsEvenWithoutAPath) {
  Workspace ws;
  TestGraph T("a b\nb c\nc a\n");
  T.G.constraints.push_back(new FixedConstraint(true));
  T.G.constraints.push_back(new FixedConstraint(false));
  GraphState before = GraphState::of(T);
  EXPECT_FALSE(vds_branch(T.G, ws, 3));
  EXPECT_EQ(T.G.steps, 1u);
  expect_restored(T, before);
}

TEST(VdsBranch, AllPermanentPathFailsWithoutBranching) {
  Workspace ws;
  TestGraph T(kPath4);
  for (Vertex* v : std::vector<Vertex*>(T.G.V)) mark_permanent(T.G, v);
  GraphState before = GraphState::of(T);
  // The packing bound of four permanent vertices is 1000000, so this is the
  // least budget that gets past the bound tests.
  EXPECT_FALSE(vds_branch(T.G, ws, 1000000));
  EXPECT_EQ(T.G.steps, 1u);
  expect_restored(T, before);
}

TEST(VdsBranch, SkipsPermanentPathVertices) {
  Workspace ws;
  TestGraph T(kPath4);
  mark_permanent(T.G, T.v("a"));
  EXPECT_TRUE(vds_branch(T.G, ws, 1));
  EXPECT_EQ(TestGraph::names(T.G.VDS.S), std::vector<std::string>{"b"});
  EXPECT_EQ(T.G.steps, 2u);
}

TEST(VdsBranch, LaterBranchKeepsEarlierPathVertices) {
  Workspace ws;
  // Deleting a is forbidden, so the branch on a fails at its constraint
  // check and is undone; the branch on b makes a permanent and succeeds.
  TestGraph T(kPath4);
  T.G.constraints.push_back(new KeepConstraint(T.v("a")));
  EXPECT_TRUE(vds_branch(T.G, ws, 1));
  EXPECT_EQ(TestGraph::names(T.G.VDS.S), std::vector<std::string>{"b"});
  EXPECT_TRUE(T.v("a")->permanent);
  EXPECT_EQ(TestGraph::names(T.G.permanent_vertices), std::vector<std::string>{"a"});
  EXPECT_FALSE(T.v("a")->cstr_in_sol);
  EXPECT_TRUE(T.v("b")->cstr_in_sol);
  // Root, the failed branch on a, the branch on b.
  EXPECT_EQ(T.G.steps, 3u);
  // a - b is gone with b; c - d stays.
  ASSERT_EQ(T.G.E.size(), 1u);
  EXPECT_EQ(sorted_names(T.G.V), (std::vector<std::string>{"c", "d"}));
}

TEST(VdsBranch, ExhaustedBranchesRestoreEverything) {
  Workspace ws;
  // One deletion leaves a path of five: every branch fails one level down.
  TestGraph T(kCycle6);
  GraphState before = GraphState::of(T);
  EXPECT_FALSE(vds_branch(T.G, ws, 1));
  EXPECT_EQ(T.G.steps, 5u);  // root and one step under each of the 4 branches
  EXPECT_EQ(T.G.cuts, 0u);
  expect_restored(T, before);

  EXPECT_TRUE(vds_branch(T.G, ws, 2));
  std::list<Vertex*> L;
  read_sol(T.G, L);
  EXPECT_EQ(L.size(), 2u);
}

// ---------------------------------------------------------------------------

TEST(VdsBranch, TwoPathsNeedTwoDeletions) {
  Workspace ws;
  TestGraph T(kTwoPaths4);
  GraphState before = GraphState::of(T);
  // The packing bound (2) already exceeds the budget: no split.
  EXPECT_FALSE(vds_branch(T.G, ws, 1));
  EXPECT_EQ(T.G.steps, 1u);
  EXPECT_EQ(T.G.cuts, 0u);
  expect_restored(T, before);
}

TEST(VdsBranch, TwoPathsAreSplitAndSolved) {
  Workspace ws;
  TestGraph T(kTwoPaths4);
  EXPECT_TRUE(vds_branch(T.G, ws, 2));
  EXPECT_TRUE(T.G.V.empty());
  EXPECT_TRUE(T.G.E.empty());
  // Each component loses the first vertex of its path.
  EXPECT_EQ(sorted_names(T.G.VDS.S), (std::vector<std::string>{"a", "e"}));
  EXPECT_EQ(T.G.cuts, 1u);
  // Root; per component one search at budget 1 and one below it.
  EXPECT_EQ(T.G.steps, 5u);

  std::list<Vertex*> L;
  read_sol(T.G, L);
  std::vector<std::string> names;
  for (Vertex* v : L) names.push_back(v->name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "e"}));
}

TEST(VdsBranch, SplitSolvesTheSmallerComponentFirst) {
  Workspace ws;
  // A path of six listed before a path of four. The path of four is solved
  // first (bound 1, a deleted); the path of six gets the remaining 1: the
  // branches on p1 and p2 fail one level down, the branch on p3 succeeds.
  TestGraph T("p1 p2\np2 p3\np3 p4\np4 p5\np5 p6\na b\nb c\nc d\n");
  EXPECT_TRUE(vds_branch(T.G, ws, 2));
  EXPECT_EQ(TestGraph::names(T.G.VDS.S), (std::vector<std::string>{"a", "p3"}));
  EXPECT_EQ(T.G.cuts, 1u);
  // Root; 2 for the path of four; 1 + 3 for the path of six.
  EXPECT_EQ(T.G.steps, 7u);
  EXPECT_TRUE(T.G.V.empty());
}

TEST(VdsBranchSplit, LastComponentGetsOnlyWhatIsLeft) {
  Workspace ws;
  TestGraph T(kTwoPaths4);
  ASSERT_EQ(label_components(T.G), 2u);
  GraphState before = GraphState::of(T);
  // The first component takes 1 of the budget 1; the last one fails at 0.
  EXPECT_FALSE(vds_branch_split(T.G, ws, 2, 1));
  EXPECT_EQ(T.G.cuts, 1u);
  EXPECT_EQ(T.G.steps, 3u);
  expect_restored(T, before);
  for (Vertex& x : T.store.vertices) EXPECT_FALSE(x.permanent) << x.name;
}

TEST(VdsBranchSplit, NegativeBudgetIsNoCut) {
  Workspace ws;
  TestGraph T(kTwoPaths4);
  ASSERT_EQ(label_components(T.G), 2u);
  GraphState before = GraphState::of(T);
  EXPECT_FALSE(vds_branch_split(T.G, ws, 2, -1));
  EXPECT_EQ(T.G.cuts, 0u);
  EXPECT_EQ(T.G.steps, 0u);
  expect_restored(T, before);
}

TEST(VdsBranchSplit, ComponentAboveItsBudgetIsNotSearched) {
  Workspace ws;
  // A path of 8 (packing bound 2) and a larger path of 9. The smaller one
  // goes first and its bound exceeds the budget 1 before any search.
  std::string text;
  for (int i = 1; i < 8; ++i) text += "p" + std::to_string(i) + " p" + std::to_string(i + 1) + "\n";
  for (int i = 1; i < 9; ++i) text += "q" + std::to_string(i) + " q" + std::to_string(i + 1) + "\n";
  TestGraph T(text);
  ASSERT_EQ(label_components(T.G), 2u);
  GraphState before = GraphState::of(T);
  EXPECT_FALSE(vds_branch_split(T.G, ws, 2, 1));
  EXPECT_EQ(T.G.cuts, 1u);
  EXPECT_EQ(T.G.steps, 0u);
  expect_restored(T, before);
}

TEST(VdsBranchSplit, SuccessKeepsEarlierDeletionsFirst) {
  Workspace ws;
  TestGraph T(kTwoPaths4 + std::string("x y\ny z\n"));
  Vertex* earlier = T.v("x");
  long long k = 5;
  add_to_vds(T.G, k, earlier);  // x leaves; y - z stays as a third piece
  ASSERT_EQ(label_components(T.G), 3u);
  const std::size_t changes_before = T.G.changes.size();
  EXPECT_TRUE(vds_branch_split(T.G, ws, 3, 2));
  EXPECT_TRUE(T.G.V.empty());
  EXPECT_TRUE(T.G.E.empty());
  ASSERT_EQ(T.G.VDS.S.size(), 3u);
  EXPECT_EQ(T.G.VDS.S[0], earlier);
  EXPECT_GT(T.G.changes.size(), changes_before);
}

// ---------------------------------------------------------------------------

// The search alone, deepened from 0 as the driver does, finds a valid
// deletion set of the smallest size on small random graphs.
TEST(VdsBranch, DeepeningFindsSmallestValidSet) {
  Workspace ws;
  for (int kind = 0; kind < 5; ++kind) {
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
      SmallGraph g = random_small_graph(seed * 31 + kind, 9 + seed % 5, kind);
      TestGraph T(g.edge_list());
      T.G.constraints.push_back(new NoPermanentVertexConstraint());
      long long k = 0;
      while (!vds_branch(T.G, ws, k)) ++k;

      std::list<Vertex*> L;
      read_sol(T.G, L);
      std::vector<bool> deleted(g.n, false);
      for (Vertex* v : L) deleted[std::stoi(v->name.substr(1))] = true;
      std::string label = "kind " + std::to_string(kind) + " seed " + std::to_string(seed) +
                          "\n" + g.edge_list();
      EXPECT_TRUE(is_two_club_cluster(g, deleted)) << label;
      EXPECT_EQ(static_cast<int>(L.size()), min_deletion_size(g)) << label;
      EXPECT_EQ(k, min_deletion_size(g)) << label;
    }
  }
}

}  // namespace
