#include "check/staged_outputs.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "check/input_file.hpp"

namespace {

// Permission bits of a newly created output before the umask applies,
// those of a file made by an ordinary open(2).
constexpr mode_t kOutputMode = 0666;

// The template for mkstemp: a hidden name beside `path`.
std::string temporary_template(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return dir + "." + base + ".tmp-XXXXXX";
}

// Writes all of `content` to `fd`; false on error, with errno set.
bool write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t done = ::write(fd, content.data(), content.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

}  // namespace

StagedOutputs::~StagedOutputs() {
  for (const auto& [temporary, path] : staged_) std::remove(temporary.c_str());
}

void StagedOutputs::stage(const std::string& path, std::string_view content) {
  // A directory in the way would only fail at the rename, after other
  // outputs may already be in place.
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
    throw InputError("cannot write " + path + ": " + std::strerror(EISDIR));
  std::string temporary = temporary_template(path);
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw InputError("cannot write " + path + ": " + std::strerror(errno));
  staged_.emplace_back(temporary, path);
  mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, kOutputMode & ~mask) == 0 && write_all(fd, content);
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) throw InputError("cannot write " + path + ": " + std::strerror(error));
}

void StagedOutputs::commit() {
  while (!staged_.empty()) {
    const auto& [temporary, path] = staged_.front();
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
      throw InputError("cannot write " + path + ": " + std::strerror(errno));
    staged_.erase(staged_.begin());
  }
}
