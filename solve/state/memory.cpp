#include "solve/state/memory.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

std::size_t machine_bytes() {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long page = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && page > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(page) : 0;
}

namespace {

// The peak resident set size, which the kernel keeps without /proc.
std::size_t peak_resident_bytes() {
  struct rusage usage {};
  if (::getrusage(RUSAGE_SELF, &usage) != 0 || usage.ru_maxrss <= 0) return 0;
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // reported in kilobytes
}

}  // namespace

std::size_t address_space_bytes() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t resident_bytes() {
  // Read with plain calls: when memory is short, a stream could not be made.
  int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return peak_resident_bytes();
  char text[128];
  ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (got <= 0) return peak_resident_bytes();
  text[got] = '\0';
  // "size resident shared ...", in pages.
  char* rest = nullptr;
  std::strtoull(text, &rest, 10);
  unsigned long long pages = std::strtoull(rest, nullptr, 10);
  long page = ::sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(page) : 0;
}
