// The induced-path clauses: all of them together allow exactly the valid
// deletion sets, and the clause of one far path cuts off the set that left
// it while allowing every valid one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/model/clauses.hpp"

namespace {

using namespace engine_fixtures;

// True when the deletion set (x_v true for deleted v) satisfies the clause.
bool satisfies(const std::vector<char>& deleted, const std::vector<int>& clause) {
  for (int l : clause) {
    bool value = deleted.at(static_cast<std::size_t>(std::abs(l) - 1));
    if (l > 0 ? value : !value) return true;
  }
  return false;
}

bool satisfies_all(const std::vector<char>& deleted, const std::vector<std::vector<int>>& clauses) {
  for (const std::vector<int>& clause : clauses)
    if (!satisfies(deleted, clause)) return false;
  return true;
}

// Every deletion set of the graph, checked against the brute-force module.
void expect_models_are_valid_sets(const CompactGraph& g, const std::string& label) {
  ClauseStore store;
  ASSERT_TRUE(add_all_clauses(g, 1'000'000, store)) << label;
  EXPECT_TRUE(store.complete) << label;
  for (std::uint32_t mask = 0; mask < (1u << g.size()); ++mask) {
    std::vector<char> deleted = from_mask(mask, g.size());
    EXPECT_EQ(satisfies_all(deleted, store.clauses), valid_deletion(g, deleted))
        << label << "\ndeleted " << letters_of(deleted);
  }
}

TEST(AddAllClauses, ModelsAreExactlyTheValidDeletionSets) {
  // Fixtures where the common neighbours matter:
  //   the cycle of five: a-b-c-d-e-a, a 2-club, so no path may be forced
  //   the cycle of six, diameter 3
  //   the cycle of five with f hanging from a: far pairs through either side
  //   the cycle of six with the chord a - d
  //   a 3-cube (diameter 3, many common neighbours)
  const char* fixtures[] = {"ab bc cd de ea", "ab bc cd de ef fa", "ab bc cd de ea af", "ab bc cd de ef fa ad",
                            "ab bc cd da ef fg gh he ae bf cg dh"};
  for (const char* edges : fixtures) expect_models_are_valid_sets(letters(edges), edges);
  for (int i = 0; i < 100; ++i) {
    SmallGraph s = varied_graph(i, 4, 10);
    expect_models_are_valid_sets(compact(s), "graph " + std::to_string(i) + ":\n" + s.edge_list());
  }
}

TEST(AddAllClauses, ClauseOfAPathHasItsVerticesAndNegatedCommonNeighbours) {
  struct Row {
    const char* edges;
    std::vector<std::vector<int>> clauses;  // in any order, literals sorted
  };
  const Row rows[] = {
      // a - b - c - d: x_a | x_b | x_c | x_d.
      {"ab bc cd", {{1, 2, 3, 4}}},
      // The cycle of five: each of its five induced paths with the fifth
      // vertex, the common neighbour of the path's ends, negated.
      {"ab bc cd de ea", {{-5, 1, 2, 3, 4}, {-1, 2, 3, 4, 5}, {-2, 1, 3, 4, 5}, {-3, 1, 2, 4, 5}, {-4, 1, 2, 3, 5}}},
      // A triangle and a star have no induced path of four vertices.
      {"ab bc ca", {}},
      {"ab ac ad ae", {}},
  };
  for (const Row& row : rows) {
    ClauseStore store;
    ASSERT_TRUE(add_all_clauses(letters(row.edges), 1000, store));
    std::vector<std::vector<int>> got = store.clauses;
    for (auto& clause : got) std::sort(clause.begin(), clause.end());
    std::sort(got.begin(), got.end());
    std::vector<std::vector<int>> want = row.clauses;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << row.edges;
  }
}

TEST(AddAllClauses, RefusesPastTheLimitAndLeavesTheStoreAlone) {
  // a - b - c - d - e: two induced paths, a-b-c-d and b-c-d-e.
  CompactGraph g = letters("ab bc cd de");
  ClauseStore store;
  store.clauses.push_back({1, 2});
  EXPECT_FALSE(add_all_clauses(g, 1, store));
  EXPECT_FALSE(store.complete);
  EXPECT_EQ(store.clauses, (std::vector<std::vector<int>>{{1, 2}}));
  EXPECT_TRUE(add_all_clauses(g, 2, store));
  EXPECT_TRUE(store.complete);
  EXPECT_EQ(store.clauses.size(), 3u);

  std::size_t taken = 1;
  std::vector<std::vector<int>> fresh;
  take_new_clauses(store, taken, fresh);
  EXPECT_EQ(fresh.size(), 2u);
  EXPECT_EQ(taken, 3u);
  take_new_clauses(store, taken, fresh);
  EXPECT_EQ(fresh.size(), 2u) << "nothing new the second time";
}

TEST(AddAllClauses, CountsThePathsWhereTheEstimateOvershootsTheLimit) {
  // A clique on a..e with the tail e - f - g: its induced paths are x-e-f-g
  // for x in a..d, 4 of them, where the edge count estimate gives 106.
  CompactGraph g = letters("ab ac ad ae bc bd be cd ce de ef fg");
  ClauseStore refused, taken;
  EXPECT_FALSE(add_all_clauses(g, 3, refused));
  EXPECT_TRUE(refused.clauses.empty());
  EXPECT_TRUE(add_all_clauses(g, 7, taken));
  EXPECT_TRUE(taken.complete);
  EXPECT_EQ(taken.clauses.size(), 4u);
}

// The lazy path: a set that leaves a far pair violates the clause of the
// pair's path, and every valid set satisfies it, so adding it loses no
// answer and the same set never comes back.
TEST(FarPathClause, CutsOffTheSetThatLeftItAndNoValidSet) {
  std::mt19937 rng(5);
  for (int i = 0; i < 80; ++i) {
    SmallGraph s = varied_graph(i, 4, 10);
    CompactGraph g = compact(s);
    std::vector<std::vector<char>> valid;
    for (std::uint32_t mask = 0; mask < (1u << g.size()); ++mask)
      if (valid_deletion(g, from_mask(mask, g.size()))) valid.push_back(from_mask(mask, g.size()));
    for (int trial = 0; trial < 5; ++trial) {
      std::vector<char> deleted(g.size(), 0);
      for (auto& d : deleted) d = rng() % 4 == 0;
      BallScratch scratch(g.size());
      std::vector<FarPath> far = find_far_paths(g, deleted, kept_vertices(deleted), scratch, 2, 100);
      ClauseStore store;
      EXPECT_EQ(add_far_path_clauses(g, far, store), far.size());
      for (std::size_t k = 0; k < far.size(); ++k) {
        const std::vector<int>& clause = store.clauses[k];
        EXPECT_EQ(clause, far_path_clause(g, far[k]));
        EXPECT_FALSE(satisfies(deleted, clause)) << "graph " << i << " deleted " << letters_of(deleted);
        for (const std::vector<char>& ok : valid)
          EXPECT_TRUE(satisfies(ok, clause)) << "graph " << i << " cuts off the valid set " << letters_of(ok);
      }
    }
  }
}

// Stopped, add_all_clauses adds nothing and claims nothing; a model check
// reports that it did not finish, and the clauses it added on the way are
// the first ones the whole check adds.
TEST(AddAllClauses, StoppedBuildAddsNoneAndClaimsNothing) {
  const CompactGraph g = random_sparse(3, 300, 1500);
  ClauseStore whole;
  ASSERT_TRUE(add_all_clauses(g, 10'000'000, whole));
  for (int k : {0, 1, 3}) {
    int looks = 0;
    ClauseStore store;
    EXPECT_FALSE(add_all_clauses(g, 10'000'000, store, stop_after_looks(k, looks))) << "after " << k << " looks";
    EXPECT_TRUE(store.clauses.empty());
    EXPECT_FALSE(store.complete);
  }
  int looks = 0;
  ClauseStore store;
  EXPECT_TRUE(add_all_clauses(g, 10'000'000, store, stop_after_looks(1'000'000, looks)));
  EXPECT_EQ(store.clauses, whole.clauses);
}

TEST(AddModelClauses, StoppedCheckSaysSoAndAddsAPrefix) {
  const CompactGraph g = random_sparse(4, 20000, 30000);
  const std::vector<char> none(g.size(), 0);
  BallScratch scratch(g.size());
  ClauseStore whole;
  std::optional<std::size_t> all = add_model_clauses(g, none, scratch, MODEL_PAIRS_FEW, whole);
  ASSERT_TRUE(all.has_value());
  ASSERT_GT(*all, 0u);
  for (int k : {0, 1, 4, 1'000'000}) {
    int looks = 0;
    ClauseStore store;
    std::optional<std::size_t> found = add_model_clauses(g, none, scratch, MODEL_PAIRS_FEW, store, stop_after_looks(k, looks));
    EXPECT_EQ(found.has_value(), looks <= k) << "after " << k << " looks";
    ASSERT_LE(store.clauses.size(), whole.clauses.size());
    EXPECT_TRUE(std::equal(store.clauses.begin(), store.clauses.end(), whole.clauses.begin()));
    if (found) {
      EXPECT_EQ(*found, *all);
    }
  }
}

TEST(AddFarPairClauses, TakesPathsThroughDifferentVerticesNextToTheFarEndFirst) {
  // From a, five far vertices lie beyond c and one beyond d: of two paths
  // from a, one goes through d, although the search reaches c's first.
  const CompactGraph g = letters("ab bc bd ce cf cg ch ci dj");
  const std::vector<char> none(g.size(), 0);
  BallScratch scratch(g.size());
  ClauseStore store;
  std::optional<std::size_t> found = add_far_pair_clauses(g, none, scratch, 2, 2, store);
  ASSERT_EQ(found, std::optional<std::size_t>(2));
  std::vector<int> next_to_far;
  for (const std::vector<int>& clause : store.clauses) next_to_far.push_back(clause[2]);
  std::sort(next_to_far.begin(), next_to_far.end());
  const int c = vertex_var(2), d = vertex_var(3);
  EXPECT_EQ(next_to_far, (std::vector<int>{c, d}));
}

}  // namespace
