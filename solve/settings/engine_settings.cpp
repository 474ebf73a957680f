#include "solve/settings/engine_settings.hpp"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>

namespace {

// The CPUs this process may run on (its affinity mask), 0 when unknown.
unsigned affinity_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return static_cast<unsigned>(CPU_COUNT(&set));
}

// The CPUs a cgroup's quota allows, rounded up, 0 when there is no quota:
// cgroup v2's cpu.max ("QUOTA PERIOD" or "max PERIOD"), else v1's
// cfs_quota_us and cfs_period_us.
unsigned quota_cpus() {
  double quota = -1, period = 0;
  std::ifstream v2("/sys/fs/cgroup/cpu.max");
  std::string first;
  if (v2 >> first >> period) {
    if (first == "max") return 0;
    try {
      quota = std::stod(first);
    } catch (...) {
      return 0;
    }
  } else {
    std::ifstream q("/sys/fs/cgroup/cpu/cpu.cfs_quota_us"), p("/sys/fs/cgroup/cpu/cpu.cfs_period_us");
    if (!(q >> quota) || !(p >> period)) return 0;
  }
  if (quota <= 0 || period <= 0) return 0;
  return static_cast<unsigned>(std::ceil(quota / period));
}

// Bytes of address space a worker thread is counted at (its stack, its
// share of the allocator's arenas and of a SAT solver).
constexpr rlim_t BYTES_PER_THREAD = rlim_t{128} << 20;

// The threads an address-space limit (ulimit -v) leaves room for, 0 when
// there is none.
unsigned address_space_threads() {
  struct rlimit limit {};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<unsigned>(std::max<rlim_t>(1, limit.rlim_cur / BYTES_PER_THREAD));
}

}  // namespace

unsigned default_threads() {
  unsigned threads = std::thread::hardware_concurrency();
  for (unsigned cap : {affinity_cpus(), quota_cpus(), address_space_threads()})
    if (cap > 0) threads = threads == 0 ? cap : std::min(threads, cap);
  return std::max(1u, threads);
}
