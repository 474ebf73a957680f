// Two-club purge rule and its helpers: which components go, the depth-first
// preorder that fixes the deletion order, the 2-club test, and a long path
// that would overflow a recursive traversal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/purge.hpp"
#include "support/test_graph.hpp"
#include "undo/edge_deletion.hpp"
#include "undo/snapshot.hpp"
#include "search/workspace.hpp"

namespace {

void expect_labels_clear(TestGraph& T) {
  for (Vertex& x : T.store.vertices) EXPECT_EQ(x.component, 0u) << x.name;
}

void clear_labels(TestGraph& T) {
  for (Vertex& x : T.store.vertices) x.component = 0;
}

std::vector<std::string> preorder(TestGraph& T, const std::string& start, std::size_t nr) {
  std::vector<Vertex*> out;
  DfsStack stack;
  dfs(T.v(start), nr, out, stack);
  return TestGraph::names(out);
}

// The text of a path p0 - p1 - ... - p(n-1).
std::string long_path(int n) {
  std::string text;
  for (int i = 0; i + 1 < n; ++i)
    text += "p" + std::to_string(i) + " p" + std::to_string(i + 1) + "\n";
  return text;
}

struct PurgeCase {
  const char* name;
  const char* input;
  bool result;
  const char* edges_after;
};

const PurgeCase kPurgeCases[] = {
    {"no_edges", "", false, ""},
    {"single_edge", "a b\n", true, ""},
    {"triangle", "a b\nb c\na c\n", true, ""},
    {"star", "c l1\nc l2\nc l3\nc l4\n", true, ""},
    {"k4", "a b\na c\na d\nb c\nb d\nc d\n", true, ""},
    {"four_cycle", "a b\nb c\nc d\nd a\n", true, ""},
    // Diameter 2 without any universal vertex.
    {"five_cycle", "a b\nb c\nc d\nd e\ne a\n", true, ""},
    {"path_of_four", "a b\nb c\nc d\n", false, "a-b b-c c-d"},
    {"six_cycle", "a b\nb c\nc d\nd e\ne f\nf a\n", false, "a-b a-f b-c c-d d-e e-f"},
    // Only the 2-club component goes, whichever comes first in G.V.
    {"path_then_club", "a b\nb c\nc d\nx y\ny z\n", true, "a-b b-c c-d"},
    {"club_then_path", "x y\ny z\na b\nb c\nc d\n", true, "a-b b-c c-d"},
    {"two_clubs_one_path", "x y\na b\nb c\nc d\nt u\nu w\nw t\n", true, "a-b b-c c-d"},
};

}  // namespace

TEST(TwoClubPurge, RemovesExactlyTheComponentsThatAreTwoClubs) {
  Workspace ws;
  for (const PurgeCase& c : kPurgeCases) {
    SCOPED_TRACE(c.name);
    TestGraph T(c.input);
    EXPECT_EQ(tc_2club_purge(T.G, ws), c.result);
    expect_scratch_clean(T);
    expect_consistent(T);
    expect_labels_clear(T);
    EXPECT_EQ(live_edges(T), c.edges_after);
    EXPECT_TRUE(T.G.VDS.S.empty());
    EXPECT_TRUE(T.G.constraints.empty());
  }
}

TEST(TwoClubPurge, DeletesInDepthFirstPreorderEachVertexFromItsLastEdge) {
  Workspace ws;
  // Triangle, edges 0: a-b, 1: b-c, 2: a-c. Preorder a, b, c: a loses
  // edge 2 then edge 0, then b loses edge 1.
  TestGraph T("a b\nb c\na c\n");
  tc_2club_purge(T.G, ws);
  std::vector<std::uint64_t> ids;
  for (Edge* e : T.G.VDS.E) ids.push_back(e->id);
  EXPECT_EQ(ids, (std::vector<std::uint64_t>{2, 0, 1}));
  // All deletions of one pass form one group on an empty stack.
  ASSERT_EQ(T.G.changes.size(), 1u);
}

TEST(TwoClubPurge, SnapshotRestoreBringsTheRemovedComponentsBack) {
  Workspace ws;
  TestGraph T("x y\ny z\nz x\na b\nb c\nc d\nc1 c2\n");
  const std::string before = live_edges(T);
  graph_snapshot s = create_snapshot(T.G);
  ASSERT_TRUE(tc_2club_purge(T.G, ws));
  EXPECT_EQ(live_edges(T), "a-b b-c c-d");
  restore_snapshot(T.G, s);
  expect_consistent(T);
  EXPECT_EQ(live_edges(T), before);
  EXPECT_EQ(T.G.V.size(), 9u);
  EXPECT_TRUE(T.G.VDS.E.empty());
  EXPECT_TRUE(T.G.changes.empty());
}

// Tree with one extra edge d - b (input order r-a r-b a-c c-d b-e r-f d-b):
//
//        r ---+---- f
//        |    |
//        a    b --- e
//        |    |
//        c    |
//        |    |
//        d ---+
TEST(DepthFirstCollection, ListsTheComponentInRecursivePreorder) {
  const char* input = "r a\nr b\na c\nc d\nb e\nr f\nd b\n";
  {
    TestGraph T(input);
    // r's list is a, b, f: a's subtree (through d it reaches b and e)
    // is finished before f.
    EXPECT_EQ(preorder(T, "r", 1), (std::vector<std::string>{"r", "a", "c", "d", "b", "e", "f"}));
    for (Vertex& x : T.store.vertices) EXPECT_EQ(x.component, 1u) << x.name;
    // A labelled start adds nothing.
    EXPECT_TRUE(preorder(T, "c", 1).empty());
    expect_scratch_clean(T);
  }
  {
    TestGraph T(input);
    EXPECT_EQ(preorder(T, "c", 7), (std::vector<std::string>{"c", "a", "r", "b", "e", "d", "f"}));
    for (Vertex& x : T.store.vertices) EXPECT_EQ(x.component, 7u) << x.name;
  }
  {
    // Only the component of the start is labelled.
    TestGraph T("a b\nb c\nx y\n");
    EXPECT_EQ(preorder(T, "b", 2), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(T.v("x")->component, 0u);
    EXPECT_EQ(T.v("y")->component, 0u);
  }
}

TEST(DepthFirstCollection, HandlesAPathOfThreeHundredThousandVertices) {
  Workspace ws;
  const int n = 300000;
  TestGraph T(long_path(n));
  ASSERT_EQ(T.G.V.size(), static_cast<std::size_t>(n));

  std::vector<Vertex*> out;
  dfs(T.v("p0"), 1, out, ws.purge.stack);
  ASSERT_EQ(out.size(), static_cast<std::size_t>(n));
  bool in_order = true;
  for (int i = 0; i < n; ++i)
    if (out[i]->name != "p" + std::to_string(i)) in_order = false;
  EXPECT_TRUE(in_order);

  // From the middle: p150000's list holds p149999 first, so the lower half
  // comes first, down to p0, and then the upper half.
  clear_labels(T);
  out.clear();
  dfs(T.v("p150000"), 1, out, ws.purge.stack);
  ASSERT_EQ(out.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(out[1]->name, "p149999");
  EXPECT_EQ(out[150000]->name, "p0");
  EXPECT_EQ(out[150001]->name, "p150001");
  EXPECT_EQ(out.back()->name, "p299999");

  // The purge collects the same component and keeps it.
  clear_labels(T);
  EXPECT_FALSE(tc_2club_purge(T.G, ws));
  expect_scratch_clean(T);
  expect_labels_clear(T);
  EXPECT_EQ(T.G.E.size(), static_cast<std::size_t>(n - 1));
}

namespace {

struct ClubTestCase {
  const char* name;
  const char* input;
  const char* start;  // the list is the component of start in dfs preorder
  bool is_club;
};

const ClubTestCase kClubTestCases[] = {
    {"single_edge", "a b\n", "a", true},
    {"path_of_three", "a b\nb c\n", "a", true},
    // Preorder b, a, c, d: b and then a are tried; a sees d at distance 3.
    {"path_of_four_from_inner", "a b\nb c\nc d\n", "b", false},
    {"five_cycle", "a b\nb c\nc d\nd e\ne a\n", "a", true},
    {"six_cycle", "a b\nb c\nc d\nd e\ne f\nf a\n", "a", false},
    // Two triangles sharing a vertex: every pair within distance 2.
    {"bowtie", "a b\nb c\nc a\nc d\nd e\ne c\n", "a", true},
    // Two triangles joined by an edge: a and e are at distance 3.
    {"two_triangles_bridged", "a b\nb c\nc a\nc d\nd e\ne f\nf d\n", "d", false},
    // Petersen graph: diameter 2.
    {"petersen",
     "o0 o1\no1 o2\no2 o3\no3 o4\no4 o0\no0 i0\no1 i1\no2 i2\no3 i3\no4 i4\n"
     "i0 i2\ni2 i4\ni4 i1\ni1 i3\ni3 i0\n",
     "o0", true},
};

}  // namespace

TEST(TwoClubTest, DecidesWhetherTheComponentHasDiameterAtMostTwo) {
  DfsStack stack;
  LevelLists lists;  // one for every case: nothing may carry over
  for (const ClubTestCase& c : kClubTestCases) {
    SCOPED_TRACE(c.name);
    TestGraph T(c.input);
    std::vector<Vertex*> members;
    dfs(T.v(c.start), 1, members, stack);
    EXPECT_EQ(is_2club(members, lists), c.is_club);
    // Also on a false answer, which returns before the later starts.
    expect_scratch_clean(T);
  }
  EXPECT_TRUE(is_2club({}, lists));
}
