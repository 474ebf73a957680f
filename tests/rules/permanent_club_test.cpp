// Permanent club rule: preconditions, the clubs around a vertex, the kept
// shortest path (which depends on the adjacency order left by the rule's own
// snapshot restore), the deletion of a vertex whose club reaches distance 3,
// the safety veto, undo by the caller, and soundness on random graphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/permanent_club.hpp"
#include "rules/simple.hpp"
#include "support/brute_force.hpp"
#include "support/test_graph.hpp"
#include "undo/constraints.hpp"
#include "undo/edge_deletion.hpp"
#include "undo/snapshot.hpp"
#include "search/workspace.hpp"

namespace {

using Names = std::vector<std::string>;

Names permanent(TestGraph& T) { return TestGraph::names(T.G.permanent_vertices); }
Names deleted(TestGraph& T) { return TestGraph::names(T.G.VDS.S); }

bool pass(TestGraph& T, long long& k) {
  Workspace ws;
  bool result = tc_permanent_club(T.G, ws, k);
  expect_scratch_clean(T);
  expect_consistent(T);
  return result;
}

bool single(TestGraph& T, long long& k, const std::string& v) {
  Workspace ws;
  bool result = tc_permanent_club_single(T.G, ws, k, T.v(v));
  expect_scratch_clean(T);
  expect_consistent(T);
  return result;
}

// What a call may change, to compare before and after a call that declines.
struct State {
  std::string edges;
  Names permanent;
  Names deleted;
  std::size_t changes;
  std::size_t constraints;
  std::size_t vds_e;
  long long k;
  bool operator==(const State&) const = default;
};

State state(TestGraph& T, long long k) {
  return {live_edges(T), permanent(T), deleted(T), T.G.changes.size(), T.G.constraints.size(),
          T.G.VDS.E.size(), k};
}

}  // namespace

TEST(PermanentClub, RejectedVerticesLeaveEverythingAsItWas) {
  // Star centre v: v would act on its leaves if it were examined.
  const char* star = "v l1\nv l2\nv l3\n";
  {
    TestGraph T(star);
    T.v("v")->weight = 2;
    long long k = 3;
    State before = state(T, k);
    EXPECT_FALSE(single(T, k, "v"));
    EXPECT_EQ(state(T, k), before);
  }
  {
    TestGraph T(star);
    mark_permanent(T.G, T.v("v"));
    long long k = 3;
    State before = state(T, k);
    EXPECT_FALSE(single(T, k, "v"));
    EXPECT_EQ(state(T, k), before);
  }
  {
    TestGraph T("v a\nx y\n");
    delete_vertex(T.G, T.v("v"));
    long long k = 3;
    State before = state(T, k);
    EXPECT_FALSE(single(T, k, "v"));
    EXPECT_EQ(state(T, k), before);
  }
  {
    // Five-cycle v - w - u - z - x - v with a leaf c on v: {c} is a club,
    // {w, u, z, x} is not, and w - u - z - x is an induced path between
    // v's neighbours w and x with no common neighbour besides v.
    TestGraph T("v w\nw u\nu z\nz x\nx v\nv c\n");
    long long k = 1;
    State before = state(T, k);
    EXPECT_FALSE(single(T, k, "v"));
    EXPECT_EQ(state(T, k), before);
  }
  {
    // Six-cycle: without v the rest is one path of five vertices, which
    // is no club.
    TestGraph T("v a\na b\nb c\nc d\nd e\nv e\n");
    long long k = 5;
    State before = state(T, k);
    EXPECT_FALSE(single(T, k, "v"));
    EXPECT_EQ(state(T, k), before);
  }
}

TEST(PermanentClub, SafetyIsJudgedWithTheCurrentBudget) {
  // Five-cycle v - w - u - z - x - v with the leaf c on v, a common
  // neighbour p of w and x, and a leaf t on z so that {w, u, z, x, p, t}
  // is no club. Deleting p alone separates w and x by the induced path
  // w - u - z - x: that matters only when the budget exceeds p's weight.
  const char* input = "v w\nw u\nu z\nz x\nx v\nv c\nw p\np x\nz t\n";
  {
    TestGraph T(input);
    long long k = 1;
    const std::string edges = live_edges(T);
    EXPECT_TRUE(single(T, k, "v"));
    EXPECT_EQ(permanent(T), (Names{"c"}));
    EXPECT_EQ(live_edges(T), edges);
    EXPECT_EQ(k, 1);
  }
  {
    TestGraph T(input);
    long long k = 2;
    State before = state(T, k);
    EXPECT_FALSE(single(T, k, "v"));
    EXPECT_EQ(state(T, k), before);
  }
}

TEST(PermanentClub, StarCentreMakesEveryLeafAClubOfItsOwn) {
  TestGraph T("v l1\nv l2\nv l3\n");
  long long k = 2;
  EXPECT_TRUE(pass(T, k));
  EXPECT_EQ(permanent(T), (Names{"l1", "l2", "l3"}));
  EXPECT_FALSE(T.v("v")->permanent);
  EXPECT_EQ(live_edges(T), "l1-v l2-v l3-v");
  EXPECT_TRUE(deleted(T).empty());
  EXPECT_EQ(k, 2);
}

TEST(PermanentClub, ClubReachingDistanceThreeDeletesTheVertex) {
  // Path v - a - b - c examined from the end v.
  TestGraph T("v a\na b\nb c\n");
  long long k = 2;
  EXPECT_TRUE(pass(T, k));
  EXPECT_EQ(permanent(T), (Names{"a", "b", "c"}));
  EXPECT_EQ(deleted(T), (Names{"v"}));
  EXPECT_EQ(k, 1);
  EXPECT_EQ(live_edges(T), "");
  EXPECT_TRUE(T.G.V.empty());
  EXPECT_FALSE(T.v("v")->permanent);
}

TEST(PermanentClub, PathExaminedFromTheSecondVertexKeepsBothSides) {
  // Path v - a - b - c examined at a: {v} and {b, c} are clubs.
  TestGraph T("v a\na b\nb c\n");
  long long k = 2;
  EXPECT_TRUE(single(T, k, "a"));
  EXPECT_EQ(permanent(T), (Names{"v", "b", "c"}));
  EXPECT_EQ(live_edges(T), "a-b a-v b-c");
  EXPECT_TRUE(deleted(T).empty());
  EXPECT_EQ(k, 2);
}

TEST(PermanentClub, DistanceThreeTakesTheEdgesOfEveryClub) {
  // v has the leaf c (a club at distance 1) and the path v - a - b - d
  // (a club reaching distance 3): v goes and no club keeps an edge.
  TestGraph T("v c\nv a\na b\nb d\n");
  long long k = 3;
  EXPECT_TRUE(single(T, k, "v"));
  EXPECT_EQ(permanent(T), (Names{"c", "a", "b", "d"}));
  EXPECT_EQ(deleted(T), (Names{"v"}));
  EXPECT_EQ(k, 2);
  EXPECT_EQ(live_edges(T), "");
}

// v adjacent to a, a the centre of a star with leaves b1, b2, b3. Removing
// v's edge for the component search moves the last entry of a's list into
// v's slot, and the restore appends v again, so the order of a's list at
// the search depends on where v stood.
TEST(PermanentClub, StarBehindANeighbourIsCutToTheFirstFarthestLeaf) {
  struct Case {
    const char* name;
    const char* input;
    const char* kept_edges;
    Names permanent;  // in member-list (depth-first) order
    Names isolated;
  };
  const Case cases[] = {
      // a's list v, b1, b2, b3 becomes b3, b1, b2 and then b3, b1, b2, v.
      {"v_first", "v a\na b1\na b2\na b3\n", "a-b3 a-v", {"a", "b3", "b1", "b2"}, {"b1", "b2"}},
      // a's list b1, b2, b3, v: v's entry is the last, so nothing moves.
      {"v_last", "a b1\na b2\na b3\nv a\n", "a-b1 a-v", {"a", "b1", "b2", "b3"}, {"b2", "b3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGraph T(c.input);
    long long k = 2;
    EXPECT_TRUE(single(T, k, "v"));
    EXPECT_EQ(live_edges(T), c.kept_edges);
    EXPECT_EQ(permanent(T), c.permanent);
    for (auto& name : c.isolated) {
      EXPECT_EQ(T.v(name)->deg, 0u) << name;
      EXPECT_TRUE(T.v(name)->permanent) << name;
      EXPECT_FALSE(T.v(name)->cstr_in_sol) << name;
    }
    EXPECT_TRUE(deleted(T).empty());
    EXPECT_EQ(k, 2);
  }
}

TEST(PermanentClub, PassOverStarBehindANeighbour) {
  // v comes first in G.V and is settled as above; a and b3 are then
  // permanent and b1, b2 have no edges, so nothing else is examined.
  TestGraph T("v a\na b1\na b2\na b3\n");
  long long k = 2;
  EXPECT_TRUE(pass(T, k));
  EXPECT_EQ(live_edges(T), "a-b3 a-v");
  EXPECT_EQ(permanent(T), (Names{"a", "b3", "b1", "b2"}));
}

TEST(PermanentClub, CallerSnapshotUndoesEverythingTheRuleDid) {
  const char* inputs[] = {"v a\na b\nb c\n", "v a\na b1\na b2\na b3\n", "v c\nv a\na b\nb d\n"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    TestGraph T(input);
    long long k = 3;
    State before = state(T, k);
    graph_snapshot s = create_snapshot(T.G);
    EXPECT_TRUE(pass(T, k));
    restore_snapshot(T.G, s);
    k = 3;
    expect_consistent(T);
    EXPECT_EQ(state(T, k), before);
    for (Vertex& x : T.store.vertices) {
      EXPECT_FALSE(x.permanent) << x.name;
      EXPECT_FALSE(x.cstr_in_sol) << x.name;
    }
  }
}

namespace {

// Every live vertex of the reduced graph that may still be deleted.
std::vector<int> deletable(TestGraph& T) {
  std::vector<int> out;
  for (Vertex* x : T.G.V)
    if (!x->permanent) out.push_back(std::stoi(x->name.substr(1)));
  std::sort(out.begin(), out.end());
  return out;
}

// The live graph of T on the same vertex numbers as g.
SmallGraph live_graph(TestGraph& T, int n) {
  SmallGraph r;
  r.n = n;
  for (Edge* e : T.G.E)
    r.edges.emplace_back(std::stoi(e->end[0]->name.substr(1)), std::stoi(e->end[1]->name.substr(1)));
  return r;
}

// Checks a reduction of g recorded in T: every deletion set S of deletable
// vertices that solves the reduced graph, together with T's deletion set,
// solves g; and when the reductions were made with a budget of at least
// opt, the cheapest such S completes an optimal solution.
void expect_sound(const SmallGraph& g, TestGraph& T, bool budget_covers_opt,
                  const std::string& label) {
  const int opt = min_deletion_size(g);
  std::vector<bool> base(g.n, false);
  for (Vertex* x : T.G.VDS.S) base[std::stoi(x->name.substr(1))] = true;
  const int spent = static_cast<int>(T.G.VDS.S.size());
  const SmallGraph r = live_graph(T, g.n);
  const std::vector<int> open = deletable(T);
  int best = g.n + 1;
  for (unsigned mask = 0; mask < (1u << open.size()); ++mask) {
    std::vector<bool> reduced_deleted(g.n, false);
    std::vector<bool> all = base;
    int size = 0;
    for (std::size_t i = 0; i < open.size(); ++i)
      if (mask >> i & 1) {
        reduced_deleted[open[i]] = all[open[i]] = true;
        ++size;
      }
    if (!is_two_club_cluster(r, reduced_deleted)) continue;
    ASSERT_TRUE(is_two_club_cluster(g, all)) << label << "\n" << g.edge_list();
    best = std::min(best, size);
  }
  if (budget_covers_opt) {
    EXPECT_EQ(spent + best, opt) << label << "\n" << g.edge_list();
  }
}

}  // namespace

TEST(PermanentClub, RandomGraphsKeepAnOptimalSolution) {
  Workspace ws;
  int acted = 0, deleted_some = 0, cut_off = 0;
  for (int kind = 0; kind < 5; ++kind)
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      const int n = 5 + static_cast<int>(seed % 5);
      SmallGraph g = random_small_graph(1000 * kind + seed, n, kind);
      const int opt = min_deletion_size(g);
      for (int extra : {-1, 0, 1, 3}) {
        if (opt + extra < 0) continue;
        const std::string label =
            "kind " + std::to_string(kind) + " seed " + std::to_string(seed) + " k = opt + " +
            std::to_string(extra);
        TestGraph T(g.edge_list());
        long long k = opt + extra;
        if (tc_permanent_club(T.G, ws, k)) ++acted;
        if (!T.G.VDS.S.empty()) ++deleted_some;
        for (Vertex& x : T.store.vertices)
          if (x.permanent && x.deg == 0 && !x.cstr_in_sol) ++cut_off;
        expect_scratch_clean(T);
        expect_consistent(T);
        EXPECT_EQ(k, opt + extra - static_cast<long long>(T.G.VDS.S.size()));
        expect_sound(g, T, extra >= 0, label);
      }
    }
  // The sample must reach every kind of action.
  EXPECT_GT(acted, 300);
  EXPECT_GT(deleted_some, 60);
  EXPECT_GT(cut_off, 300);
}

TEST(PermanentClub, RandomGraphsKeepAnOptimalSolutionWithForcedChoices) {
  Workspace ws;
  // The permanence set by the rule is what makes the simple choice rule
  // act: alternate the two as the pipeline does, while budget is left.
  int forced = 0;
  for (int kind = 0; kind < 5; ++kind)
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      const int n = 5 + static_cast<int>(seed % 5);
      SmallGraph g = random_small_graph(7000 + 1000 * kind + seed, n, kind);
      const int opt = min_deletion_size(g);
      const std::string label = "kind " + std::to_string(kind) + " seed " + std::to_string(seed);
      TestGraph T(g.edge_list());
      long long k = opt;
      for (int round = 0; round < 3 && k > 0; ++round) {
        tc_permanent_club(T.G, ws, k);
        if (k > 0 && tc_simple_choice(T.G, ws, k)) ++forced;
        expect_scratch_clean(T);
      }
      expect_consistent(T);
      NoPermanentVertexConstraint none;
      ASSERT_TRUE(none.check(T.G)) << label << "\n" << g.edge_list();
      expect_sound(g, T, true, label);
    }
  EXPECT_GT(forced, 15);
}
