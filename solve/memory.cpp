#include "memory.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "stop.hpp"

namespace {

std::atomic<bool> shedding{false};  // the engines were asked to shed their solvers

}  // namespace

std::size_t machine_bytes() {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long page = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && page > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(page) : 0;
}

std::size_t resident_bytes() {
  // Read with plain calls: when memory is short, a stream could not be made.
  int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[128];
  ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (got <= 0) return 0;
  text[got] = '\0';
  // "size resident shared ...", in pages.
  char* rest = nullptr;
  std::strtoull(text, &rest, 10);
  unsigned long long pages = std::strtoull(rest, nullptr, 10);
  long page = ::sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(page) : 0;
}

bool memory_is_short() { return shedding.load(std::memory_order_relaxed); }

void ask_to_shed_memory() { shedding = true; }

void stop_shedding() { shedding = false; }

void watch_memory(std::size_t limit_bytes) {
  if (limit_bytes == 0) return;
  std::size_t resident = resident_bytes();
  if (resident > limit_bytes) request_stop(StopCause::memory);
  if (static_cast<double>(resident) > SHED_FRACTION * static_cast<double>(limit_bytes)) ask_to_shed_memory();
}
