// The graph records: the live vertex list kept by vert_change_deg, edge
// construction, flip, adjacency queries and the printed edge list.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "graph/graph.hpp"
#include "support/test_graph.hpp"
#include "undo/edge_deletion.hpp"

namespace {

std::vector<std::string> names(const std::vector<Vertex*>& list) { return TestGraph::names(list); }

std::vector<std::string> neighbours(const Vertex* v) {
  std::vector<std::string> out;
  for (auto& entry : v->edges) out.push_back(entry.first->name);
  return out;
}

// Expects every vertex of G.V to sit at its iterV.
void expect_indices(Graph& G) {
  for (std::size_t i = 0; i < G.V.size(); ++i) EXPECT_EQ(G.V[i]->iterV, i) << G.V[i]->name;
}

// ---------------------------------------------------------------------------
// vert_change_deg

// Four vertices p q r s brought into G.V in that order with degree 1.
struct FourVertices : ::testing::Test {
  FourVertices() {
    for (const char* name : {"p", "q", "r", "s"}) {
      Vertex* v = &store.emplace_back(store.size(), name);
      vert_change_deg(G, v, 1);
    }
  }
  Vertex* at(std::size_t i) { return &store[i]; }

  std::deque<Vertex> store;
  Graph G;
};

TEST_F(FourVertices, EnterInOrderOfFirstRise) {
  EXPECT_EQ(names(G.V), (std::vector<std::string>{"p", "q", "r", "s"}));
  expect_indices(G);
}

struct DropCase {
  const char* name;
  std::size_t dropped;
  std::vector<std::string> after;
};

class VertChangeDegDrop : public FourVertices, public ::testing::WithParamInterface<DropCase> {};

TEST_P(VertChangeDegDrop, LastVertexTakesTheFreedSlot) {
  const DropCase& c = GetParam();
  Vertex* v = at(c.dropped);
  vert_change_deg(G, v, 0);
  EXPECT_EQ(v->deg, 0u);
  EXPECT_EQ(v->iterV, NOT_LISTED);
  EXPECT_EQ(names(G.V), c.after);
  expect_indices(G);
}

INSTANTIATE_TEST_SUITE_P(Cases, VertChangeDegDrop,
                         ::testing::Values(DropCase{"first", 0, {"s", "q", "r"}},
                                           DropCase{"middle", 1, {"p", "s", "r"}},
                                           DropCase{"last", 3, {"p", "q", "r"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FourVertices, RiseFromZeroAppendsWhereverTheVertexStoodBefore) {
  vert_change_deg(G, at(0), 0);  // s q r
  vert_change_deg(G, at(2), 0);  // s q
  vert_change_deg(G, at(0), 3);  // s q p
  EXPECT_EQ(names(G.V), (std::vector<std::string>{"s", "q", "p"}));
  EXPECT_EQ(at(0)->deg, 3u);
  vert_change_deg(G, at(2), 1);
  EXPECT_EQ(names(G.V), (std::vector<std::string>{"s", "q", "p", "r"}));
  expect_indices(G);
}

TEST_F(FourVertices, UnchangedOrPositiveToPositiveKeepsTheList) {
  vert_change_deg(G, at(1), 1);  // same value: nothing, not appended twice
  vert_change_deg(G, at(2), 7);  // stays listed where it is
  vert_change_deg(G, at(3), 0);
  vert_change_deg(G, at(3), 0);  // already out: stays out
  EXPECT_EQ(names(G.V), (std::vector<std::string>{"p", "q", "r"}));
  EXPECT_EQ(at(1)->deg, 1u);
  EXPECT_EQ(at(2)->deg, 7u);
  EXPECT_EQ(at(3)->iterV, NOT_LISTED);
  expect_indices(G);
}

using VertChangeDegDeathTest = FourVertices;

TEST_F(VertChangeDegDeathTest, StaleIndexIsCaught) {
  EXPECT_DEATH(
      {
        at(1)->iterV = 2;
        vert_change_deg(G, at(1), 0);
      },
      "G\\.V\\[idx\\] == v");
}

// ---------------------------------------------------------------------------
// Edge construction and flip

TEST(EdgeConstruction, LinksBothEndsTheEdgeListAndTheDegrees) {
  std::deque<Vertex> vs;
  Vertex* a = &vs.emplace_back(0, "a");
  Vertex* b = &vs.emplace_back(1, "b");
  Vertex* c = &vs.emplace_back(2, "c");
  Graph G;
  std::deque<Edge> es;

  Edge* ab = &es.emplace_back(G, 0, a, b);
  EXPECT_EQ(ab->id, 0u);
  EXPECT_FALSE(ab->covered);
  EXPECT_EQ(ab->end[0], a);
  EXPECT_EQ(ab->end[1], b);
  EXPECT_EQ(ab->pos[0], 0u);
  EXPECT_EQ(ab->pos[1], 0u);
  EXPECT_EQ(ab->iterE, 0u);
  EXPECT_EQ(names(G.V), (std::vector<std::string>{"a", "b"}));

  // The caller picks the id; the new end c enters G.V after a was there.
  Edge* ca = &es.emplace_back(G, 7, c, a);
  EXPECT_EQ(ca->id, 7u);
  EXPECT_EQ(ca->pos[0], 0u);  // in c's list
  EXPECT_EQ(ca->pos[1], 1u);  // in a's list, after a-b
  EXPECT_EQ(ca->iterE, 1u);
  EXPECT_EQ(a->deg, 2u);
  EXPECT_EQ(c->deg, 1u);
  EXPECT_EQ(names(G.V), (std::vector<std::string>{"a", "b", "c"}));

  Edge* bc = &es.emplace_back(G, 8, b, c);
  EXPECT_EQ(bc->pos[0], 1u);
  EXPECT_EQ(bc->pos[1], 1u);
  EXPECT_EQ(neighbours(a), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(neighbours(b), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(neighbours(c), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(a->edges[1].second, ca);
  EXPECT_EQ(G.E, (std::vector<Edge*>{ab, ca, bc}));
  EXPECT_EQ(names(G.V), (std::vector<std::string>{"a", "b", "c"}));
  expect_indices(G);
}

TEST(EdgeConstruction, BothNewEndsEnterFirstNameFirst) {
  std::deque<Vertex> vs;
  Vertex* y = &vs.emplace_back(0, "y");
  Vertex* x = &vs.emplace_back(1, "x");
  Graph G;
  Edge e(G, 0, y, x);
  EXPECT_EQ(names(G.V), (std::vector<std::string>{"y", "x"}));
  expect_indices(G);
}

TEST(EdgeFlip, SwapsEndsWithPositionsAndTwiceRestores) {
  TestGraph T("a b\nc a\n");
  Vertex* a = T.v("a");
  Vertex* c = T.v("c");
  Edge* e = T.G.E[1];  // c-a: pos[0] = 0 in c's list, pos[1] = 1 in a's list
  e->flip();
  EXPECT_EQ(e->end[0], a);
  EXPECT_EQ(e->end[1], c);
  EXPECT_EQ(e->pos[0], 1u);
  EXPECT_EQ(e->pos[1], 0u);
  EXPECT_EQ(a->edges[e->pos[0]].first, c);
  EXPECT_EQ(c->edges[e->pos[1]].first, a);
  expect_consistent(T);
  e->flip();
  EXPECT_EQ(e->end[0], c);
  EXPECT_EQ(e->end[1], a);
  EXPECT_EQ(e->pos[0], 0u);
  EXPECT_EQ(e->pos[1], 1u);
  expect_consistent(T);
}

// ---------------------------------------------------------------------------
// Adjacency queries

TEST(ContainsEdge, LiveEdgesOnlyInBothDirections) {
  TestGraph T("a b\nb c\nc d\n");
  Graph& G = T.G;
  Vertex* a = T.v("a");
  Vertex* b = T.v("b");
  Vertex* c = T.v("c");
  Vertex* d = T.v("d");
  EXPECT_TRUE(a->contains_edge(b));
  EXPECT_TRUE(b->contains_edge(a));
  EXPECT_FALSE(a->contains_edge(c));
  EXPECT_FALSE(a->contains_edge(a));
  EXPECT_TRUE(G.contains_edge(a, b));
  EXPECT_TRUE(G.contains_edge(b, a));
  EXPECT_FALSE(G.contains_edge(a, d));
  EXPECT_FALSE(G.contains_edge(d, a));

  delete_edge(G, G.E[0]);  // a-b
  EXPECT_FALSE(a->contains_edge(b));
  EXPECT_FALSE(b->contains_edge(a));
  EXPECT_FALSE(G.contains_edge(a, b));
  EXPECT_FALSE(G.contains_edge(b, a));
  EXPECT_TRUE(G.contains_edge(c, b));
}

// Which list Graph::contains_edge scans shows only when the two lists
// disagree; the rows build such lists by hand, with the degrees set to the
// list lengths and filler entries to a third vertex.
struct ScanCase {
  const char* name;
  std::uint64_t a_deg;
  std::uint64_t b_deg;
  bool a_lists_b;
  bool b_lists_a;
  bool expected;  // contains_edge(a, b)
};

class ContainsEdgeScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ContainsEdgeScan, ScansTheEndOfSmallerDegreeAOnTies) {
  const ScanCase& c = GetParam();
  Vertex a(0, "a"), b(1, "b"), filler(2, "x");
  auto fill = [&](Vertex& v, std::uint64_t deg, Vertex* other, bool lists) {
    for (std::uint64_t i = 0; i + 1 < deg; ++i) v.edges.emplace_back(&filler, nullptr);
    v.edges.emplace_back(lists ? other : &filler, nullptr);
    v.deg = deg;
  };
  fill(a, c.a_deg, &b, c.a_lists_b);
  fill(b, c.b_deg, &a, c.b_lists_a);
  Graph G;
  EXPECT_EQ(G.contains_edge(&a, &b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContainsEdgeScan,
    ::testing::Values(ScanCase{"tie_scans_a_found", 2, 2, true, false, true},
                      ScanCase{"tie_scans_a_missing", 2, 2, false, true, false},
                      ScanCase{"b_smaller_scans_b_found", 3, 1, false, true, true},
                      ScanCase{"b_smaller_scans_b_missing", 3, 1, true, false, false},
                      ScanCase{"a_smaller_scans_a_found", 1, 3, true, false, true},
                      ScanCase{"a_smaller_scans_a_missing", 1, 3, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Graph::print

std::string printed(Graph& G) {
  ::testing::internal::CaptureStdout();
  G.print();
  return ::testing::internal::GetCapturedStdout();
}

TEST(GraphPrint, EmptyGraphPrintsOnlyTheFrame) {
  Graph G;
  EXPECT_EQ(printed(G), "# Printing Graph\n# Printing done\n");

  TestGraph T("a b\n");
  delete_edge(T.G, T.G.E[0]);
  EXPECT_EQ(printed(T.G), "# Printing Graph\n# Printing done\n");
}

TEST(GraphPrint, EachLiveEdgeOnceFromItsEndOfSmallerId) {
  // Ids c0 a1 b2; G.V = c a b.
  //   c: a b    a: c b    b: a c
  TestGraph T("c a\na b\nb c\n");
  EXPECT_EQ(printed(T.G), "# Printing Graph\n# c a\n# c b\n# a b\n# Printing done\n");

  // Deleting c-a moves c-b to the front of c's list and a-b to the front of
  // a's list; the rest keeps its order.
  delete_edge(T.G, T.G.E[0]);
  EXPECT_EQ(printed(T.G), "# Printing Graph\n# c b\n# a b\n# Printing done\n");
}

TEST(GraphPrint, WalksGraphVertexOrderNotIds) {
  // Ids a0 b1 c2 d3 e4 f5. Deleting a-b drops a (f takes slot 0) and then b
  // (e takes slot 1), so G.V = f e c d and e-f is printed before c-d.
  TestGraph T("a b\nc d\ne f\n");
  delete_edge(T.G, T.G.E[0]);
  EXPECT_EQ(names(T.G.V), (std::vector<std::string>{"f", "e", "c", "d"}));
  EXPECT_EQ(printed(T.G), "# Printing Graph\n# e f\n# c d\n# Printing done\n");
}

}  // namespace
