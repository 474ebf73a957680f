#include "solve/run/memory.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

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
