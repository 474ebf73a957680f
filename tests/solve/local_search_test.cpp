// Local search walks only on valid sets and its best is what it says.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/engines/local_search.hpp"
#include "solve/model/repair.hpp"

namespace {

using namespace engine_fixtures;

TEST(LocalSearch, WalksOnValidSetsAndKeepsTheLightest) {
  for (int i = 0; i < 60; ++i) {
    SmallGraph s = varied_graph(i, 5, 13);
    CompactGraph g = compact(s, i % 2 ? random_weights(i, s.n, 3) : std::vector<std::int64_t>{});
    SCOPED_TRACE("graph " + std::to_string(i) + ":\n" + s.edge_list());
    BallScratch scratch(g.size());
    std::mt19937_64 rng(i);
    std::vector<char> start = greedy_deletion_set(g, scratch, rng);
    LocalSearch ls = start_local_search(g, start, 99);
    EXPECT_EQ(ls.best_weight, total_weight(g, start));
    const std::int64_t optimum = min_weight_deletion(g);
    std::int64_t last = ls.best_weight;
    for (int round = 0; round < 5; ++round) {
      bool improved = local_search_moves(g, ls, 20);
      EXPECT_TRUE(valid_deletion(g, ls.current)) << "current " << letters_of(ls.current);
      EXPECT_TRUE(valid_deletion(g, ls.best)) << "best " << letters_of(ls.best);
      EXPECT_EQ(ls.current_weight, total_weight(g, ls.current));
      EXPECT_EQ(ls.best_weight, total_weight(g, ls.best));
      EXPECT_LE(ls.best_weight, ls.current_weight);
      EXPECT_EQ(improved, ls.best_weight < last);
      EXPECT_GE(ls.best_weight, optimum);
      last = ls.best_weight;
    }
  }
}

//   a - b - c - d - e     from {b, d} (weight 2), offered {c} (weight 1):
// the walk moves there; offered {a, d} (weight 2) afterwards, it stays.
TEST(LocalSearch, TakesOnlyLighterOffers) {
  CompactGraph g = letters("ab bc cd de");
  LocalSearch ls = start_local_search(g, set_of("bd", 5), 1);
  offer_to_local_search(g, ls, set_of("c", 5));
  EXPECT_EQ(letters_of(ls.best), "c");
  EXPECT_EQ(letters_of(ls.current), "c");
  EXPECT_EQ(ls.best_weight, 1);
  offer_to_local_search(g, ls, set_of("ad", 5));
  EXPECT_EQ(letters_of(ls.best), "c");
}

// A walk told to stop at once stands still; stopped later it is still on
// a valid set of the weight it says.
TEST(LocalSearch, StoppedWalkStaysOnValidSets) {
  for (int i = 0; i < 40; ++i) {
    SmallGraph s = varied_graph(i, 5, 13);
    CompactGraph g = compact(s, random_weights(i, s.n, 3));
    SCOPED_TRACE("graph " + std::to_string(i) + ":\n" + s.edge_list());
    BallScratch scratch(g.size());
    std::mt19937_64 rng(i);
    std::vector<char> start = greedy_deletion_set(g, scratch, rng);
    LocalSearch ls = start_local_search(g, start, 5);
    int looks = 0;
    EXPECT_FALSE(local_search_moves(g, ls, 50, stop_after_looks(0, looks)));
    EXPECT_EQ(ls.current, start);
    EXPECT_EQ(ls.trial, start);
    for (int k : {1, 5, 20}) {
      looks = 0;
      local_search_moves(g, ls, 50, stop_after_looks(k, looks));
      EXPECT_TRUE(valid_deletion(g, ls.current)) << "current " << letters_of(ls.current);
      EXPECT_EQ(ls.current_weight, total_weight(g, ls.current));
      EXPECT_EQ(ls.trial, ls.current);
    }
  }
}

}  // namespace
