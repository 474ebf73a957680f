// The array flow network: maximum flows against a plain Edmonds-Karp on
// random networks, the early stop past a limit, a valid flow left in the
// arcs, and one network reset and rebuilt many times.
#include "flow/index_flow.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/reference_flow.hpp"

namespace {

// Expects every arc pair to keep its creation capacity, and the flow (the
// reverse capacities) to be conserved at every node other than s and t.
void expect_valid_flow(const IndexFlow& F, const std::vector<Arc>& arcs, int s, int t) {
  ASSERT_EQ(F.head.size(), 2 * arcs.size());
  std::vector<long> balance(F.nodes, 0);
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    std::size_t a = 2 * i;
    EXPECT_EQ(F.head[a], arcs[i].to);
    EXPECT_EQ(F.head[a + 1], arcs[i].from);
    EXPECT_GE(F.cap[a], 0);
    EXPECT_GE(F.cap[a + 1], 0);
    EXPECT_EQ(F.cap[a] + F.cap[a + 1], arcs[i].cap) << "arc " << i;
    balance[arcs[i].from] -= F.cap[a + 1];
    balance[arcs[i].to] += F.cap[a + 1];
  }
  for (int x = 0; x < F.nodes; ++x) {
    if (x == s || x == t) continue;
    EXPECT_EQ(balance[x], 0) << "node " << x;
  }
}

void build(IndexFlow& F, int n, const std::vector<Arc>& arcs) {
  index_flow_reset(F, n);
  for (std::size_t i = 0; i < arcs.size(); ++i)
    EXPECT_EQ(index_flow_add_arc(F, arcs[i].from, arcs[i].to, arcs[i].cap), static_cast<int>(2 * i));
}

// One network serves every round, so each round also checks that a reset
// leaves nothing of the larger or smaller network before it.
TEST(IndexFlow, ReachesTheMaximumOrStopsOnceItPassesTheLimit) {
  std::mt19937 rng(20261224);
  IndexFlow F;
  for (int round = 0; round < 600; ++round) {
    // Arcs may also enter s and leave t.
    auto [n, arcs] = random_network(rng, 10);
    long expected = reference_max_flow(n, arcs, 0, 1);
    long limit = static_cast<long>(rng() % (expected + 3));
    build(F, n, arcs);
    long value = index_flow_up_to(F, 0, 1, limit);
    expect_valid_flow(F, arcs, 0, 1);
    if (expected <= limit) {
      EXPECT_EQ(value, expected) << "round " << round;
      // A maximum flow is left: nothing more can be pushed.
      EXPECT_EQ(index_flow_up_to(F, 0, 1, limit), 0) << "round " << round;
    } else {
      EXPECT_GT(value, limit) << "round " << round;
      EXPECT_LE(value, expected) << "round " << round;
    }
  }
}

TEST(IndexFlow, SmallNetworks) {
  struct Case {
    const char* name;
    int nodes;
    std::vector<Arc> arcs;
    long limit;
    long value;
  };
  const Case cases[] = {
      {"no_arcs", 2, {}, 5, 0},
      {"sink_unreachable", 3, {{0, 2, 4}}, 5, 0},
      {"one_arc", 2, {{0, 1, 3}}, 5, 3},
      {"zero_capacity", 2, {{0, 1, 0}}, 5, 0},
      // Two paths share the middle arc 2 -> 3; the flow must cancel it.
      {"cancels_on_the_shared_arc", 6, {{0, 2, 1}, {0, 4, 1}, {2, 3, 1}, {4, 3, 1}, {3, 1, 1}, {2, 5, 1}, {5, 1, 1}}, 9, 2},
      {"stops_past_the_limit", 4, {{0, 2, 5}, {2, 1, 5}, {0, 3, 5}, {3, 1, 5}}, 4, 5},
  };
  IndexFlow F;
  for (const Case& c : cases) {
    build(F, c.nodes, c.arcs);
    EXPECT_EQ(index_flow_up_to(F, 0, 1, c.limit), c.value) << c.name;
    expect_valid_flow(F, c.arcs, 0, 1);
  }
}

}  // namespace
