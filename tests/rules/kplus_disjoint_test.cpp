// The disjoint-paths rule: which vertices the flow around them condemns,
// how permanence and weights enter the capacities, the pass over G.V, and
// the clean state (marks, distances, flow nodes, pools) after every call.
#include "rules/kplus_disjoint.hpp"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "flow/flow.hpp"
#include "support/brute_force.hpp"
#include "support/test_graph.hpp"
#include "undo/constraints.hpp"
#include "undo/edge_deletion.hpp"
#include "search/workspace.hpp"

namespace {

// Makes sure the pools hold more nodes and arcs than any network of these
// fixtures needs, so a call that releases all it took leaves their sizes
// as they were.
void fill_pools(FlowPools& pools) {
  F_Graph F(pools);
  F_Vertex* a = create_vertex(F);
  F_Vertex* b = create_vertex(F);
  for (int i = 0; i < 200; ++i) {
    create_vertex(F);
    create_edge(F, a, b, 1, nullptr);
  }
}

struct PoolSizes {
  explicit PoolSizes(const FlowPools& pools)
      : nodes(pools.vertex_stack.size()), arcs(pools.edge_stack.size()) {}
  std::size_t nodes;
  std::size_t arcs;
};

void expect_pools_back(const FlowPools& pools, const PoolSizes& before) {
  EXPECT_EQ(pools.vertex_stack.size(), before.nodes) << "flow nodes not returned";
  EXPECT_EQ(pools.edge_stack.size(), before.arcs) << "flow arcs not returned";
  for (F_Vertex* x : pools.vertex_stack) EXPECT_TRUE(x->edges.empty());
}

Edge* find_edge(TestGraph& T, const std::string& p, const std::string& q) {
  for (Edge* e : T.G.E)
    if ((e->end[0]->name == p && e->end[1]->name == q) || (e->end[0]->name == q && e->end[1]->name == p))
      return e;
  ADD_FAILURE() << "no edge " << p << " " << q;
  return nullptr;
}

// ---------------------------------------------------------------------------
// One vertex.

//   two_paths:          v - a1 - b1 - c1
//                       |
//                       a2 - b2 - c2
//
//   one_cut:            v - a1 - b - c1
//                       |       /|
//                       a2 ----' c2
//
//   three_arms_hub:     v joined to a1 a2 a3, each joined to b, b joined
//                       to c1 c2 c3
const char* kTwoPaths = "v a1\nv a2\na1 b1\nb1 c1\na2 b2\nb2 c2\n";
const char* kOneCut = "v a1\nv a2\na1 b\na2 b\nb c1\nb c2\n";
const char* kThreeArmsHub = "v a1\nv a2\nv a3\na1 b\na2 b\na3 b\nb c1\nb c2\nb c3\n";

struct SingleCase {
  const char* name;
  const char* edges;
  std::map<std::string, long> weights;
  std::vector<std::string> permanent;
  std::vector<std::pair<std::string, std::string>> deleted_edges;  // deleted before the call
  long long k;
  bool deletes;  // v goes into the deletion set
};

void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.name; }

const SingleCase kSingleCases[] = {
    // Layers 2, 2, 2 and flow 2.
    {"two_paths_k1", kTwoPaths, {}, {}, {}, 1, true},
    {"two_paths_k2", kTwoPaths, {}, {}, {}, 2, false},
    {"two_paths_k3_light_first_layer", kTwoPaths, {}, {}, {}, 3, false},
    {"two_paths_k0", kTwoPaths, {}, {}, {}, 0, false},
    {"two_paths_negative_k", kTwoPaths, {}, {}, {}, -2, false},
    // Layers 2, 4, 4; a1 and a2 still hold the flow at 2.
    {"two_paths_heavy_b1_c1_k2", kTwoPaths, {{"b1", 3}, {"c1", 3}}, {}, {}, 2, false},
    // Heavy first and last layers do not help: b1 and b2 hold the flow at 2.
    {"two_paths_heavy_ends_k2", kTwoPaths, {{"a1", 4}, {"a2", 4}, {"c1", 4}, {"c2", 4}}, {}, {}, 2, false},
    // One arm of weight 2 throughout carries 2: flow 3.
    {"two_paths_heavy_arm_k2", kTwoPaths, {{"a1", 2}, {"b1", 2}, {"c1", 2}}, {}, {}, 2, true},
    // Light far ends are the cut: layers 6, 6, 2 and flow 2.
    {"two_paths_light_far_layer_k2", kTwoPaths, {{"a1", 3}, {"a2", 3}, {"b1", 3}, {"b2", 3}}, {}, {}, 2, false},
    // c at distance 3 is reached from b1 and b2, 2 units along each, but
    // passes only its own weight 2 on to the sink.
    {"shared_far_vertex_k2", "v a1\nv a2\na1 b1\na2 b2\nb1 c\nb2 c\n",
     {{"a1", 3}, {"a2", 3}, {"b1", 3}, {"b2", 3}, {"c", 2}}, {}, {}, 2, false},
    {"shared_far_vertex_k1", "v a1\nv a2\na1 b1\na2 b2\nb1 c\nb2 c\n",
     {{"a1", 3}, {"a2", 3}, {"b1", 3}, {"b2", 3}, {"c", 2}}, {}, {}, 1, true},
    // Edges inside a layer (b1 - b2, c1 - c2) add no path: the flow stays 2.
    {"two_paths_edges_inside_layers_k1", "v a1\nv a2\na1 b1\nb1 c1\na2 b2\nb2 c2\nb1 b2\nc1 c2\n", {}, {}, {}, 1,
     true},
    {"two_paths_edges_inside_layers_k2", "v a1\nv a2\na1 b1\nb1 c1\na2 b2\nb2 c2\nb1 b2\nc1 c2\n", {}, {}, {}, 2,
     false},
    // The rule does not look at v's own permanence; v's weight is charged.
    {"two_paths_permanent_v", kTwoPaths, {}, {"v"}, {}, 1, true},
    {"two_paths_heavy_v", kTwoPaths, {{"v", 2}}, {}, {}, 1, true},
    // Only live edges count: without b2 - c2 one path is left.
    {"two_paths_cut_edge", kTwoPaths, {}, {}, {{"b2", "c2"}}, 1, false},
    // b alone cuts every path: layers 2, 1, 2, flow 1.
    {"one_cut_k1", kOneCut, {}, {}, {}, 1, false},
    // A permanent b has capacity |G.V| = 6: the flow is 2.
    {"one_cut_permanent_hub", kOneCut, {}, {"b"}, {}, 1, true},
    // With k = 2 the middle layer (b, 1) is lighter than k ...
    {"three_arms_hub_k2", kThreeArmsHub, {}, {}, {}, 2, false},
    // ... unless b is permanent and weighs |G.V| = 8; then the flow is 3.
    {"three_arms_permanent_hub_k2", kThreeArmsHub, {}, {"b"}, {}, 2, true},
    {"three_arms_permanent_hub_k3", kThreeArmsHub, {}, {"b"}, {}, 3, false},
    // Heavy outer layers (10 each) leave the permanent b, at |G.V| = 6, as
    // the bottleneck: the flow is exactly 6.
    {"one_cut_capacity_is_live_count_k5", kOneCut, {{"a1", 5}, {"a2", 5}, {"c1", 5}, {"c2", 5}}, {"b"}, {}, 5,
     true},
    {"one_cut_capacity_is_live_count_k6", kOneCut, {{"a1", 5}, {"a2", 5}, {"c1", 5}, {"c2", 5}}, {"b"}, {}, 6,
     false},
    // A separate edge x - y adds 2 to |G.V|: the flow is 8.
    {"one_cut_capacity_counts_other_components_k7", "v a1\nv a2\na1 b\na2 b\nb c1\nb c2\nx y\n",
     {{"a1", 5}, {"a2", 5}, {"c1", 5}, {"c2", 5}}, {"b"}, {}, 7, true},
    {"one_cut_capacity_counts_other_components_k8", "v a1\nv a2\na1 b\na2 b\nb c1\nb c2\nx y\n",
     {{"a1", 5}, {"a2", 5}, {"c1", 5}, {"c2", 5}}, {"b"}, {}, 8, false},
    // Nothing at distance 3: a triangle v a b with c hanging off b.
    {"no_distance_three", "v a\nv b\na b\nb c\n", {}, {}, {}, 1, false},
    // Deleting v - a leaves v isolated.
    {"isolated_vertex", "v a\na b\nb c\n", {}, {}, {{"v", "a"}}, 1, false},
};

class KplusSingle : public ::testing::TestWithParam<SingleCase> {};

TEST_P(KplusSingle, DeletesExactlyWhenTheFlowExceedsTheBudget) {
  Workspace ws;
  const SingleCase& c = GetParam();
  fill_pools(ws.flow_pools);
  TestGraph T(c.edges);
  for (const auto& [name, w] : c.weights) T.v(name)->weight = w;
  for (const std::string& name : c.permanent) mark_permanent(T.G, T.v(name));
  for (const auto& [p, q] : c.deleted_edges) delete_edge(T.G, find_edge(T, p, q));
  Vertex* v = T.v("v");
  std::size_t live_edges = T.G.E.size();
  std::size_t v_degree = v->deg;
  std::size_t live_vertices = T.G.V.size();
  PoolSizes pools(ws.flow_pools);

  long long k = c.k;
  bool result = tc_kplus_disjoint_single(T.G, ws, k, v);

  EXPECT_EQ(result, c.deletes);
  expect_scratch_clean(T);
  expect_consistent(T);
  expect_pools_back(ws.flow_pools, pools);
  if (c.deletes) {
    EXPECT_EQ(k, c.k - v->weight);
    EXPECT_EQ(TestGraph::names(T.G.VDS.S), std::vector<std::string>{"v"});
    EXPECT_TRUE(v->cstr_in_sol);
    EXPECT_EQ(v->deg, 0u);
    EXPECT_EQ(T.G.E.size(), live_edges - v_degree);
  } else {
    EXPECT_EQ(k, c.k);
    EXPECT_TRUE(T.G.VDS.S.empty());
    EXPECT_FALSE(v->cstr_in_sol);
    EXPECT_EQ(T.G.E.size(), live_edges);
    EXPECT_EQ(T.G.V.size(), live_vertices);
    EXPECT_TRUE(T.G.constraints.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, KplusSingle, ::testing::ValuesIn(kSingleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rule solves its flows in a network of its own: the shared flow pools
// come out of every call exactly as they went in, whether a light layer
// ends the call, the network is built but the flow is not needed, or the
// flow deletes v.
TEST(KplusSingle, LeavesTheSharedFlowPoolsAsTheyWere) {
  Workspace ws;
  struct Row {
    const char* name;
    const char* edges;
    long long k;
    bool deletes;
  };
  const Row rows[] = {
      {"light_first_layer", kTwoPaths, 3, false},
      {"light_middle_layer", kOneCut, 2, false},
      {"empty_last_layer", "v a\nv b\na b\nb c\n", 1, false},
      {"no_budget", kTwoPaths, 0, false},
      {"layers_at_the_budget", kTwoPaths, 2, false},
      {"one_cut", kOneCut, 1, false},
      {"flow_above_the_budget", kTwoPaths, 1, true},
  };
  for (const Row& row : rows) {
    fill_pools(ws.flow_pools);
    TestGraph T(row.edges);
    std::vector<F_Vertex*> nodes = ws.flow_pools.vertex_stack;
    std::vector<F_Edge*> arcs = ws.flow_pools.edge_stack;
    long long k = row.k;
    EXPECT_EQ(tc_kplus_disjoint_single(T.G, ws, k, T.v("v")), row.deletes) << row.name;
    EXPECT_EQ(ws.flow_pools.vertex_stack, nodes) << row.name;
    EXPECT_EQ(ws.flow_pools.edge_stack, arcs) << row.name;
    expect_scratch_clean(T);
  }
}

TEST(KplusSingle, NoOtherVertexOfTwoPathsQualifies) {
  Workspace ws;
  fill_pools(ws.flow_pools);
  TestGraph T(kTwoPaths);
  PoolSizes pools(ws.flow_pools);
  for (const char* name : {"a1", "a2", "b1", "b2", "c1", "c2"}) {
    long long k = 1;
    EXPECT_FALSE(tc_kplus_disjoint_single(T.G, ws, k, T.v(name))) << name;
    EXPECT_EQ(k, 1) << name;
    expect_scratch_clean(T);
  }
  EXPECT_TRUE(T.G.VDS.S.empty());
  EXPECT_EQ(T.G.E.size(), 6u);
  expect_pools_back(ws.flow_pools, pools);
}

TEST(KplusSingleDeath, MarkedVertexStopsTheProgram) {
  Workspace ws;
  EXPECT_DEATH(
      {
        TestGraph T(kTwoPaths);
        T.v("v")->marked = true;
        long long k = 1;
        tc_kplus_disjoint_single(T.G, ws, k, T.v("v"));
      },
      "!v->marked");
}

// ---------------------------------------------------------------------------
// The pass.

TEST(KplusPass, NonPositiveBudgetDoesNothing) {
  Workspace ws;
  for (long long start : {0LL, -1LL}) {
    fill_pools(ws.flow_pools);
    TestGraph T(kTwoPaths);
    std::vector<F_Vertex*> nodes = ws.flow_pools.vertex_stack;
    std::vector<F_Edge*> arcs = ws.flow_pools.edge_stack;
    long long k = start;
    EXPECT_FALSE(tc_kplus_disjoint(T.G, ws, k));
    EXPECT_EQ(k, start);
    EXPECT_TRUE(T.G.VDS.S.empty());
    EXPECT_EQ(T.G.E.size(), 6u);
    expect_scratch_clean(T);
    // The pass stops before its first vertex: no network was even begun
    // (each begun one would swap the two nodes on top of the pool).
    EXPECT_EQ(ws.flow_pools.vertex_stack, nodes);
    EXPECT_EQ(ws.flow_pools.edge_stack, arcs);
  }
}

TEST(KplusPass, FindsTheOneQualifyingVertexWhereverItStands) {
  Workspace ws;
  // v first in G.V, and v last.
  for (const char* text : {kTwoPaths, "a1 b1\nb1 c1\na2 b2\nb2 c2\nv a1\nv a2\n"}) {
    fill_pools(ws.flow_pools);
    TestGraph T(text);
    PoolSizes pools(ws.flow_pools);
    long long k = 1;
    EXPECT_TRUE(tc_kplus_disjoint(T.G, ws, k)) << text;
    EXPECT_EQ(k, 0);
    EXPECT_EQ(TestGraph::names(T.G.VDS.S), std::vector<std::string>{"v"});
    EXPECT_EQ(T.G.E.size(), 4u);
    expect_scratch_clean(T);
    expect_consistent(T);
    expect_pools_back(ws.flow_pools, pools);
  }
}

TEST(KplusPass, NothingQualifiesReturnsFalse) {
  Workspace ws;
  TestGraph T(kOneCut);
  long long k = 1;
  EXPECT_FALSE(tc_kplus_disjoint(T.G, ws, k));
  EXPECT_EQ(k, 1);
  EXPECT_TRUE(T.G.VDS.S.empty());
  expect_scratch_clean(T);
}

//   v with arms a1-b1-c1, a2-b2-c2, a3-b3-c3, and w with the same arms
//   x1-y1-z1, x2-y2-z2, x3-y3-z3. Each centre has flow 3, every other
//   vertex flow 1.
TEST(KplusPass, KeepsGoingWhileBudgetLasts) {
  Workspace ws;
  const char* text =
      "v a1\nv a2\nv a3\na1 b1\nb1 c1\na2 b2\nb2 c2\na3 b3\nb3 c3\n"
      "w x1\nw x2\nw x3\nx1 y1\ny1 z1\nx2 y2\ny2 z2\nx3 y3\ny3 z3\n";
  struct Row {
    long long k;
    std::vector<std::string> deleted;
    long long k_after;
  };
  // k = 2: v goes (3 > 2), then w with the budget left (3 > 1).
  // k = 3: nobody's flow exceeds 3.
  for (const Row& row : {Row{2, {"v", "w"}, 0}, Row{3, {}, 3}}) {
    TestGraph T(text);
    long long k = row.k;
    EXPECT_EQ(tc_kplus_disjoint(T.G, ws, k), !row.deleted.empty());
    EXPECT_EQ(k, row.k_after);
    EXPECT_EQ(TestGraph::names(T.G.VDS.S), row.deleted);
    expect_scratch_clean(T);
    expect_consistent(T);
  }
  // v of weight 2 with k = 1: the budget falls to -1 and w is never tried.
  TestGraph T(text);
  T.v("v")->weight = 2;
  long long k = 1;
  EXPECT_TRUE(tc_kplus_disjoint(T.G, ws, k));
  EXPECT_EQ(k, -1);
  EXPECT_EQ(TestGraph::names(T.G.VDS.S), std::vector<std::string>{"v"});
  expect_scratch_clean(T);
}

// The pass deletes what one call of the rule after another, each on the
// graph as the calls before left it, deletes: random graphs with several
// deletions in one pass, in the same order and with the same budget left.
TEST(KplusPass, MatchesOneCallAfterAnotherOnTheChangingGraph) {
  Workspace ws;
  std::mt19937 rng(20261228);
  int deleting_passes = 0;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    SmallGraph g = random_small_graph(seed, 8 + static_cast<int>(seed % 10), static_cast<int>(seed % 5));
    long long k0 = 1 + static_cast<long long>(rng() % 3);
    TestGraph pass(g.edge_list());
    TestGraph calls(g.edge_list());
    long long k = k0;
    tc_kplus_disjoint(pass.G, ws, k);
    long long k_calls = k0;
    for (Vertex* v : std::vector<Vertex*>(calls.G.V)) {
      if (k_calls <= 0) break;
      if (v->deg > 0) tc_kplus_disjoint_single(calls.G, ws, k_calls, v);
    }
    EXPECT_EQ(TestGraph::names(pass.G.VDS.S), TestGraph::names(calls.G.VDS.S)) << "seed " << seed;
    EXPECT_EQ(k, k_calls) << "seed " << seed;
    deleting_passes += pass.G.VDS.S.size() > 1;
  }
  EXPECT_GT(deleting_passes, 10);  // the fixtures do exercise passes with several deletions
}

// ---------------------------------------------------------------------------
// Against an exhaustive search.

// The smallest total capacity of a set of vertices at distance 1, 2 or 3
// from v that meets every path v-x-y-z with x, y, z at distance 1, 2, 3;
// found by trying every set.
long long min_layer_cut(const SmallGraph& g, int v, const std::vector<long long>& cap) {
  std::vector<std::vector<int>> adj(g.n);
  for (auto [a, b] : g.edges) {
    adj[a].push_back(b);
    adj[b].push_back(a);
  }
  std::vector<int> dist(g.n, -1);
  std::vector<int> order{v};
  dist[v] = 0;
  for (std::size_t at = 0; at < order.size(); ++at)
    for (int y : adj[order[at]])
      if (dist[y] < 0) {
        dist[y] = dist[order[at]] + 1;
        order.push_back(y);
      }
  std::vector<int> layers;
  for (int x = 0; x < g.n; ++x)
    if (1 <= dist[x] && dist[x] <= 3) layers.push_back(x);
  long long best = -1;
  for (unsigned set = 0; set < (1u << layers.size()); ++set) {
    std::vector<bool> cut(g.n, false);
    long long weight = 0;
    for (std::size_t i = 0; i < layers.size(); ++i)
      if (set >> i & 1) {
        cut[layers[i]] = true;
        weight += cap[layers[i]];
      }
    bool meets_every_path = true;
    for (int x : adj[v])
      for (int y : adj[x])
        for (int z : adj[y])
          if (dist[x] == 1 && dist[y] == 2 && dist[z] == 3 && !cut[x] && !cut[y] && !cut[z])
            meets_every_path = false;
    if (meets_every_path && (best < 0 || weight < best)) best = weight;
  }
  return best;
}

// Every vertex of random small graphs with random weights, some vertices
// permanent, under budgets 1 to 5: v goes exactly when the cheapest cut of
// its distance-3 paths costs more than the budget; with the layers taken
// from bit rows and from the edges lists. Many graphs in a row also show
// that nothing of one call carries over into the next.
class KplusAgainstCuts : public ::testing::TestWithParam<std::size_t> {};

INSTANTIATE_TEST_SUITE_P(BitLayersLimit, KplusAgainstCuts, ::testing::Values(0, 128),
                         [](const auto& info) {
                           return info.param == 0 ? std::string("edge_walk") : std::string("bit_rows");
                         });

TEST_P(KplusAgainstCuts, DeletesExactlyWhenTheCheapestCutExceedsTheBudget) {
  Workspace ws;
  ws.options.kplus_bit_layers_limit = GetParam();
  std::mt19937 rng(20261225);
  for (std::uint32_t seed = 0; seed < 150; ++seed) {
    SmallGraph g = random_small_graph(seed, 5 + static_cast<int>(seed % 6), static_cast<int>(seed % 5));
    std::vector<long> weight(g.n);
    std::vector<bool> permanent(g.n);
    for (int x = 0; x < g.n; ++x) {
      weight[x] = 1 + static_cast<long>(rng() % 3);
      permanent[x] = rng() % 6 == 0;
    }
    for (int v = 0; v < g.n; ++v) {
      for (long long k = 1; k <= 5; ++k) {
        TestGraph T(g.edge_list());
        std::string name = "v" + std::to_string(v);
        if (T.G.name_map.find(name) == T.G.name_map.end()) break;  // isolated
        std::vector<long long> cap(g.n, 0);
        for (int x = 0; x < g.n; ++x) {
          auto it = T.G.name_map.find("v" + std::to_string(x));
          if (it == T.G.name_map.end()) continue;
          it->second->weight = weight[x];
          if (permanent[x]) mark_permanent(T.G, it->second);
          cap[x] = permanent[x] ? static_cast<long long>(T.G.V.size()) : weight[x];
        }
        bool expected = min_layer_cut(g, v, cap) > k;
        long long budget = k;
        EXPECT_EQ(tc_kplus_disjoint_single(T.G, ws, budget, T.v(name)), expected)
            << "seed " << seed << " vertex " << name << " k " << k;
        EXPECT_EQ(budget, expected ? k - weight[v] : k);
        expect_scratch_clean(T);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Layer collection.

TEST(FindNeighbourhoodHelper, AppendsUnmarkedNeighboursInOrderAndMarksThem) {
  //   p - q - r,  p - s,  s - r,  q - s
  TestGraph T("p q\nq r\np s\ns r\nq s\n");
  Vertex* p = T.v("p");
  p->marked = true;
  std::vector<Vertex*> from{p};
  std::vector<Vertex*> first;
  find_neighbourhood_helper(from, first);
  EXPECT_EQ(TestGraph::names(first), (std::vector<std::string>{"q", "s"}));
  std::vector<Vertex*> second;
  find_neighbourhood_helper(first, second);
  EXPECT_EQ(TestGraph::names(second), std::vector<std::string>{"r"});
  for (Vertex* x : {T.v("p"), T.v("q"), T.v("r"), T.v("s")}) {
    EXPECT_TRUE(x->marked) << x->name;
    x->marked = false;
  }
}

}  // namespace
