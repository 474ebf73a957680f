// Weighted vertex connectivity: the vertex-split network, one local
// connectivity with its clean-up, the value on small graphs worked by hand,
// and a seeded cross-check against an exhaustive search for the lightest
// separating vertex set.
#include "flow/connectivity.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "search/workspace.hpp"
#include "support/test_graph.hpp"
#include "undo/edge_deletion.hpp"

namespace {

// The default settings, whose fake edge marks the arcs of no graph edge.
const CoreOptions options;

Edge* marker() { return fake_edge_marker(options); }

void set_weights(TestGraph& T, const std::map<std::string, long>& weights) {
  for (const auto& [name, w] : weights) T.v(name)->weight = w;
}

// ---------------------------------------------------------------------------
// Network shape.

//   a - b - c
TEST(ConstructFlowGraph, SplitsEveryVertexAndDoublesEveryEdge) {
  TestGraph T("a b\nb c\n");
  set_weights(T, {{"b", 4}});
  FlowPools pools;
  F_Graph FG(pools);
  SplitNodes nodes;
  construct_flow_graph(T.G, FG, nodes, options);

  ASSERT_EQ(FG.V.size(), 6u);
  ASSERT_EQ(FG.E.size(), 2u * (3 + 2 * 2));
  Vertex* a = T.v("a");
  Vertex* b = T.v("b");
  Vertex* c = T.v("c");
  for (Vertex* x : {a, b, c}) {
    ASSERT_NE(entry_node(nodes, x), nullptr) << x->name;
    ASSERT_NE(exit_node(nodes, x), nullptr) << x->name;
  }
  // Nodes in order: entry then exit of each vertex of G.V.
  EXPECT_EQ(FG.V, (std::vector<F_Vertex*>{entry_node(nodes, a), exit_node(nodes, a), entry_node(nodes, b),
                                          exit_node(nodes, b), entry_node(nodes, c), exit_node(nodes, c)}));

  // Vertex arcs first, in G.V order, each forward arc before its reverse.
  for (int i = 0; i < 3; ++i) {
    Vertex* x = T.G.V[i];
    F_Edge* e = FG.E[2 * i];
    EXPECT_EQ(e->a, entry_node(nodes, x));
    EXPECT_EQ(e->b, exit_node(nodes, x));
    EXPECT_EQ(e->cap, x->weight);
    EXPECT_EQ(e->dual, marker());
    EXPECT_EQ(FG.E[2 * i + 1], e->rev);
  }
  // Then for each edge exit(end[0]) -> entry(end[1]) and the other way round.
  for (int i = 0; i < 2; ++i) {
    Edge* g = T.G.E[i];
    F_Edge* there = FG.E[6 + 4 * i];
    F_Edge* back = FG.E[6 + 4 * i + 2];
    EXPECT_EQ(there->a, exit_node(nodes, g->end[0]));
    EXPECT_EQ(there->b, entry_node(nodes, g->end[1]));
    EXPECT_EQ(back->a, exit_node(nodes, g->end[1]));
    EXPECT_EQ(back->b, entry_node(nodes, g->end[0]));
    for (F_Edge* e : {there, back}) {
      EXPECT_EQ(e->cap, infty);
      EXPECT_EQ(e->dual, g);
      EXPECT_EQ(e->rev->cap, 0);
    }
  }
}

TEST(ResetFlowGraph, GivesBackCreationCapacities) {
  //   a - b - c, flow from a's exit to c's entry
  TestGraph T("a b\nb c\n");
  set_weights(T, {{"b", 3}});
  FlowPools pools;
  F_Graph FG(pools);
  SplitNodes nodes;
  construct_flow_graph(T.G, FG, nodes, options);
  std::vector<long> before;
  for (F_Edge* e : FG.E) before.push_back(e->cap);

  F_Vertex* s = exit_node(nodes, T.v("a"));
  F_Vertex* t = entry_node(nodes, T.v("c"));
  // No source or sink arcs here, so push by hand along a -> b -> c.
  bfs(FG, s, t);
  ASSERT_NE(t->parent, nullptr);
  for (F_Edge* e = t->parent; e != nullptr; e = e->a->parent) e->send_flow(3);
  reset_flow_graph(FG);
  for (std::size_t i = 0; i < FG.E.size(); ++i) EXPECT_EQ(FG.E[i]->cap, before[i]) << "arc " << i;
}

//   a - b - c
//   |       |
//   d ----- e      weights b 2, d 3
TEST(VertexConnectivityHelper, SeparatesOnePairAndRestoresTheNetwork) {
  TestGraph T("a b\nb c\na d\nd e\ne c\n");
  set_weights(T, {{"b", 2}, {"d", 3}});
  FlowPools pools;
  F_Graph FG(pools);
  SplitNodes nodes;
  construct_flow_graph(T.G, FG, nodes, options);
  F_Vertex* s = create_vertex(FG);
  F_Vertex* t = create_vertex(FG);

  std::vector<std::size_t> sizes;
  for (F_Vertex* node : FG.V) sizes.push_back(node->edges.size());
  std::vector<long> caps;
  for (F_Edge* e : FG.E) caps.push_back(e->cap);
  std::size_t arcs = FG.E.size();

  // a to c: the paths a-b-c and a-d-e-c carry 2 (b) and 1 (e): cut {b, e}.
  EXPECT_EQ(vertex_connectivity_helper(FG, nodes, s, t, T.v("c"), T.v("a"), options), 3);
  for (std::size_t i = 0; i < FG.V.size(); ++i) EXPECT_EQ(FG.V[i]->edges.size(), sizes[i]) << "node " << i;
  for (std::size_t i = 0; i < arcs; ++i) EXPECT_EQ(FG.E[i]->cap, caps[i]) << "arc " << i;
  ASSERT_EQ(FG.E.size(), arcs + 4);
  for (std::size_t i : {arcs, arcs + 2}) {
    EXPECT_EQ(FG.E[i]->a, nullptr);
    EXPECT_EQ(FG.E[i]->b, nullptr);
  }

  // The same network serves the next pairs. b to e: b-a-d-e and b-c-e carry
  // 1 each (a, c).
  EXPECT_EQ(vertex_connectivity_helper(FG, nodes, s, t, T.v("e"), T.v("b"), options), 2);
  // d to c: d-a-b-c and d-e-c carry 1 each (a, e), in either direction.
  EXPECT_EQ(vertex_connectivity_helper(FG, nodes, s, t, T.v("c"), T.v("d"), options), 2);
  EXPECT_EQ(vertex_connectivity_helper(FG, nodes, s, t, T.v("d"), T.v("c"), options), 2);
  EXPECT_EQ(FG.E.size(), arcs + 16);
  EXPECT_TRUE(s->edges.empty());
  EXPECT_TRUE(t->edges.empty());
  for (std::size_t i = 0; i < arcs; ++i) EXPECT_EQ(FG.E[i]->cap, caps[i]) << "arc " << i;
}

TEST(VertexConnectivityHelperDeath, SourceWithArcsStopsTheProgram) {
  EXPECT_DEATH(
      {
        TestGraph T("a b\nb c\n");
        FlowPools pools;
        F_Graph FG(pools);
        SplitNodes nodes;
        construct_flow_graph(T.G, FG, nodes, options);
        F_Vertex* s = create_vertex(FG);
        F_Vertex* t = create_vertex(FG);
        create_edge(FG, s, entry_node(nodes, T.v("b")), 1, marker());
        vertex_connectivity_helper(FG, nodes, s, t, T.v("c"), T.v("a"), options);
      },
      "s->edges.size\\(\\) == 0");
}

// ---------------------------------------------------------------------------
// Whole graphs.

struct ConnCase {
  const char* name;
  const char* edges;
  std::map<std::string, long> weights;
  long expected;
};

void PrintTo(const ConnCase& c, std::ostream* os) { *os << c.name; }

//   k4:        every pair adjacent, 4 - 1 = 3
//   path:      a - b - c, b cuts
//   heavy_mid: a - b - c with b of weight 4: no cheaper cut than b
//   c4:        a - b - c - d - a, two opposite vertices
//   c4_heavy:  the same with weight 5 on a: {b, d} still costs 2
//   star:      the centre cuts
//   k2_heavy:  two adjacent vertices, weights 3 and 1: 4 - 1 = 3
//   bowtie:    two triangles sharing c: c alone cuts
//   k33:       complete bipartite 3 + 3: one side costs 3
const ConnCase kConnCases[] = {
    {"empty", "", {}, 0},
    {"single_edge", "a b\n", {}, 1},
    {"k2_heavy", "a b\n", {{"a", 3}}, 3},
    {"k4", "a b\na c\na d\nb c\nb d\nc d\n", {}, 3},
    {"k4_weighted", "a b\na c\na d\nb c\nb d\nc d\n", {{"a", 2}, {"b", 5}}, 8},
    {"path", "a b\nb c\n", {}, 1},
    {"heavy_mid", "a b\nb c\n", {{"b", 4}}, 4},
    {"two_edges", "a b\nc d\n", {}, 0},
    {"c4", "a b\nb c\nc d\nd a\n", {}, 2},
    {"c4_heavy", "a b\nb c\nc d\nd a\n", {{"a", 5}}, 2},
    {"c4_two_heavy", "a b\nb c\nc d\nd a\n", {{"a", 5}, {"b", 4}}, 5},
    {"star", "c a\nc b\nc d\nc e\n", {}, 1},
    {"bowtie", "a b\nb c\nc a\nc d\nd e\ne c\n", {{"c", 2}}, 2},
    {"k33", "a x\na y\na z\nb x\nb y\nb z\nc x\nc y\nc z\n", {}, 3},
};

class Connectivity : public ::testing::TestWithParam<ConnCase> {};

TEST_P(Connectivity, MatchesTheHandValue) {
  Workspace ws;
  const ConnCase& c = GetParam();
  TestGraph T(c.edges);
  set_weights(T, c.weights);
  EXPECT_EQ(vertex_connectivity(T.G, ws), c.expected);
  expect_scratch_clean(T);
}

INSTANTIATE_TEST_SUITE_P(Graphs, Connectivity, ::testing::ValuesIn(kConnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VertexConnectivity, SeesOnlyTheLiveGraph) {
  Workspace ws;
  //   a - b - c - a, plus c - d; deleting c - d leaves a triangle (2) and d
  //   out of G.V.
  TestGraph T("a b\nb c\nc a\nc d\n");
  EXPECT_EQ(vertex_connectivity(T.G, ws), 1);
  delete_edge(T.G, T.G.E[3]);
  EXPECT_EQ(vertex_connectivity(T.G, ws), 2);
  expect_scratch_clean(T);
}

TEST(VertexConnectivity, ReturnsItsNodesAndArcsToThePools) {
  Workspace ws;
  TestGraph T("a b\nb c\nc d\nd a\na c\n");
  vertex_connectivity(T.G, ws);  // fills the pools to the size of this network
  std::size_t nodes = ws.flow_pools.vertex_stack.size();
  std::size_t arcs = ws.flow_pools.edge_stack.size();
  EXPECT_EQ(vertex_connectivity(T.G, ws), 2);
  EXPECT_EQ(ws.flow_pools.vertex_stack.size(), nodes);
  EXPECT_EQ(ws.flow_pools.edge_stack.size(), arcs);
  expect_scratch_clean(T);
}

// Every pair examined leaves its two temporary arcs (and their reverses)
// in the network until the end, so with the pools drained beforehand the
// arcs handed back count the pairs: 2 (|V| + 2 |E|) + 4 per pair.
struct PairCountCase {
  const char* name;
  const char* edges;
  std::size_t pairs;
};

void PrintTo(const PairCountCase& c, std::ostream* os) { *os << c.name; }

//   first_min_degree:   x1 in a triangle x1 p q, x2 at the far end with
//                       two non-adjacent neighbours r s; both have degree 2
//                       and x1 comes first in G.V:
//
//                 x1 - p - m - r - x2
//                  \ /     \     /
//                   q        s --'
//
//                       x = x1: 4 non-neighbours (m r s x2), no
//                       non-adjacent neighbour pair.
//   disjoint_edges:     the first non-neighbour gives 0 and ends the search.
//   k4:                 no pair at all.
//   c4:                 one non-neighbour of a (c), one pair of neighbours
//                       (b, d).
const PairCountCase kPairCountCases[] = {
    {"first_min_degree", "x1 p\nx1 q\np q\np m\nm r\nm s\nx2 r\nx2 s\n", 4},
    {"disjoint_edges", "a b\nc d\n", 1},
    {"k4", "a b\na c\na d\nb c\nb d\nc d\n", 0},
    {"c4", "a b\nb c\nc d\nd a\n", 2},
};

class ConnectivityPairs : public ::testing::TestWithParam<PairCountCase> {};

TEST_P(ConnectivityPairs, ExaminesThePairsAroundTheFirstVertexOfSmallestDegree) {
  Workspace ws;
  const PairCountCase& c = GetParam();
  TestGraph T(c.edges);
  std::size_t n = T.G.V.size();
  std::size_t m = T.G.E.size();
  vertex_connectivity(T.G, ws);
  std::size_t nodes = ws.flow_pools.vertex_stack.size();
  std::size_t arcs = ws.flow_pools.edge_stack.size();
  EXPECT_EQ(nodes, 2 * n + 2);
  EXPECT_EQ(arcs, 2 * (n + 2 * m) + 4 * c.pairs);
  expect_scratch_clean(T);
}

INSTANTIATE_TEST_SUITE_P(Graphs, ConnectivityPairs, ::testing::ValuesIn(kPairCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Seeded cross-check.

// Lightest vertex set whose removal leaves at least two vertices in more
// than one component, by trying every set; for a complete graph, all
// weights but the smallest.
long brute_connectivity(int n, const std::vector<std::vector<bool>>& adj, const std::vector<long>& w) {
  long best = -1;
  for (unsigned mask = 0; mask < (1u << n); ++mask) {
    std::vector<int> rest;
    long cost = 0;
    for (int i = 0; i < n; ++i) {
      if (mask >> i & 1)
        cost += w[i];
      else
        rest.push_back(i);
    }
    if (rest.size() < 2 || (best >= 0 && cost >= best)) continue;
    std::vector<bool> seen(n, false);
    std::vector<int> stack{rest[0]};
    seen[rest[0]] = true;
    std::size_t reached = 1;
    while (!stack.empty()) {
      int x = stack.back();
      stack.pop_back();
      for (int y : rest)
        if (!seen[y] && adj[x][y]) {
          seen[y] = true;
          ++reached;
          stack.push_back(y);
        }
    }
    if (reached < rest.size()) best = cost;
  }
  if (best >= 0) return best;
  long total = 0;
  long lightest = w[0];
  for (int i = 0; i < n; ++i) {
    total += w[i];
    lightest = std::min(lightest, w[i]);
  }
  return total - lightest;
}

TEST(VertexConnectivityCrossCheck, AgreesWithExhaustiveSearch) {
  Workspace ws;
  std::mt19937 rng(6022026);
  for (int round = 0; round < 300; ++round) {
    int n = 2 + static_cast<int>(rng() % 8);
    int percent = 20 + static_cast<int>(rng() % 75);
    bool weighted = rng() % 2 == 0;
    std::vector<std::pair<int, int>> pairs;
    std::vector<bool> used(n, false);
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        if (static_cast<int>(rng() % 100) < percent) {
          // Shuffle the order of the ends so G.E order and end[0] vary.
          if (rng() % 2)
            pairs.emplace_back(i, j);
          else
            pairs.emplace_back(j, i);
          used[i] = used[j] = true;
        }
    std::shuffle(pairs.begin(), pairs.end(), rng);
    std::ostringstream text;
    for (auto [i, j] : pairs) text << "v" << i << " v" << j << "\n";
    std::vector<long> draw(n);
    for (int i = 0; i < n; ++i) draw[i] = weighted ? 1 + static_cast<long>(rng() % 4) : 1;

    // The live graph has only the vertices with an edge.
    std::vector<int> index(n, -1);
    int live = 0;
    for (int i = 0; i < n; ++i)
      if (used[i]) index[i] = live++;
    std::vector<std::vector<bool>> adj(live, std::vector<bool>(live, false));
    for (auto [i, j] : pairs) adj[index[i]][index[j]] = adj[index[j]][index[i]] = true;
    std::vector<long> w(live);
    for (int i = 0; i < n; ++i)
      if (used[i]) w[index[i]] = draw[i];

    TestGraph T(text.str());
    for (int i = 0; i < n; ++i)
      if (used[i]) T.v("v" + std::to_string(i))->weight = draw[i];
    long expected = live == 0 ? 0 : brute_connectivity(live, adj, w);
    ASSERT_EQ(vertex_connectivity(T.G, ws), expected) << "round " << round << "\n" << text.str();
    expect_scratch_clean(T);
  }
}

}  // namespace
