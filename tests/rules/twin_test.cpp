// Twin rule: which vertex keeps, what it absorbs, the order of records on
// the modification stack, undo through a snapshot, and the expansion of
// merges (chains included) in the solution read-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "rules/twin.hpp"
#include "support/test_graph.hpp"
#include "undo/constraints.hpp"
#include "undo/edge_deletion.hpp"
#include "undo/read_sol.hpp"
#include "undo/snapshot.hpp"
#include "search/workspace.hpp"

namespace {

// "name:weight" for every vertex in creation order.
std::string weights(TestGraph& T) {
  std::string out;
  for (Vertex& x : T.store.vertices)
    out += (out.empty() ? "" : " ") + x.name + ":" + std::to_string(x.weight);
  return out;
}

// "twin>kept" for every merged vertex in creation order.
std::string merges(TestGraph& T) {
  std::string out;
  for (Vertex& x : T.store.vertices)
    if (x.merged_into) out += (out.empty() ? "" : " ") + x.name + ">" + x.merged_into->name;
  return out;
}

std::vector<std::string> names(const std::list<Vertex*>& L) {
  return TestGraph::names(std::vector<Vertex*>(L.begin(), L.end()));
}

// One pass of tc_twin with the per-call checks every test wants.
bool twin_pass(TestGraph& T) {
  Workspace ws;
  bool result = tc_twin(T.G, ws);
  expect_scratch_clean(T);
  expect_consistent(T);
  return result;
}

// Fixtures (G.V order is the order of first appearance):
//
//   edge      a - b                    triangle  a - b, b - c, a - c
//   K4        all six pairs of a..d    star      c - l1, c - l2, c - l3
//   four-cycle a - b - c - d - a       path3     a - b - c
//   path4     a - b - c - d (no twins)
struct TwinCase {
  const char* name;
  const char* input;
  bool result;
  const char* edges_after;    // live edges after one pass
  const char* weights_after;  // every vertex's weight after one pass
  const char* merged_after;   // twin>kept pairs after one pass
};

const TwinCase kTwinCases[] = {
    // a comes first in G.V and keeps b; a ends isolated.
    {"single_edge", "a b\n", true, "", "a:2 b:1", "b>a"},
    // a absorbs b (adjacent twin), then c, whose list is now as short as a's.
    {"triangle", "a b\nb c\na c\n", true, "", "a:3 b:1 c:1", "b>a c>a"},
    {"k4", "a b\na c\na d\nb c\nb d\nc d\n", true, "", "a:4 b:1 c:1 d:1", "b>a c>a d>a"},
    // The centre has no twin; l1 absorbs l2 and l3 (non-adjacent twins).
    {"star_centre_first", "c l1\nc l2\nc l3\n", true, "c-l1", "c:1 l1:3 l2:1 l3:1",
     "l2>l1 l3>l1"},
    // a absorbs c; then on the path b - a - d, b comes first and absorbs d.
    {"four_cycle", "a b\nb c\nc d\nd a\n", true, "a-b", "a:2 b:2 c:1 d:1", "c>a d>b"},
    // a absorbs c (same open neighbourhood {b}); then b and a are adjacent
    // twins and b, reached next, absorbs a: a chain c -> a -> b in one pass.
    {"path_of_three", "a b\nb c\n", true, "", "a:2 b:3 c:1", "a>b c>a"},
    {"path_of_four", "a b\nb c\nc d\n", false, "a-b b-c c-d", "a:1 b:1 c:1 d:1", ""},
};

}  // namespace

TEST(TwinRule, OnePassMergesTheTwinsTheFirstVertexMeets) {
  for (const TwinCase& c : kTwinCases) {
    SCOPED_TRACE(c.name);
    TestGraph T(c.input);
    EXPECT_EQ(twin_pass(T), c.result);
    EXPECT_EQ(live_edges(T), c.edges_after);
    EXPECT_EQ(weights(T), c.weights_after);
    EXPECT_EQ(merges(T), c.merged_after);
    EXPECT_TRUE(T.G.VDS.S.empty());
    EXPECT_TRUE(T.G.permanent_vertices.empty());
  }
}

TEST(TwinRule, StarTwiceEndsInOneVertexOfWeightFour) {
  TestGraph T("c l1\nc l2\nc l3\n");
  ASSERT_TRUE(twin_pass(T));
  EXPECT_EQ(TestGraph::names(T.G.V), (std::vector<std::string>{"c", "l1"}));
  // The second pass reaches c first: c and l1 are now adjacent twins.
  EXPECT_TRUE(twin_pass(T));
  EXPECT_EQ(live_edges(T), "");
  EXPECT_TRUE(T.G.V.empty());
  EXPECT_EQ(weights(T), "c:4 l1:3 l2:1 l3:1");
  EXPECT_EQ(merges(T), "l1>c l2>l1 l3>l1");
  // A third pass finds nothing to examine.
  EXPECT_FALSE(twin_pass(T));
}

TEST(TwinRule, EachMergeFollowsTheDeletionsOfTheTwinsEdges) {
  // Star: l1 absorbs l2, then l3. Each twin's edge deletion is recorded
  // before its merge; the second deletion starts a new group because the
  // top of the stack is a merge by then.
  TestGraph T("c l1\nc l2\nc l3\n");
  twin_pass(T);
  auto& changes = T.G.changes;
  ASSERT_EQ(changes.size(), 4u);
  auto* first = dynamic_cast<GM_Edge_Deletion*>(changes[0]);
  auto* merge1 = dynamic_cast<GM_Twin_Merge*>(changes[1]);
  auto* second = dynamic_cast<GM_Edge_Deletion*>(changes[2]);
  auto* merge2 = dynamic_cast<GM_Twin_Merge*>(changes[3]);
  ASSERT_TRUE(first && merge1 && second && merge2);
  ASSERT_EQ(first->deleted_edges.size(), 1u);
  EXPECT_EQ(first->deleted_edges[0]->end[1], T.v("l2"));
  ASSERT_EQ(second->deleted_edges.size(), 1u);
  EXPECT_EQ(second->deleted_edges[0]->end[1], T.v("l3"));
  EXPECT_EQ(merge1->kept, T.v("l1"));
  EXPECT_EQ(merge1->merged, T.v("l2"));
  EXPECT_EQ(merge2->kept, T.v("l1"));
  EXPECT_EQ(merge2->merged, T.v("l3"));
}

TEST(TwinRule, PermanenceOfAMergedTwinPassesToTheKeptVertex) {
  {
    TestGraph T("a b\n");
    mark_permanent(T.G, T.v("b"));
    twin_pass(T);
    EXPECT_TRUE(T.v("a")->permanent);
    EXPECT_EQ(TestGraph::names(T.G.permanent_vertices), (std::vector<std::string>{"b", "a"}));
  }
  {
    // A permanent kept vertex stays permanent and is not listed again.
    TestGraph T("a b\n");
    mark_permanent(T.G, T.v("a"));
    twin_pass(T);
    EXPECT_TRUE(T.v("a")->permanent);
    EXPECT_FALSE(T.v("b")->permanent);
    EXPECT_EQ(TestGraph::names(T.G.permanent_vertices), (std::vector<std::string>{"a"}));
  }
}

TEST(TwinRule, SnapshotRestoreUndoesEveryMerge) {
  // Each case marks one twin permanent first, so the restore must also
  // take back the permanence passed on to the vertices that absorbed it.
  struct Case {
    const char* name;
    const char* input;
    int passes;
    const char* permanent;
  };
  const Case cases[] = {
      {"four_cycle", "a b\nb c\nc d\nd a\n", 1, "c"},
      {"star_twice", "c l1\nc l2\nc l3\n", 2, "l3"},
      {"k4", "a b\na c\na d\nb c\nb d\nc d\n", 1, "c"},
      {"path_of_three_chain", "a b\nb c\n", 1, "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGraph T(c.input);
    mark_permanent(T.G, T.v(c.permanent));
    const std::string edges_before = live_edges(T);
    const std::string weights_before = weights(T);
    const auto permanent_before = T.G.permanent_vertices;
    const std::size_t changes_before = T.G.changes.size();
    const std::size_t vds_e_before = T.G.VDS.E.size();

    graph_snapshot s = create_snapshot(T.G);
    for (int i = 0; i < c.passes; ++i) EXPECT_TRUE(twin_pass(T));
    EXPECT_NE(live_edges(T), edges_before);
    EXPECT_GT(T.G.permanent_vertices.size(), permanent_before.size());
    restore_snapshot(T.G, s);

    expect_consistent(T);
    expect_scratch_clean(T);
    EXPECT_EQ(live_edges(T), edges_before);
    EXPECT_EQ(weights(T), weights_before);
    EXPECT_EQ(merges(T), "");
    EXPECT_EQ(T.G.changes.size(), changes_before);
    EXPECT_EQ(T.G.VDS.E.size(), vds_e_before);
    EXPECT_EQ(T.G.permanent_vertices, permanent_before);
    for (Vertex& x : T.store.vertices)
      EXPECT_EQ(x.permanent, std::find(permanent_before.begin(), permanent_before.end(), &x) !=
                                 permanent_before.end())
          << x.name;
  }
}

TEST(TwinRule, ReadOutExpandsMergesOfVerticesInTheSolution) {
  struct Case {
    const char* name;
    const char* input;
    int passes;
    std::vector<std::string> deleted;   // put into the deletion set after the passes
    std::vector<std::string> read_out;  // expected solution list
  };
  const Case cases[] = {
      // a holds c, b holds d.
      {"four_cycle_kept_a", "a b\nb c\nc d\nd a\n", 1, {"a"}, {"a", "c"}},
      {"four_cycle_kept_b", "a b\nb c\nc d\nd a\n", 1, {"b"}, {"b", "d"}},
      // A vertex that absorbed nothing brings nothing, and one that is not
      // in the solution brings nothing either.
      {"star_centre_only", "c l1\nc l2\nc l3\n", 1, {"c"}, {"c"}},
      {"star_leaf", "c l1\nc l2\nc l3\n", 1, {"l1"}, {"l1", "l3", "l2"}},
      // Chain: l2, l3 into l1, then l1 into c. Records are translated from
      // the top, so l1 joins before its own merges are asked.
      {"star_twice_chain", "c l1\nc l2\nc l3\n", 2, {"c"}, {"c", "l1", "l3", "l2"}},
      // Chain within one pass: c into a, then a into b.
      {"path_of_three_chain", "a b\nb c\n", 1, {"b"}, {"b", "a", "c"}},
      {"nothing_deleted", "a b\nb c\nc d\nd a\n", 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGraph T(c.input);
    for (int i = 0; i < c.passes; ++i) twin_pass(T);
    long long k = 10;
    for (auto& name : c.deleted) add_to_vds(T.G, k, T.v(name));
    std::list<Vertex*> L;
    read_sol(T.G, L);
    EXPECT_EQ(names(L), c.read_out);
  }
}

TEST(TwinRule, TranslateOfOneMergeLooksOnlyAtTheKeptVertex) {
  TestGraph T("a b\n");
  Vertex* a = T.v("a");
  Vertex* b = T.v("b");
  GM_Twin_Merge merge(a, b);
  std::list<Vertex*> L;
  merge.translate(T.G, L);
  EXPECT_TRUE(L.empty());
  EXPECT_FALSE(b->in_sol);
  rs_add_vertex(a, L);
  merge.translate(T.G, L);
  EXPECT_EQ(names(L), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(b->in_sol);
}

TEST(TwinRule, MergedWeightIsChargedWhenTheKeptVertexIsDeleted) {
  TestGraph T("a b\nb c\nc d\nd a\n");
  twin_pass(T);
  long long k = 5;
  add_to_vds(T.G, k, T.v("a"));
  EXPECT_EQ(k, 3);
}
