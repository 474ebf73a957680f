// The threads a run gets by default follow the CPUs the process may use:
// a scheduler's or taskset's affinity mask caps them.
#include <gtest/gtest.h>
#include <sched.h>

#include "solve/settings/engine_settings.hpp"

namespace {

TEST(DefaultThreads, FollowTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one CPU: no mask to narrow";
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
    if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &two), ++taken;
  ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
  const unsigned narrowed = default_threads();
  sched_setaffinity(0, sizeof all, &all);
  EXPECT_EQ(narrowed, 2u);
  EXPECT_LE(default_threads(), static_cast<unsigned>(CPU_COUNT(&all)));
}

}  // namespace
