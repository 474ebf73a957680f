// Greedy repair and prune: repair always ends valid where it was asked to
// look, and only there; prune puts back what it can, in the order given,
// and leaves a minimal set.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/model/repair.hpp"

namespace {

using namespace engine_fixtures;

// The deleted vertices that could come back alone (checked by brute
// force), as letters: empty for a minimal set.
std::string returnable(const CompactGraph& g, std::vector<char> deleted) {
  std::string out;
  for (VertexId v = 0; v < g.size(); ++v) {
    if (!deleted[v]) continue;
    deleted[v] = 0;
    if (valid_deletion(g, deleted)) out += static_cast<char>('a' + v);
    deleted[v] = 1;
  }
  return out;
}

TEST(Repair, GreedySetIsValidAndMinimal) {
  for (int i = 0; i < 150; ++i) {
    SmallGraph s = varied_graph(i, 4, 14);
    CompactGraph g = compact(s, i % 3 ? random_weights(i, s.n, 4) : std::vector<std::int64_t>{});
    BallScratch scratch(g.size());
    std::mt19937_64 rng(i);
    std::vector<char> deleted = greedy_deletion_set(g, scratch, rng);
    ASSERT_EQ(deleted.size(), g.size());
    EXPECT_TRUE(valid_deletion(g, deleted)) << s.edge_list() << "deleted " << letters_of(deleted);
    EXPECT_EQ(returnable(g, deleted), "") << s.edge_list() << "deleted " << letters_of(deleted);
  }
}

// The one-pass set: valid on any graph, and it keeps every star centre,
// so it never deletes a whole graph.
TEST(Repair, StarSetIsValidAndKeepsSomething) {
  for (int i = 0; i < 150; ++i) {
    SmallGraph s = varied_graph(i, 4, 14);
    CompactGraph g = compact(s);
    std::vector<char> deleted = star_deletion_set(g);
    ASSERT_EQ(deleted.size(), g.size());
    EXPECT_TRUE(valid_deletion(g, deleted)) << s.edge_list() << "deleted " << letters_of(deleted);
    EXPECT_LT(std::count(deleted.begin(), deleted.end(), 1), static_cast<std::ptrdiff_t>(g.size())) << s.edge_list();
  }
}

TEST(Repair, FromAnyStartAndAnyLocksTheResultIsValid) {
  std::mt19937 coin(3);
  for (int i = 0; i < 150; ++i) {
    SmallGraph s = varied_graph(i, 4, 14);
    CompactGraph g = compact(s, random_weights(i, s.n, 3));
    std::vector<char> deleted(g.size(), 0), locked(g.size(), 0);
    for (auto& d : deleted) d = coin() % 5 == 0;
    for (auto& l : locked) l = coin() % 3 == 0;
    std::vector<char> start = deleted;
    BallScratch scratch(g.size());
    std::mt19937_64 rng(i);
    repair(g, deleted, kept_vertices(deleted), i % 2 ? locked : std::vector<char>{}, scratch, rng);
    EXPECT_TRUE(valid_deletion(g, deleted)) << small(g).edge_list() << "start " << letters_of(start);
    for (VertexId v = 0; v < g.size(); ++v)
      if (start[v]) {
        EXPECT_TRUE(deleted[v]) << "repair put back " << v;
      }
  }
}

//   a - b - c - d      e - f - g - h
// Sources in the first path only: the second is not looked at.
TEST(Repair, WorksOnlyOnTheComponentsOfItsSources) {
  CompactGraph g = letters("ab bc cd ef fg gh");
  std::vector<char> deleted(g.size(), 0);
  BallScratch scratch(g.size());
  std::mt19937_64 rng(1);
  repair(g, deleted, {1}, {}, scratch, rng);
  std::string gone = letters_of(deleted);
  ASSERT_EQ(gone.size(), 1u) << gone;
  EXPECT_NE(std::string("abcd").find(gone), std::string::npos) << gone;
}

// a - b - c - d with b and c locked: an end goes. With all four locked a
// locked one must go.
TEST(Repair, LockedVerticesGoOnlyWhenNothingElseCan) {
  CompactGraph g = letters("ab bc cd");
  for (int seed = 0; seed < 10; ++seed) {
    std::mt19937_64 rng(seed);
    BallScratch scratch(g.size());
    std::vector<char> deleted(g.size(), 0);
    repair(g, deleted, kept_vertices(deleted), set_of("bc", 4), scratch, rng);
    std::string gone = letters_of(deleted);
    EXPECT_TRUE(gone == "a" || gone == "d") << gone;

    std::vector<char> all(g.size(), 0);
    repair(g, all, kept_vertices(all), set_of("abcd", 4), scratch, rng);
    EXPECT_TRUE(valid_deletion(g, all));
  }
}

TEST(Prune, PutsBackInTheOrderGiven) {
  // a - b - c - d, every vertex deleted: the first three tried come back,
  // the last would make the path whole again.
  struct Row {
    std::vector<VertexId> order;
    const char* left;
  };
  const Row rows[] = {{{0, 1, 2, 3}, "d"}, {{3, 2, 1, 0}, "a"}, {{1, 2, 0, 3}, "d"}, {{0, 3, 1, 2}, "c"}};
  CompactGraph g = letters("ab bc cd");
  for (const Row& row : rows) {
    std::vector<char> deleted = set_of("abcd", 4);
    BallScratch scratch(g.size());
    prune(g, deleted, row.order, scratch);
    EXPECT_EQ(letters_of(deleted), row.left);
  }
}

// A vertex that cannot come back early may come back once a later one has:
//       e             e is joined to each of a, b, c, d.
//    / /  | |
//   a - b - c - d     {b, e} is valid; b cannot return first (a-b-c-d),
// e can, and then b can too (e is next to everyone): nothing need stay.
TEST(Prune, LeavesNoVertexThatCouldComeBack) {
  CompactGraph g = letters("ab bc cd ea eb ec ed");
  std::vector<char> deleted = set_of("be", 5);
  BallScratch scratch(g.size());
  prune(g, deleted, {1, 4}, scratch);
  EXPECT_EQ(letters_of(deleted), "");
}

// The i-th small graph of 4 to 14 vertices, with weights up to 3.
CompactGraph weighted_varied_graph(int i) {
  SmallGraph s = varied_graph(i, 4, 14);
  return compact(s, random_weights(i, s.n, 3));
}

// A valid start: a random set, repaired.
std::vector<char> random_valid_set(const CompactGraph& g, std::mt19937& coin, BallScratch& scratch,
                                   std::mt19937_64& rng) {
  std::vector<char> deleted(g.size(), 0);
  for (auto& d : deleted) d = coin() % 2;
  repair(g, deleted, kept_vertices(deleted), {}, scratch, rng);
  return deleted;
}

TEST(Prune, LeavesAMinimalSetFromAnyValidOne) {
  std::mt19937 coin(11);
  for (int i = 0; i < 150; ++i) {
    CompactGraph g = weighted_varied_graph(i);
    BallScratch scratch(g.size());
    std::mt19937_64 rng(i);
    std::vector<char> deleted = random_valid_set(g, coin, scratch, rng);
    std::vector<char> start = deleted;
    std::vector<VertexId> order = prune_order(g, deleted, rng);
    // Heaviest first, each deleted vertex once.
    EXPECT_EQ(order.size(), static_cast<std::size_t>(std::count(deleted.begin(), deleted.end(), 1)));
    for (std::size_t k = 1; k < order.size(); ++k) EXPECT_GE(g.weight[order[k - 1]], g.weight[order[k]]);
    prune(g, deleted, order, scratch);
    EXPECT_TRUE(valid_deletion(g, deleted)) << small(g).edge_list() << "start " << letters_of(start);
    EXPECT_EQ(returnable(g, deleted), "") << small(g).edge_list() << "start " << letters_of(start) << ", order "
                                          << ::testing::PrintToString(order) << ", pruned " << letters_of(deleted);
    for (VertexId v = 0; v < g.size(); ++v)
      if (deleted[v]) {
        EXPECT_TRUE(start[v]) << "prune deleted " << v;
      }
  }
}

// Stopping: a repair told to stop says it did not finish, and one that
// says it finished leaves a valid set; a stopped prune or greedy leaves a
// valid set all the same. Small graphs are stopped at the start of a round
// or pass, larger ones also in the middle of one.
TEST(Repair, StoppedRepairSaysSoAndAFinishedOneIsValid) {
  for (int i = 0; i < 100; ++i) {
    SmallGraph s = varied_graph(i, 4, 14);
    CompactGraph g = compact(s, random_weights(i, s.n, 3));
    for (int k = 0; k < 4; ++k) {
      int looks = 0;
      std::vector<char> deleted(g.size(), 0);
      BallScratch scratch(g.size());
      std::mt19937_64 rng(i);
      bool done = repair(g, deleted, kept_vertices(deleted), {}, scratch, rng, ANY_NUMBER, stop_after_looks(k, looks));
      if (done) {
        EXPECT_LE(looks, k) << s.edge_list() << "finished after being told to stop";
        EXPECT_TRUE(valid_deletion(g, deleted)) << s.edge_list() << "deleted " << letters_of(deleted);
      } else {
        EXPECT_GT(looks, k) << s.edge_list() << "gave up untold";
      }
    }
  }
}

TEST(Repair, StoppedInTheMiddleOfARoundSaysSo) {
  const CompactGraph g = random_sparse(1, 20000, 30000);
  BallScratch scratch(g.size());
  std::vector<char> unstopped(g.size(), 0);
  std::mt19937_64 rng(7);
  ASSERT_TRUE(repair(g, unstopped, kept_vertices(unstopped), {}, scratch, rng));
  for (int k : {0, 1, 2, 5, 20, 1000}) {
    int looks = 0;
    std::vector<char> deleted(g.size(), 0);
    std::mt19937_64 same(7);
    bool done = repair(g, deleted, kept_vertices(deleted), {}, scratch, same, ANY_NUMBER, stop_after_looks(k, looks));
    EXPECT_EQ(done, looks <= k) << "after " << k << " looks";
    if (done) {
      EXPECT_TRUE(leaves_two_clubs(g, deleted, scratch));
      EXPECT_EQ(deleted, unstopped) << "looking at the test changed the repair";
    }
  }
}

TEST(Repair, StoppedGreedySetIsValidAndUnstoppedIsUnchanged) {
  for (int i = 0; i < 100; ++i) {
    SmallGraph s = varied_graph(i, 4, 14);
    CompactGraph g = compact(s, random_weights(i, s.n, 3));
    BallScratch scratch(g.size());
    std::mt19937_64 rng(i);
    const std::vector<char> unstopped = greedy_deletion_set(g, scratch, rng);
    for (int k = 0; k < 5; ++k) {
      int looks = 0;
      std::mt19937_64 same(i);
      std::vector<char> deleted = greedy_deletion_set(g, scratch, same, stop_after_looks(k, looks));
      EXPECT_TRUE(valid_deletion(g, deleted)) << s.edge_list() << "stopped after " << k << ": " << letters_of(deleted);
      if (looks <= k) {
        EXPECT_EQ(deleted, unstopped) << s.edge_list();
      }
    }
  }
  const CompactGraph g = random_sparse(2, 20000, 40000);
  BallScratch scratch(g.size());
  std::mt19937_64 rng(3);
  const std::vector<char> unstopped = greedy_deletion_set(g, scratch, rng);
  for (int k : {0, 1, 3, 10, 100, 100000}) {
    int looks = 0;
    std::mt19937_64 same(3);
    std::vector<char> deleted = greedy_deletion_set(g, scratch, same, stop_after_looks(k, looks));
    EXPECT_TRUE(leaves_two_clubs(g, deleted, scratch)) << "stopped after " << k << " looks";
    if (looks <= k) {
      EXPECT_EQ(deleted, unstopped);
    }
  }
}

TEST(Prune, StoppedPruneLeavesAValidSubset) {
  std::mt19937 coin(13);
  for (int i = 0; i < 100; ++i) {
    CompactGraph g = weighted_varied_graph(i);
    BallScratch scratch(g.size());
    std::mt19937_64 rng(i);
    std::vector<char> start = random_valid_set(g, coin, scratch, rng);
    std::vector<VertexId> order = prune_order(g, start, rng);
    for (int k = 0; k < 3; ++k) {
      int looks = 0;
      std::vector<char> deleted = start;
      bool done = prune(g, deleted, order, scratch, stop_after_looks(k, looks));
      EXPECT_EQ(done, looks <= k);
      EXPECT_TRUE(valid_deletion(g, deleted)) << small(g).edge_list() << "start " << letters_of(start);
      for (VertexId v = 0; v < g.size(); ++v)
        if (deleted[v]) {
          EXPECT_TRUE(start[v]) << "prune deleted " << v;
        }
      if (done) {
        EXPECT_EQ(returnable(g, deleted), "") << small(g).edge_list() << "start " << letters_of(start);
      }
    }
  }
  const CompactGraph g = random_sparse(4, 20000, 40000);
  BallScratch scratch(g.size());
  std::mt19937_64 rng(5);
  std::vector<char> start(g.size(), 0);
  ASSERT_TRUE(repair(g, start, kept_vertices(start), {}, scratch, rng));
  const std::vector<VertexId> order = prune_order(g, start, rng);
  // The first look is at the start of the first pass: later ones stop it
  // half way through a pass.
  for (int k : {1, 2, 3}) {
    int looks = 0;
    std::vector<char> deleted = start;
    EXPECT_FALSE(prune(g, deleted, order, scratch, stop_after_looks(k, looks))) << "after " << k << " looks";
    EXPECT_TRUE(leaves_two_clubs(g, deleted, scratch)) << "after " << k << " looks";
    EXPECT_LT(std::count(deleted.begin(), deleted.end(), 1), std::count(start.begin(), start.end(), 1));
  }
}

// can_return looks at the component the vertex joins and leaves the set
// as it found it.
//   a - b - c - d   with b deleted: a is alone, c - d a 2-club.
TEST(Prune, CanReturnChecksTheJoinedComponentAndRestoresTheSet) {
  CompactGraph g = letters("ab bc cd");
  BallScratch scratch(g.size());
  std::vector<char> deleted = set_of("ab", 4);
  EXPECT_TRUE(can_return(g, deleted, 0, scratch));  // a comes back alone
  EXPECT_TRUE(can_return(g, deleted, 1, scratch));  // b - c - d is a 2-club
  EXPECT_EQ(letters_of(deleted), "ab");
  deleted = set_of("b", 4);
  EXPECT_FALSE(can_return(g, deleted, 1, scratch));
  EXPECT_EQ(letters_of(deleted), "b");
}

}  // namespace
