// Edge deletion and restoring: which entries move, which positions change
// and on which side, how G.V and G.E are reordered, and how deletions are
// grouped on the modification stack.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/test_graph.hpp"
#include "undo/edge_deletion.hpp"
#include "undo/modification.hpp"
#include "undo/snapshot.hpp"

namespace {

std::string join_names(const Adjacency& list) {
  std::string out;
  for (auto& entry : list) out += (out.empty() ? "" : ",") + entry.first->name;
  return out;
}

// The orders of everything delete_edge and uncover_edge touch, as one line:
// "V=<G.V> E=<G.E ids>" then, per vertex in id order, "name=<edges>/<covered>".
std::string describe(TestGraph& T) {
  std::string out = "V=";
  for (std::size_t i = 0; i < T.G.V.size(); ++i) out += (i ? "," : "") + T.G.V[i]->name;
  out += " E=";
  for (std::size_t i = 0; i < T.G.E.size(); ++i) out += (i ? "," : "") + std::to_string(T.G.E[i]->id);
  for (Vertex& v : T.store.vertices) out += " " + v.name + "=" + join_names(v.edges) + "/" + join_names(v.covered);
  return out;
}

// ---------------------------------------------------------------------------
// Fixture F, ids d0 x1 a2 b3 c4, edges e0 = d-x, e1 = a-b, e2 = a-c, e3 = d-a:
//
//     x - d - a - b        a's list: b c d   (e3 = d-a has a as end[1])
//             |            d's list: x a
//             c
const char* kF = "d x\na b\na c\nd a\n";
const char* kInitial = "V=d,x,a,b,c E=0,1,2,3 d=x,a/ x=d/ a=b,c,d/ b=a/ c=a/";

struct DeletionCase {
  const char* name;
  std::vector<std::size_t> flipped;  // edge ids flipped before deleting
  std::vector<std::size_t> deleted;  // edge ids, in order
  const char* after;
  const char* restored;  // after restoring a snapshot taken before the deletions
};

const DeletionCase kDeletions[] = {
    // a-b is first in a's list: the last entry (d, e3) moves into slot 0 and
    // e3's position on its end[1] side follows; b loses its only edge, leaves
    // G.V (c takes its slot) and is appended when the edge comes back.
    {"moved_edge_has_vertex_as_end1", {}, {1},
     "V=d,x,a,c E=0,3,2 d=x,a/ x=d/ a=d,c/b b=/a c=a/",
     "V=d,x,a,c,b E=0,3,2,1 d=x,a/ x=d/ a=d,c,b/ b=a/ c=a/"},
    // The same with e3 flipped, so a is the moved edge's end[0].
    {"moved_edge_has_vertex_as_end0", {3}, {1},
     "V=d,x,a,c E=0,3,2 d=x,a/ x=d/ a=d,c/b b=/a c=a/",
     "V=d,x,a,c,b E=0,3,2,1 d=x,a/ x=d/ a=d,c,b/ b=a/ c=a/"},
    // a-b flipped: the move happens on the deleted edge's end[1] side. b is
    // now end[0] and leaves G.V first; on restoring it is appended first.
    {"deleted_edge_flipped", {1}, {1},
     "V=d,x,a,c E=0,3,2 d=x,a/ x=d/ a=d,c/b b=/a c=a/",
     "V=d,x,a,c,b E=0,3,2,1 d=x,a/ x=d/ a=d,c,b/ b=a/ c=a/"},
    {"both_flipped", {1, 3}, {1},
     "V=d,x,a,c E=0,3,2 d=x,a/ x=d/ a=d,c/b b=/a c=a/",
     "V=d,x,a,c,b E=0,3,2,1 d=x,a/ x=d/ a=d,c,b/ b=a/ c=a/"},
    // d-a is last in both lists and in G.E: nothing else moves, and the
    // restore gives back the very same orders.
    {"last_entry_everywhere", {}, {3}, "V=d,x,a,b,c E=0,1,2 d=x/a x=d/ a=b,c/d b=a/ c=a/", kInitial},
    // d-x is first in d's list, where (a, e3) moves with d as its end[0];
    // x leaves G.V from the middle.
    {"first_edge_of_graph", {}, {0},
     "V=d,c,a,b E=3,1,2 d=a/x x=/d a=b,c,d/ b=a/ c=a/",
     "V=d,c,a,b,x E=3,1,2,0 d=a,x/ x=d/ a=b,c,d/ b=a/ c=a/"},
    // a-c, then a-b: e3 moves twice in a's list; c and b leave G.V as its
    // last element; the restore brings a-b back first.
    {"two_deletions", {}, {2, 1},
     "V=d,x,a E=0,3 d=x,a/ x=d/ a=d/c,b b=/a c=/a",
     "V=d,x,a,b,c E=0,3,1,2 d=x,a/ x=d/ a=d,b,c/ b=a/ c=a/"},
    {"all_edges", {}, {0, 1, 2, 3},
     "V= E= d=/x,a x=/d a=/b,c,d b=/a c=/a",
     "V=d,a,c,b,x E=3,2,1,0 d=a,x/ x=d/ a=d,c,b/ b=a/ c=a/"},
};

class EdgeDeletion : public ::testing::TestWithParam<DeletionCase> {};

TEST_P(EdgeDeletion, OrdersAndPositions) {
  const DeletionCase& c = GetParam();
  TestGraph T(kF);
  ASSERT_EQ(describe(T), kInitial);
  std::vector<Edge*> byId;
  for (Edge& e : T.store.edges) byId.push_back(&e);
  for (std::size_t id : c.flipped) byId[id]->flip();
  expect_consistent(T);

  graph_snapshot s = create_snapshot(T.G);
  std::vector<Edge*> deleted;
  for (std::size_t id : c.deleted) {
    delete_edge(T.G, byId[id]);
    deleted.push_back(byId[id]);
    EXPECT_TRUE(byId[id]->covered);
    EXPECT_EQ(byId[id]->iterE, NOT_LISTED);
    expect_consistent(T);
  }
  EXPECT_EQ(describe(T), c.after);
  EXPECT_EQ(T.G.VDS.E, deleted);
  ASSERT_EQ(T.G.changes.size(), 1u);
  auto* group = dynamic_cast<GM_Edge_Deletion*>(T.G.changes[0]);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->deleted_edges, deleted);

  restore_snapshot(T.G, s);
  EXPECT_EQ(describe(T), c.restored);
  EXPECT_TRUE(T.G.changes.empty());
  EXPECT_TRUE(T.G.VDS.E.empty());
  for (Edge* e : deleted) EXPECT_FALSE(e->covered);
  expect_consistent(T);
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeDeletion, ::testing::ValuesIn(kDeletions),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// delete_vertex

// A record of some other kind, as a twin merge is.
struct OtherRecord : GraphModification {
  void undo(Graph&) override {}
};

TEST(DeleteVertex, DeletesFromTheBackOfItsList) {
  TestGraph T(kF);
  Vertex* a = T.v("a");
  delete_vertex(T.G, a);
  // d-a, then a-c, then a-b: a's covered stack holds its former last entry first.
  EXPECT_EQ(describe(T), "V=d,x E=0 d=x/a x=d/ a=/d,c,b b=/a c=/a");
  EXPECT_EQ(a->deg, 0u);
  EXPECT_EQ(a->iterV, NOT_LISTED);
  EXPECT_EQ(T.v("d")->deg, 1u);
  ASSERT_EQ(T.G.VDS.E.size(), 3u);
  EXPECT_EQ(T.G.VDS.E[0]->id, 3u);
  EXPECT_EQ(T.G.VDS.E[1]->id, 2u);
  EXPECT_EQ(T.G.VDS.E[2]->id, 1u);
  // Nothing is charged: the vertex is not in the deletion set.
  EXPECT_FALSE(a->cstr_in_sol);
  EXPECT_TRUE(T.G.VDS.S.empty());
  EXPECT_TRUE(T.G.constraints.empty());
  ASSERT_EQ(T.G.changes.size(), 1u);
  expect_consistent(T);

  // Undoing the group restores a-b, a-c, d-a in that order.
  T.G.changes[0]->undo(T.G);
  EXPECT_EQ(describe(T), kInitial);
  expect_consistent(T);
}

TEST(DeleteVertex, IsolatedVertexRecordsNothing) {
  TestGraph T("a b\nb c\n");
  Vertex* a = T.v("a");
  delete_edge(T.G, T.G.E[0]);
  ASSERT_EQ(T.G.changes.size(), 1u);
  std::string before = describe(T);
  delete_vertex(T.G, a);
  EXPECT_EQ(describe(T), before);
  EXPECT_EQ(T.G.VDS.E.size(), 1u);
  EXPECT_EQ(T.G.changes.size(), 1u);

  // Not even a fresh group when the top is another kind of record.
  TestGraph U("a b\nc d\n");
  delete_vertex(U.G, U.v("a"));
  U.G.changes.push_back(new OtherRecord);
  delete_vertex(U.G, U.v("b"));
  EXPECT_EQ(U.G.changes.size(), 2u);
}

// ---------------------------------------------------------------------------
// Grouping on the modification stack

std::vector<std::size_t> group_ids(GraphModification* record) {
  std::vector<std::size_t> ids;
  auto* group = dynamic_cast<GM_Edge_Deletion*>(record);
  if (group == nullptr) return {999};
  for (Edge* e : group->deleted_edges) ids.push_back(e->id);
  return ids;
}

TEST(Grouping, ConsecutiveDeletionsShareTheTopGroup) {
  // Path a-b-c-d-e-f, edges 0..4.
  TestGraph T("a b\nb c\nc d\nd e\ne f\n");
  std::vector<Edge*> e;
  for (Edge& x : T.store.edges) e.push_back(&x);
  Graph& G = T.G;

  delete_edge(G, e[0]);  // empty stack: a new group
  delete_edge(G, e[1]);  // joins it
  ASSERT_EQ(G.changes.size(), 1u);
  EXPECT_EQ(group_ids(G.changes[0]), (std::vector<std::size_t>{0, 1}));

  G.changes.push_back(new OtherRecord);
  delete_edge(G, e[2]);  // top is another kind: a new group
  delete_edge(G, e[3]);
  ASSERT_EQ(G.changes.size(), 3u);
  EXPECT_EQ(group_ids(G.changes[2]), (std::vector<std::size_t>{2, 3}));

  G.changes.push_back(nullptr);
  delete_edge(G, e[4]);  // a null top also starts a group
  ASSERT_EQ(G.changes.size(), 5u);
  EXPECT_EQ(group_ids(G.changes[4]), (std::vector<std::size_t>{4}));

  EXPECT_EQ(G.VDS.E, e);
  expect_consistent(T);
}

TEST(Grouping, UndoRestoresTheGroupNewestFirst) {
  // Path a-b-c-d, edges 0, 1, 2 deleted in order and restored 2, 1, 0.
  TestGraph T("a b\nb c\nc d\n");
  for (Edge& x : T.store.edges) delete_edge(T.G, &x);
  EXPECT_EQ(describe(T), "V= E= a=/b b=/a,c c=/b,d d=/c");
  ASSERT_EQ(T.G.changes.size(), 1u);
  T.G.changes[0]->undo(T.G);
  EXPECT_EQ(describe(T), "V=c,d,b,a E=2,1,0 a=b/ b=c,a/ c=d,b/ d=c/");
  // Restoring leaves the log alone; only a snapshot restore cuts it.
  EXPECT_EQ(T.G.VDS.E.size(), 3u);
  expect_consistent(T);
}


// ---------------------------------------------------------------------------
// Misuse stops the program with the failed condition as its message.

using EdgeDeletionDeathTest = ::testing::Test;

TEST_F(EdgeDeletionDeathTest, StalePositionsAndOutOfOrderRestoresAreCaught) {
  // Path a-b-c-d; edge ids 0, 1, 2.
  const char* path = "a b\nb c\nc d\n";
  EXPECT_DEATH(
      {
        TestGraph T(path);
        Edge* bc = &T.store.edges[1];
        bc->pos[0] = 0;  // b's slot 0 holds the edge to a
        delete_edge(T.G, bc);
      },
      "a->edges\\[e->pos\\[0\\]\\]\\.first == b");
  EXPECT_DEATH(
      {
        TestGraph T(path);
        Edge* bc = &T.store.edges[1];
        bc->pos[1] = 1;  // c's slot 1 holds the edge to d
        delete_edge(T.G, bc);
      },
      "b->edges\\[e->pos\\[1\\]\\]\\.first == a");
  EXPECT_DEATH(
      {
        TestGraph T(path);
        Edge* ab = &T.store.edges[0];
        ab->iterE = 2;
        delete_edge(T.G, ab);
      },
      "G\\.E\\[e->iterE\\] == e");
  EXPECT_DEATH(
      {
        TestGraph T(path);
        uncover_edge(T.G, &T.store.edges[0]);  // live
      },
      "e->covered == true");
  EXPECT_DEATH(
      {
        TestGraph T(path);
        delete_edge(T.G, &T.store.edges[0]);
        delete_edge(T.G, &T.store.edges[1]);
        uncover_edge(T.G, &T.store.edges[0]);  // b's top is b-c
      },
      "idx == v->covered\\.size\\(\\) - 1");
  EXPECT_DEATH(
      {
        TestGraph T(path);
        graph_snapshot s = create_snapshot(T.G);
        T.G.VDS.S.push_back(T.v("a"));  // without the flag
        restore_snapshot(T.G, s);
      },
      "G\\.VDS\\.S\\[i\\]->cstr_in_sol");
}

}  // namespace

namespace {

// Everything whose order or position a removal and its undo can change:
// G.V and G.E with their stored indices, and every list with the stored
// positions of its edges.
std::string layout(TestGraph& T) {
  std::string out;
  for (Vertex* v : T.G.V) out += v->name + "@" + std::to_string(v->iterV) + " ";
  out += "|";
  for (Edge* e : T.G.E) out += std::to_string(e->id) + "@" + std::to_string(e->iterE) + " ";
  for (Vertex& v : T.store.vertices) {
    out += "\n" + v.name + ":" + std::to_string(v.deg) + ":";
    for (auto& [w, e] : v.edges)
      out += " " + w->name + "/" + std::to_string(e->id) + "/" + std::to_string(e->pos[0]) + "," +
             std::to_string(e->pos[1]);
    out += " covered " + std::to_string(v.covered.size());
  }
  out += "\nchanges " + std::to_string(T.G.changes.size()) + " log " +
         std::to_string(T.G.VDS.E.size());
  return out;
}

}  // namespace

TEST(DeleteAndRestoreVertex, LeavesWhatDeleteAndSnapshotRestoreLeave) {
  std::mt19937 rng(20261222);
  for (int round = 0; round < 60; ++round) {
    int n = 3 + static_cast<int>(rng() % 12);
    std::string text;
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b)
        if (rng() % 3 == 0) text += (rng() % 2 ? "x" : "y") + std::to_string(a) + " y" + std::to_string(b) + "\n";
    if (text.empty()) continue;
    TestGraph recorded(text);
    TestGraph direct(text);
    std::vector<Edge*> removed;  // scratch of the direct way
    // Several vertices in turn, so earlier reorderings feed later ones;
    // the lists index both graphs alike.
    for (int step = 0; step < 8 && !recorded.G.V.empty(); ++step) {
      std::size_t i = rng() % recorded.G.V.size();
      Vertex* v = recorded.G.V[i];
      graph_snapshot s = create_snapshot(recorded.G);
      delete_vertex(recorded.G, v);
      restore_snapshot(recorded.G, s);
      delete_and_restore_vertex(direct.G, direct.G.V[i], removed);
      ASSERT_EQ(layout(direct), layout(recorded)) << "round " << round << " step " << step;
    }
  }
}
