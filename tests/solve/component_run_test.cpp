// The bounds of one component as the engines move them: lower <= upper at
// every moment, whatever order the sides report in, and the component
// closes exactly when they meet.
#include <gtest/gtest.h>

#include "component_run.hpp"
#include "engine_fixtures.hpp"

namespace {

using namespace engine_fixtures;

// The path a - b - c - d: one deletion needed, {b} among the optimal sets.
struct PathRun {
  Component component;
  RunClock clock;
  ComponentRun run;
  PathRun() {
    component.graph = letters("ab bc cd");
    run.component = &component;
    run.clock = &clock;
  }
};

TEST(ComponentRun, ALowerBoundPastTheBestSetClosesAtIt) {
  PathRun p;
  offer_solution(p.run, set_of("b", 4), 1, ClosedBy::upper_side);
  // Proven for lighter sets only, a bound may pass the best: none is lighter.
  raise_lower(p.run, 3, ClosedBy::lower_side);
  EXPECT_EQ(p.run.lower.load(), 1);
  EXPECT_TRUE(p.run.closed.load());
  EXPECT_EQ(p.run.closed_by, ClosedBy::lower_side);
}

TEST(ComponentRun, BoundsMeetOnlyWhenEqual) {
  PathRun p;
  raise_lower(p.run, 1, ClosedBy::lower_side);
  EXPECT_EQ(p.run.lower.load(), 1);
  EXPECT_FALSE(p.run.closed.load()) << "no set known yet";
  offer_solution(p.run, set_of("bc", 4), 2, ClosedBy::upper_side);
  EXPECT_FALSE(p.run.closed.load());
  raise_lower(p.run, 0, ClosedBy::lower_side);
  EXPECT_EQ(p.run.lower.load(), 1) << "a bound never goes down";
  offer_solution(p.run, set_of("b", 4), 1, ClosedBy::upper_side);
  EXPECT_TRUE(p.run.closed.load());
  EXPECT_EQ(p.run.closed_by, ClosedBy::upper_side);
  EXPECT_EQ(letters_of(best_solution(p.run)), "b");
}

}  // namespace
