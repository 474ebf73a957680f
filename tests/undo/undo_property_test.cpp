// Snapshots: restoring one brings the graph and all search state back to
// what they were when it was taken (list orders aside). Hand-built cases for
// the stack discipline, then a seeded random walk of modifications with
// nested snapshots checked against captured states.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rules/twin.hpp"
#include "support/brute_force.hpp"
#include "support/test_graph.hpp"
#include "undo/constraints.hpp"
#include "undo/edge_deletion.hpp"
#include "undo/modification.hpp"
#include "undo/snapshot.hpp"

namespace {

// Everything a restore must bring back. Lists whose order a restore may
// change (G.V, G.E, the edges lists) are kept as sets; the stacks and the
// lists a restore only cuts back are kept in order.
struct State {
  std::set<Vertex*> V;
  std::set<Edge*> E;
  std::vector<std::multiset<std::pair<Vertex*, Edge*>>> edges;  // per vertex, id order
  std::vector<Adjacency> covered;
  std::vector<std::uint64_t> deg;
  std::vector<std::int64_t> weight;
  std::vector<Vertex*> merged_into;
  std::vector<bool> permanent;
  std::vector<bool> in_vds;
  std::vector<bool> edge_covered;
  std::vector<Vertex*> vds_s;
  std::vector<Edge*> vds_e;
  std::vector<GraphModification*> changes;
  std::vector<std::size_t> group_sizes;  // 0 for records of other kinds
  std::vector<Constraint*> constraints;
  std::vector<Vertex*> permanent_vertices;
};

State capture(TestGraph& T) {
  Graph& G = T.G;
  State s;
  s.V = {G.V.begin(), G.V.end()};
  s.E = {G.E.begin(), G.E.end()};
  for (Vertex& v : T.store.vertices) {
    s.edges.emplace_back(v.edges.begin(), v.edges.end());
    s.covered.push_back(v.covered);
    s.deg.push_back(v.deg);
    s.weight.push_back(v.weight);
    s.merged_into.push_back(v.merged_into);
    s.permanent.push_back(v.permanent);
    s.in_vds.push_back(v.cstr_in_sol);
  }
  for (Edge& e : T.store.edges) s.edge_covered.push_back(e.covered);
  s.vds_s = G.VDS.S;
  s.vds_e = G.VDS.E;
  s.changes = G.changes;
  for (GraphModification* record : G.changes) {
    auto* group = dynamic_cast<GM_Edge_Deletion*>(record);
    s.group_sizes.push_back(group ? group->deleted_edges.size() : 0);
  }
  s.constraints = G.constraints;
  s.permanent_vertices = G.permanent_vertices;
  return s;
}

void expect_state(TestGraph& T, const State& want, const std::string& label) {
  State got = capture(T);
  EXPECT_EQ(got.V, want.V) << label;
  EXPECT_EQ(got.E, want.E) << label;
  EXPECT_EQ(got.edges, want.edges) << label;
  EXPECT_EQ(got.covered, want.covered) << label;
  EXPECT_EQ(got.deg, want.deg) << label;
  EXPECT_EQ(got.weight, want.weight) << label;
  EXPECT_EQ(got.merged_into, want.merged_into) << label;
  EXPECT_EQ(got.permanent, want.permanent) << label;
  EXPECT_EQ(got.in_vds, want.in_vds) << label;
  EXPECT_EQ(got.edge_covered, want.edge_covered) << label;
  EXPECT_EQ(got.vds_s, want.vds_s) << label;
  EXPECT_EQ(got.vds_e, want.vds_e) << label;
  EXPECT_EQ(got.changes, want.changes) << label;
  EXPECT_EQ(got.group_sizes, want.group_sizes) << label;
  EXPECT_EQ(got.constraints, want.constraints) << label;
  EXPECT_EQ(got.permanent_vertices, want.permanent_vertices) << label;
  expect_consistent(T);
}

// Logs, when undone, which of the watched edges are deleted and whether the
// watched twin is still merged.
struct Probe : GraphModification {
  Probe(std::vector<std::string>& log, std::vector<Edge*> watched, Vertex* twin)
      : log(log), watched(std::move(watched)), twin(twin) {}
  void undo(Graph&) override {
    std::string line;
    for (Edge* e : watched) line += e->covered ? "x" : "-";
    line += twin->merged_into ? " merged" : " apart";
    log.push_back(line);
  }
  std::vector<std::string>& log;
  std::vector<Edge*> watched;
  Vertex* twin;
};

// Counts destructions, so a test sees which constraints a restore dropped.
struct CountedConstraint : Constraint {
  explicit CountedConstraint(int& destroyed) : destroyed(destroyed) {}
  ~CountedConstraint() override { ++destroyed; }
  bool check(Graph&) override { return true; }
  int& destroyed;
};

Edge* edge_between(TestGraph& T, const std::string& a, const std::string& b) {
  for (Edge& e : T.store.edges)
    if ((e.end[0]->name == a && e.end[1]->name == b) || (e.end[0]->name == b && e.end[1]->name == a))
      return &e;
  ADD_FAILURE() << "no edge " << a << "-" << b;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Hand-built cases

// t is a twin of a (both see b and c); x-y is a separate edge.
//
//   b       x
//  / \      |
// a   t     y
//  \ /
//   c
const char* kTwins = "a b\na c\nt b\nt c\nx y\n";

TEST(Snapshot, ImmediateRestoreUndoesOnlyItsOwnEmptyGroup) {
  TestGraph T(kTwins);
  Graph& G = T.G;
  long long k = 5;
  delete_edge(G, edge_between(T, "x", "y"));
  add_to_vds(G, k, T.v("c"));
  mark_permanent(G, T.v("b"));
  State before = capture(T);

  graph_snapshot s = create_snapshot(G);
  EXPECT_EQ(s.changes_size, before.changes.size());
  ASSERT_EQ(G.changes.size(), before.changes.size() + 1);
  auto* fresh = dynamic_cast<GM_Edge_Deletion*>(G.changes.back());
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->deleted_edges.empty());
  EXPECT_EQ(s.vds_s_size, 1u);
  EXPECT_EQ(s.vds_e_size, 3u);
  EXPECT_EQ(s.constraints_size, 1u);
  EXPECT_EQ(s.permanent_size, 1u);

  restore_snapshot(G, s);
  expect_state(T, before, "immediate restore");
  EXPECT_EQ(k, 4);  // the budget is the caller's
}

TEST(Snapshot, DeletionsAfterASnapshotNeverJoinAnEarlierGroup) {
  TestGraph T(kTwins);
  Graph& G = T.G;
  delete_edge(G, edge_between(T, "x", "y"));
  graph_snapshot s = create_snapshot(G);
  delete_edge(G, edge_between(T, "a", "b"));
  ASSERT_EQ(G.changes.size(), 2u);
  EXPECT_EQ(static_cast<GM_Edge_Deletion*>(G.changes[0])->deleted_edges.size(), 1u);
  EXPECT_EQ(static_cast<GM_Edge_Deletion*>(G.changes[1])->deleted_edges.size(), 1u);
  restore_snapshot(G, s);
  EXPECT_TRUE(T.v("a")->contains_edge(T.v("b")));
  EXPECT_FALSE(T.v("x")->contains_edge(T.v("y")));
  EXPECT_EQ(G.VDS.E.size(), 1u);
}

TEST(Snapshot, MergeBetweenTwoGroupsIsUndoneInStackOrder) {
  TestGraph T(kTwins);
  Graph& G = T.G;
  Vertex* a = T.v("a");
  Vertex* t = T.v("t");
  Edge* xy = edge_between(T, "x", "y");
  Edge* tb = edge_between(T, "t", "b");
  Edge* ab = edge_between(T, "a", "b");
  std::vector<std::string> log;
  State before = capture(T);

  graph_snapshot s = create_snapshot(G);
  delete_edge(G, xy);
  // The twin's deletions join the open group; the probe sits just below the
  // merge record, a second one just above it.
  merge_twin(G, a, t);
  GraphModification* merge = G.changes.back();
  G.changes.pop_back();
  G.changes.push_back(new Probe(log, {xy, tb, ab}, t));
  G.changes.push_back(merge);
  G.changes.push_back(new Probe(log, {xy, tb, ab}, t));
  delete_edge(G, ab);  // the top is not a group: a new one starts
  ASSERT_EQ(G.changes.size(), 5u);
  EXPECT_EQ(static_cast<GM_Edge_Deletion*>(G.changes[0])->deleted_edges.size(), 3u);  // x-y, t's two
  EXPECT_EQ(static_cast<GM_Edge_Deletion*>(G.changes[4])->deleted_edges.size(), 1u);
  EXPECT_EQ(a->weight, 2);
  EXPECT_EQ(t->merged_into, a);

  restore_snapshot(G, s);
  // Newest first: a-b comes back, then the merge goes, then x-y and t's edges.
  EXPECT_EQ(log, (std::vector<std::string>{"xx- merged", "xx- apart"}));
  expect_state(T, before, "after merge");
  EXPECT_EQ(a->weight, 1);
  EXPECT_EQ(t->merged_into, nullptr);
}

TEST(Snapshot, RestoringTheOuterOfTwoNestedSnapshotsUndoesBoth) {
  TestGraph T(kTwins);
  Graph& G = T.G;
  long long k = 10;
  State before = capture(T);

  graph_snapshot s1 = create_snapshot(G);
  add_to_vds(G, k, T.v("x"));
  mark_permanent(G, T.v("b"));

  [[maybe_unused]] graph_snapshot s2 = create_snapshot(G);
  merge_twin(G, T.v("a"), T.v("t"));
  add_to_vds(G, k, T.v("a"));  // weight 2 now
  mark_permanent(G, T.v("c"));
  EXPECT_EQ(k, 7);

  restore_snapshot(G, s1);
  expect_state(T, before, "outer restore");
  EXPECT_FALSE(T.v("x")->cstr_in_sol);
  EXPECT_FALSE(T.v("a")->cstr_in_sol);
  EXPECT_FALSE(T.v("b")->permanent);
  EXPECT_FALSE(T.v("c")->permanent);
  EXPECT_EQ(T.v("a")->weight, 1);
}

TEST(Snapshot, InnerRestoreKeepsTheOuterWork) {
  TestGraph T(kTwins);
  Graph& G = T.G;
  long long k = 10;
  graph_snapshot s1 = create_snapshot(G);
  add_to_vds(G, k, T.v("x"));
  mark_permanent(G, T.v("b"));
  State middle = capture(T);

  graph_snapshot s2 = create_snapshot(G);
  merge_twin(G, T.v("a"), T.v("t"));
  add_to_vds(G, k, T.v("a"));
  restore_snapshot(G, s2);
  expect_state(T, middle, "inner restore");
  EXPECT_TRUE(T.v("x")->cstr_in_sol);
  EXPECT_TRUE(T.v("b")->permanent);
  restore_snapshot(G, s1);
  EXPECT_TRUE(G.changes.empty());
}

TEST(Snapshot, PermanenceFromBeforeTheSnapshotSurvivesAReMark) {
  TestGraph T(kTwins);
  Graph& G = T.G;
  Vertex* b = T.v("b");
  Vertex* c = T.v("c");
  mark_permanent(G, b);
  graph_snapshot s = create_snapshot(G);
  mark_permanent(G, b);  // already permanent: not listed again
  mark_permanent(G, c);
  EXPECT_EQ(TestGraph::names(G.permanent_vertices), (std::vector<std::string>{"b", "c"}));
  restore_snapshot(G, s);
  EXPECT_TRUE(b->permanent);
  EXPECT_FALSE(c->permanent);
  EXPECT_EQ(TestGraph::names(G.permanent_vertices), (std::vector<std::string>{"b"}));

  // A flag set directly, not through mark_permanent, is not listed and a
  // restore leaves it alone.
  graph_snapshot s2 = create_snapshot(G);
  c->permanent = true;
  restore_snapshot(G, s2);
  EXPECT_TRUE(c->permanent);
}

TEST(Snapshot, CutsTheListsBackAndDestroysLaterConstraints) {
  int destroyed = 0;  // outlives T, whose constraints count into it
  TestGraph T(kTwins);
  Graph& G = T.G;
  long long k = 10;
  G.constraints.push_back(new CountedConstraint(destroyed));
  add_to_vds(G, k, T.v("y"));  // before the snapshot: stays
  graph_snapshot s = create_snapshot(G);
  add_to_vds(G, k, T.v("c"));
  add_to_vds(G, k, T.v("b"));
  G.constraints.push_back(new CountedConstraint(destroyed));
  G.constraints.push_back(nullptr);  // null entries are skipped
  G.constraints.push_back(new CountedConstraint(destroyed));
  EXPECT_EQ(G.VDS.E.size(), 5u);  // x-y, then c's two, then b's two

  restore_snapshot(G, s);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(G.constraints.size(), 2u);
  EXPECT_EQ(TestGraph::names(G.VDS.S), (std::vector<std::string>{"y"}));
  EXPECT_TRUE(T.v("y")->cstr_in_sol);
  EXPECT_FALSE(T.v("b")->cstr_in_sol);
  EXPECT_FALSE(T.v("c")->cstr_in_sol);
  // uncover_edge never shortens the log; the restore cuts it.
  ASSERT_EQ(G.VDS.E.size(), 1u);
  EXPECT_EQ(G.VDS.E[0], edge_between(T, "x", "y"));
  EXPECT_EQ(T.v("a")->deg, 2u);
  expect_consistent(T);
}

// ---------------------------------------------------------------------------
// Random walk

// One open snapshot with the state and budget it must give back.
struct Frame {
  graph_snapshot snapshot;
  State state;
  long long k;
};

Vertex* pick(std::mt19937& rng, TestGraph& T) {
  return &T.store.vertices[rng() % T.store.vertices.size()];
}

void random_walk(std::uint32_t seed, int n, int kind, int steps) {
  SmallGraph g = random_small_graph(seed, n, kind);
  if (g.edges.empty()) return;
  TestGraph T(g.edge_list());
  Graph& G = T.G;
  G.constraints.push_back(new NoPermanentVertexConstraint());
  std::mt19937 rng(seed * 7919u + 17u);
  long long k = 50;
  const std::string label = "seed " + std::to_string(seed) + " kind " + std::to_string(kind);

  State initial = capture(T);
  std::vector<Frame> frames;
  frames.push_back({create_snapshot(G), initial, k});

  for (int step = 0; step < steps; ++step) {
    const std::string where = label + " step " + std::to_string(step);
    switch (rng() % 9) {
      case 0:
      case 1:
        if (!G.E.empty()) delete_edge(G, G.E[rng() % G.E.size()]);
        break;
      case 2: {
        Vertex* v = pick(rng, T);
        std::size_t deg = v->deg;
        std::size_t changes = G.changes.size();
        std::size_t covered = v->covered.size();
        std::size_t logged = G.VDS.E.size();
        delete_vertex(G, v);
        EXPECT_EQ(v->deg, 0u) << where;
        EXPECT_EQ(v->iterV, NOT_LISTED) << where;
        EXPECT_EQ(v->covered.size(), covered + deg) << where;
        EXPECT_EQ(G.VDS.E.size(), logged + deg) << where;
        if (deg == 0) {
          EXPECT_EQ(G.changes.size(), changes) << where;
        }
        break;
      }
      case 3: {
        Vertex* v = pick(rng, T);
        if (v->cstr_in_sol || v->merged_into) break;
        long long before = k;
        std::size_t constraints = G.constraints.size();
        add_to_vds(G, k, v);
        EXPECT_EQ(k, before - v->weight) << where;
        EXPECT_EQ(G.constraints.size(), constraints + 1) << where;
        EXPECT_EQ(G.VDS.S.back(), v) << where;
        EXPECT_TRUE(v->cstr_in_sol) << where;
        EXPECT_EQ(v->deg, 0u) << where;
        break;
      }
      case 4:
        mark_permanent(G, pick(rng, T));
        break;
      case 5: {
        Vertex* kept = pick(rng, T);
        Vertex* merged = pick(rng, T);
        if (kept == merged || kept->merged_into || merged->merged_into || kept->cstr_in_sol ||
            merged->cstr_in_sol)
          break;
        merge_twin(G, kept, merged);
        break;
      }
      case 6:
        // What the search does at every node; checks may mark vertices.
        for (std::size_t i = 0; i < G.constraints.size(); ++i) G.constraints[i]->check(G);
        break;
      case 7: {
        State state = capture(T);
        frames.push_back({create_snapshot(G), std::move(state), k});
        break;
      }
      case 8: {
        if (frames.size() < 2) break;
        // Mostly the newest snapshot; sometimes an older one, which undoes
        // the newer ones with it.
        std::size_t depth = rng() % 4 == 0 ? 1 + rng() % (frames.size() - 1) : frames.size() - 1;
        Frame frame = frames[depth];
        frames.resize(depth);
        restore_snapshot(G, frame.snapshot);
        k = frame.k;
        expect_state(T, frame.state, where + " restore");
        break;
      }
    }
    expect_consistent(T);
    if (::testing::Test::HasFailure()) return;
  }
  restore_snapshot(G, frames[0].snapshot);
  expect_state(T, initial, label + " final restore");
}

TEST(UndoProperty, RandomModificationsAreUndoneExactly) {
  for (int kind = 0; kind <= 4; ++kind) {
    for (std::uint32_t i = 0; i < 12; ++i) {
      std::uint32_t seed = 500u * static_cast<std::uint32_t>(kind) + i;
      random_walk(seed, 5 + static_cast<int>(i % 10), kind, 250);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
