// The pooled flow network: maximum flows on small hand-made networks, the
// order in which released nodes and arcs come back, the checks at both ends
// of a flow, and a seeded cross-check against a plain Edmonds-Karp on a
// capacity matrix.
#include "flow/flow.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <queue>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "support/reference_flow.hpp"

namespace {

// A network of `nodes` nodes built in index order and its arcs in list order.
struct Net {
  Net(int nodes, const std::vector<Arc>& arcs) {
    for (int i = 0; i < nodes; ++i) node.push_back(create_vertex(F));
    for (const Arc& a : arcs) arc.push_back(create_edge(F, node[a.from], node[a.to], a.cap, nullptr));
    built = arcs;
  }

  FlowPools pools;  // before F, which hands its records back on destruction
  F_Graph F{pools};
  std::vector<F_Vertex*> node;  // nodes by index
  std::vector<F_Edge*> arc;     // forward arcs, in creation order
  std::vector<Arc> built;       // the arcs as requested, in creation order
};

// Expects every arc pair to be well formed and to keep its creation total,
// and the flow (the reverse capacities) to be conserved at every node other
// than s and t.
void expect_valid_flow(Net& net, int s, int t) {
  std::vector<long> balance(net.node.size(), 0);
  for (std::size_t i = 0; i < net.arc.size(); ++i) {
    F_Edge* e = net.arc[i];
    ASSERT_EQ(e->rev->rev, e);
    EXPECT_EQ(e->a, net.node[net.built[i].from]);
    EXPECT_EQ(e->b, net.node[net.built[i].to]);
    EXPECT_EQ(e->rev->a, e->b);
    EXPECT_EQ(e->rev->b, e->a);
    EXPECT_EQ(e->rev->dual, nullptr);
    EXPECT_GE(e->cap, 0);
    EXPECT_GE(e->rev->cap, 0);
    EXPECT_EQ(e->cap + e->rev->cap, net.built[i].cap) << "arc " << i;
    balance[net.built[i].from] -= e->rev->cap;
    balance[net.built[i].to] += e->rev->cap;
  }
  for (std::size_t v = 0; v < net.node.size(); ++v) {
    if (static_cast<int>(v) == s || static_cast<int>(v) == t) continue;
    EXPECT_EQ(balance[v], 0) << "node " << v;
  }
}

// ---------------------------------------------------------------------------
// Small networks. Node 0 is the source, node 1 the sink.

// Nodes 0 s, 1 t, 2 a, 3 b, 4 c, 5 d. Arc 2 is a->b, the arc the second
// augmenting path has to push back along.
const std::vector<Arc> kCancelArcs = {{0, 2, 1}, {0, 4, 1}, {2, 3, 1}, {2, 5, 1},
                                      {4, 3, 1}, {3, 1, 1}, {5, 1, 1}};

struct FlowCase {
  const char* name;
  int nodes;
  std::vector<Arc> arcs;
  long expected;
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

//   unreachable:  s -3-> x     y -2-> t
//   single:       s -5-> t
//   two_paths:    s -3-> x -2-> t,  s -4-> y -4-> t
//   fan_in:       s -4-> x,  x -2-> t,  x -3-> t
//   cancel:       s->a->b->t is the first shortest path found; the second
//                 path s->c->b->a->d->t must push back along a->b
const FlowCase kFlowCases[] = {
    {"unreachable", 4, {{0, 2, 3}, {3, 1, 2}}, 0},
    {"single", 2, {{0, 1, 5}}, 5},
    {"two_paths", 4, {{0, 2, 3}, {2, 1, 2}, {0, 3, 4}, {3, 1, 4}}, 6},
    {"fan_in", 3, {{0, 2, 4}, {2, 1, 2}, {2, 1, 3}}, 4},
    {"cancel", 6, kCancelArcs, 2},
    {"zero_arcs", 3, {{0, 2, 0}, {2, 1, 7}, {0, 1, 0}}, 0},
    {"parallel", 3, {{0, 2, 2}, {0, 2, 3}, {2, 1, 10}}, 5},
};

class SmallFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(SmallFlow, MaximumFlowIsPushedAndKept) {
  const FlowCase& c = GetParam();
  Net net(c.nodes, c.arcs);
  EXPECT_EQ(compute_max_flow(net.F, net.node[0], net.node[1]), c.expected);
  expect_valid_flow(net, 0, 1);
  long into_t = 0;
  for (std::size_t i = 0; i < net.arc.size(); ++i)
    if (c.arcs[i].to == 1) into_t += net.arc[i]->rev->cap;
  EXPECT_EQ(into_t, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Networks, SmallFlow, ::testing::ValuesIn(kFlowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MaxFlow, UnreachableSinkLeavesEveryCapacity) {
  Net net(4, {{0, 2, 3}, {2, 3, 1}, {3, 2, 6}});
  EXPECT_EQ(compute_max_flow(net.F, net.node[0], net.node[1]), 0);
  EXPECT_EQ(net.arc[0]->cap, 3);
  EXPECT_EQ(net.arc[1]->cap, 1);
  EXPECT_EQ(net.arc[2]->cap, 6);
  for (F_Edge* e : net.arc) EXPECT_EQ(e->rev->cap, 0);
  EXPECT_EQ(net.node[1]->parent, nullptr);
}

TEST(MaxFlow, SingleArcMovesItsCapacityToTheReverse) {
  Net net(2, {{0, 1, 5}});
  EXPECT_EQ(compute_max_flow(net.F, net.node[0], net.node[1]), 5);
  EXPECT_EQ(net.arc[0]->cap, 0);
  EXPECT_EQ(net.arc[0]->rev->cap, 5);
}

TEST(MaxFlow, SecondPathCancelsFlowOnTheSharedArc) {
  Net net(6, kCancelArcs);
  ASSERT_EQ(compute_max_flow(net.F, net.node[0], net.node[1]), 2);
  EXPECT_EQ(net.arc[2]->cap, 1);
  EXPECT_EQ(net.arc[2]->rev->cap, 0);
}

TEST(Bfs, FindsTheFirstShortestPathInListOrder) {
  // 0 s, 1 t, 2 a, 3 b, 4 c, 5 d, 6 behind d, 7 unreachable. d is queued
  // when t is reached, so the search never goes on to 6.
  std::vector<Arc> arcs = kCancelArcs;
  arcs.push_back({5, 6, 1});
  Net net(8, arcs);
  bfs(net.F, net.node[0], net.node[1]);
  // s->a->b->t: a is tried before c at s, b before d at a.
  EXPECT_EQ(net.node[1]->parent, net.arc[5]);
  EXPECT_EQ(net.node[3]->parent, net.arc[2]);
  EXPECT_EQ(net.node[2]->parent, net.arc[0]);
  EXPECT_EQ(net.node[0]->parent, nullptr);
  EXPECT_TRUE(net.node[5]->visited);
  EXPECT_FALSE(net.node[6]->visited);
  EXPECT_EQ(net.node[6]->parent, nullptr);
  EXPECT_FALSE(net.node[7]->visited);
  EXPECT_EQ(net.node[7]->parent, nullptr);

  // A second search starts afresh: saturate the first path and search again.
  for (int i : {0, 2, 5}) net.arc[i]->send_flow(1);
  bfs(net.F, net.node[0], net.node[1]);
  EXPECT_EQ(net.node[1]->parent, net.arc[6]);           // d->t
  EXPECT_EQ(net.node[5]->parent, net.arc[3]);           // a->d
  EXPECT_EQ(net.node[2]->parent, net.arc[2]->rev);      // b->a, the reverse arc
  EXPECT_EQ(net.node[3]->parent, net.arc[4]);           // c->b
  EXPECT_EQ(net.node[4]->parent, net.arc[1]);           // s->c
}

TEST(Dfs, PushesOneAugmentingPathOfAtMostF) {
  // s -> x (dead end, tried first), s -> y -> t
  Net net(4, {{0, 2, 4}, {0, 3, 5}, {3, 1, 2}});
  EXPECT_EQ(dfs(net.node[0], net.node[1], 10), 2);
  EXPECT_EQ(net.arc[1]->cap, 3);
  EXPECT_EQ(net.arc[2]->cap, 0);
  EXPECT_EQ(net.arc[0]->cap, 4);
  EXPECT_TRUE(net.node[2]->visited);

  Net capped(2, {{0, 1, 5}});
  EXPECT_EQ(dfs(capped.node[0], capped.node[1], 3), 3);
  EXPECT_EQ(capped.arc[0]->cap, 2);
  EXPECT_EQ(capped.arc[0]->rev->cap, 3);
}

// ---------------------------------------------------------------------------
// Pools.

TEST(FlowPools, CreateEdgeSetsEveryField) {
  FlowPools pools;
  F_Graph F(pools);
  F_Vertex* a = create_vertex(F);
  F_Vertex* b = create_vertex(F);
  Edge* marker = reinterpret_cast<Edge*>(static_cast<std::intptr_t>(42));
  F_Edge* e = create_edge(F, a, b, 7, marker);
  EXPECT_EQ(e->a, a);
  EXPECT_EQ(e->b, b);
  EXPECT_EQ(e->dual, marker);
  EXPECT_EQ(e->cap, 7);
  EXPECT_EQ(e->rev->a, b);
  EXPECT_EQ(e->rev->b, a);
  EXPECT_EQ(e->rev->rev, e);
  EXPECT_EQ(e->rev->dual, nullptr);
  EXPECT_EQ(e->rev->cap, 0);
  ASSERT_EQ(a->edges.size(), 1u);
  ASSERT_EQ(b->edges.size(), 1u);
  EXPECT_EQ(a->edges[0].first, b);
  EXPECT_EQ(a->edges[0].second, e);
  EXPECT_EQ(b->edges[0].first, a);
  EXPECT_EQ(b->edges[0].second, e->rev);
  EXPECT_EQ(F.V, (std::vector<F_Vertex*>{a, b}));
  EXPECT_EQ(F.E, (std::vector<F_Edge*>{e, e->rev}));
}

TEST(FlowPools, ClearHandsBackTheLastReleasedFirst) {
  FlowPools pools;
  F_Graph F(pools);
  std::vector<F_Vertex*> n;
  for (int i = 0; i < 3; ++i) n.push_back(create_vertex(F));
  F_Edge* e1 = create_edge(F, n[0], n[1], 4, nullptr);
  F_Edge* e2 = create_edge(F, n[1], n[2], 6, nullptr);
  F_Edge* r1 = e1->rev;
  F_Edge* r2 = e2->rev;
  compute_max_flow(F, n[0], n[2]);
  for (F_Vertex* x : n) x->visited = true;  // stale search state

  std::size_t nodes_before = pools.vertex_stack.size();
  std::size_t arcs_before = pools.edge_stack.size();
  F.clear();
  EXPECT_TRUE(F.V.empty());
  EXPECT_TRUE(F.E.empty());
  ASSERT_EQ(pools.vertex_stack.size(), nodes_before + 3);
  ASSERT_EQ(pools.edge_stack.size(), arcs_before + 4);
  for (F_Vertex* x : n) EXPECT_TRUE(x->edges.empty());
  EXPECT_GE(n[1]->edges.capacity(), 2u) << "a released node keeps its list storage";

  F_Graph G(pools);
  F_Vertex* first = create_vertex(G);
  EXPECT_EQ(first, n[2]);
  EXPECT_TRUE(first->edges.empty());
  EXPECT_FALSE(first->visited);
  EXPECT_EQ(first->parent, nullptr);
  F_Vertex* second = create_vertex(G);
  EXPECT_EQ(second, n[1]);
  EXPECT_FALSE(second->visited);
  EXPECT_EQ(second->parent, nullptr);

  // Arcs were released in G.E order (e1, r1, e2, r2): the forward arc of the
  // next pair is r2, its reverse e2; the pair after that gets r1 and e1.
  F_Edge* f1 = create_edge(G, first, second, 9, nullptr);
  EXPECT_EQ(f1, r2);
  EXPECT_EQ(f1->rev, e2);
  EXPECT_EQ(f1->a, first);
  EXPECT_EQ(f1->b, second);
  EXPECT_EQ(f1->cap, 9);
  EXPECT_EQ(f1->rev->cap, 0);
  EXPECT_EQ(f1->rev->rev, f1);
  EXPECT_EQ(f1->dual, nullptr);
  F_Edge* f2 = create_edge(G, second, first, 1, nullptr);
  EXPECT_EQ(f2, r1);
  EXPECT_EQ(f2->rev, e1);
  EXPECT_EQ(f2->cap, 1);
  EXPECT_EQ(f2->rev->cap, 0);
  EXPECT_EQ(pools.vertex_stack.size(), nodes_before + 1);
  EXPECT_EQ(pools.edge_stack.size(), arcs_before);
}

TEST(FlowPools, DestructorReleasesEverything) {
  FlowPools pools;
  F_Vertex* last = nullptr;
  F_Edge* last_arc = nullptr;
  std::size_t nodes_before = 0;
  std::size_t arcs_before = 0;
  {
    F_Graph F(pools);
    F_Vertex* a = create_vertex(F);
    last = create_vertex(F);
    last_arc = create_edge(F, a, last, 3, nullptr)->rev;
    nodes_before = pools.vertex_stack.size();
    arcs_before = pools.edge_stack.size();
  }
  EXPECT_EQ(pools.vertex_stack.size(), nodes_before + 2);
  EXPECT_EQ(pools.edge_stack.size(), arcs_before + 2);
  EXPECT_EQ(pools.vertex_stack.back(), last);
  EXPECT_EQ(pools.edge_stack.back(), last_arc);
  for (F_Vertex* x : pools.vertex_stack) EXPECT_TRUE(x->edges.empty());
}

// ---------------------------------------------------------------------------
// Internal checks.

struct DeathCase {
  const char* name;
  int nodes;
  std::vector<Arc> arcs;
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

// Each network breaks one premise of the end checks: an arc into s, an arc
// out of t.
const DeathCase kEndCheckCases[] = {
    {"arc_into_source", 3, {{2, 0, 2}, {0, 1, 3}}},
    {"arc_out_of_sink", 3, {{0, 1, 5}, {1, 2, 1}}},
};

class EndCheck : public ::testing::TestWithParam<DeathCase> {};

TEST_P(EndCheck, BrokenPremiseStopsTheProgram) {
  const DeathCase& c = GetParam();
  EXPECT_DEATH(
      {
        Net net(c.nodes, c.arcs);
        compute_max_flow(net.F, net.node[0], net.node[1]);
      },
      "incoming == max_flow");
}

INSTANTIATE_TEST_SUITE_P(Networks, EndCheck, ::testing::ValuesIn(kEndCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EndCheckDeath, FlowLeftFromAnEarlierRunStopsTheProgram) {
  EXPECT_DEATH(
      {
        Net net(2, {{0, 1, 5}});
        compute_max_flow(net.F, net.node[0], net.node[1]);
        compute_max_flow(net.F, net.node[0], net.node[1]);
      },
      "incoming == max_flow");
}

TEST(SendFlowDeath, NegativeResidualStopsTheProgram) {
  EXPECT_DEATH(
      {
        Net net(2, {{0, 1, 2}});
        net.arc[0]->send_flow(3);
      },
      "cap >= 0 && rev->cap >= 0");
  EXPECT_DEATH(
      {
        Net net(2, {{0, 1, 2}});
        net.arc[0]->send_flow(1);
        net.arc[0]->rev->send_flow(2);
      },
      "cap >= 0 && rev->cap >= 0");
}

// ---------------------------------------------------------------------------
// Seeded cross-check.

TEST(MaxFlowCrossCheck, AgreesWithEdmondsKarpOnRandomNetworks) {
  std::mt19937 rng(20261222);
  for (int round = 0; round < 400; ++round) {
    int n = 2 + static_cast<int>(rng() % 8);
    int density = 1 + static_cast<int>(rng() % 4);  // arcs per node, roughly
    int count = static_cast<int>(rng() % (n * density + 1));
    std::vector<Arc> arcs;
    for (int i = 0; i < count; ++i) {
      int a = static_cast<int>(rng() % n);
      int b = static_cast<int>(rng() % n);
      // s = 0 has no arc entering it and t = 1 none leaving it.
      if (a == b || b == 0 || a == 1) continue;
      arcs.push_back({a, b, static_cast<long>(rng() % 10)});
    }
    Net net(n, arcs);
    long expected = reference_max_flow(n, arcs, 0, 1);
    ASSERT_EQ(compute_max_flow(net.F, net.node[0], net.node[1]), expected) << "round " << round;
    expect_valid_flow(net, 0, 1);
    // The network keeps a maximum flow: no augmenting path is left.
    bfs(net.F, net.node[0], net.node[1]);
    EXPECT_EQ(net.node[1]->parent, nullptr) << "round " << round;
  }
}

TEST(MaxFlowUpTo, ReachesTheMaximumOrStopsOnceItPassesTheLimit) {
  // Arcs may also enter s and leave t here.
  std::mt19937 rng(20261223);
  for (int round = 0; round < 400; ++round) {
    auto [n, arcs] = random_network(rng, 9);
    long expected = reference_max_flow(n, arcs, 0, 1);
    long limit = static_cast<long>(rng() % (expected + 3));
    Net net(n, arcs);
    long value = max_flow_up_to(net.F, net.node[0], net.node[1], limit);
    expect_valid_flow(net, 0, 1);
    if (expected <= limit) {
      EXPECT_EQ(value, expected) << "round " << round;
      bfs(net.F, net.node[0], net.node[1]);
      EXPECT_EQ(net.node[1]->parent, nullptr) << "round " << round;
    } else {
      EXPECT_GT(value, limit) << "round " << round;
      EXPECT_LE(value, expected) << "round " << round;
    }
  }
}

}  // namespace
