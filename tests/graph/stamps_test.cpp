// Stamped marks: set marks stay set until the next clear, a clear unsets
// every mark, also across the wrap of the counter, and room made later
// starts clear.
#include "graph/stamps.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(Stamps, ClearUnsetsEveryMarkAlsoWhereTheCounterWraps) {
  const std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
  for (std::uint32_t start : {std::uint32_t{1}, top - 1, top}) {
    Stamps S;
    fit_stamps(S, 5);
    S.current = start;
    for (int round = 0; round < 4; ++round) {
      for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(stamped(S, i)) << start << " round " << round;
      stamp(S, 1);
      stamp(S, 3);
      EXPECT_TRUE(stamped(S, 1));
      EXPECT_TRUE(stamped(S, 3));
      EXPECT_FALSE(stamped(S, 2));
      clear_stamps(S);
      EXPECT_NE(S.current, 0u) << "0 is the value of a clear entry";
    }
  }
}

// A mark set long ago must not come back when the counter, wrapping, meets
// its stamp again.
TEST(Stamps, AnOldMarkStaysClearAfterTheWrap) {
  Stamps S;
  fit_stamps(S, 3);
  stamp(S, 2);
  std::uint32_t old = S.current;
  S.current = std::numeric_limits<std::uint32_t>::max();
  clear_stamps(S);
  ASSERT_LE(S.current, old);  // the counter wrapped to (or below) the old stamp
  for (; S.current < old; clear_stamps(S)) EXPECT_FALSE(stamped(S, 2));
  EXPECT_FALSE(stamped(S, 2));
}

TEST(Stamps, RoomMadeLaterStartsClear) {
  Stamps S;
  fit_stamps(S, 2);
  stamp(S, 0);
  fit_stamps(S, 6);
  EXPECT_TRUE(stamped(S, 0));
  for (std::size_t i = 1; i < 6; ++i) EXPECT_FALSE(stamped(S, i)) << i;
  fit_stamps(S, 3);  // never shrinks
  EXPECT_EQ(S.of.size(), 6u);
}

}  // namespace
