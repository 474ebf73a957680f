// Feeding a solver from a clause store: a feed told to stop leaves the
// store's mark exactly past the clauses it added, so that the next feed
// adds the rest and none twice.
#include <gtest/gtest.h>

#include <cadical.hpp>

#include <vector>

#include "engine_fixtures.hpp"
#include "solve/engines/sat_solver.hpp"

namespace {

using namespace engine_fixtures;

TEST(AddNewClauses, StoppedFeedMarksExactlyWhatItAdded) {
  // Ternary clauses over fresh variables: the solver keeps every one.
  const int clauses = 100000;
  ClauseStore store;
  for (int i = 0; i < clauses; ++i) store.clauses.push_back({3 * i + 1, 3 * i + 2, 3 * i + 3});
  for (int k : {0, 1, 2}) {
    CaDiCaL::Solver solver;
    std::size_t taken = 0;
    int looks = 0;
    EXPECT_FALSE(add_new_clauses(store, taken, solver, stop_after_looks(k, looks))) << "after " << k << " looks";
    EXPECT_LT(taken, store.clauses.size());
    EXPECT_EQ(solver.irredundant(), static_cast<std::int64_t>(taken));
    EXPECT_TRUE(add_new_clauses(store, taken, solver));
    EXPECT_EQ(taken, store.clauses.size());
    EXPECT_EQ(solver.irredundant(), static_cast<std::int64_t>(clauses));
  }
}

}  // namespace
