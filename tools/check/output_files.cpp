#include "tools/check/output_files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "tools/check/input_file.hpp"

namespace {

// Permission bits of a newly created output before the umask applies,
// those of a file made by an ordinary open(2).
constexpr mode_t kOutputMode = 0666;

// Links followed before giving up, as the kernel's own limit for a path.
constexpr int kMaxLinkHops = 40;

// The signals that end a run from outside; they wait while temporary files
// exist, so that none is left behind.
constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

[[noreturn]] void fail(const std::string& path, int error) {
  throw InputError("cannot write " + path + ": " + std::strerror(error));
}

std::string directory_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The file a chain of symbolic links starting at `path` ends in, which need
// not exist; `path` itself when it is no link.
std::string link_target(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
    ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) fail(path, errno);
    // A link rewritten since the lstat: look at it again.
    if (static_cast<std::size_t>(length) == target.size()) continue;
    target.resize(static_cast<std::size_t>(length));
    current = !target.empty() && target[0] == '/' ? target : directory_of(current) + target;
  }
  fail(path, ELOOP);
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

// Closes `fd` after `ok` writing; throws naming `path` for either failure.
void close_written(int fd, bool ok, const std::string& path) {
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) fail(path, error);
}

void write_through(const OutputFile& file) {
  int fd = ::open(file.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) fail(file.path, errno);
  close_written(fd, write_all(fd, file.content), file.path);
}

// Where an output goes: written through, or replaced by renaming a
// temporary file onto `target`.
struct Destination {
  const OutputFile* file = nullptr;
  std::string target;  // empty for a file written through
};

Destination destination_of(const OutputFile& file) {
  // Asked first of the path itself, as the kernel resolves links such as
  // /dev/fd/N that name no path.
  struct stat info {};
  if (::stat(file.path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) fail(file.path, EISDIR);
    if (!S_ISREG(info.st_mode)) return {&file, ""};
  }
  return {&file, link_target(file.path)};
}

// The template for mkstemp: a hidden name beside `target`.
std::string temporary_template(const std::string& target) {
  std::string dir = directory_of(target);
  return dir + "." + target.substr(dir.size()) + ".tmp-XXXXXX";
}

// Temporary files not yet renamed, removed when it goes out of scope; the
// stop signals are blocked for as long as it lives.
class Temporaries {
 public:
  Temporaries() {
    sigset_t stop;
    sigemptyset(&stop);
    for (int signal : kStopSignals) sigaddset(&stop, signal);
    sigprocmask(SIG_BLOCK, &stop, &previous_);
  }
  ~Temporaries() {
    for (const std::string& name : names_)
      if (!name.empty()) ::unlink(name.c_str());
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
  }
  Temporaries(const Temporaries&) = delete;
  Temporaries& operator=(const Temporaries&) = delete;

  // A new temporary file beside `target`, open for writing, with the
  // permissions of a new output.
  int create(const Destination& d) {
    std::string name = temporary_template(d.target);
    int fd = ::mkstemp(name.data());
    if (fd < 0) fail(d.file->path, errno);
    names_.push_back(name);
    mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, kOutputMode & ~mask) != 0) close_written(fd, false, d.file->path);
    return fd;
  }

  // Renames the temporary files, in order of creation, onto `targets`; a
  // name renamed is emptied, so that only the rest are removed.
  void commit(const std::vector<const Destination*>& targets) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
      if (std::rename(names_[i].c_str(), targets[i]->target.c_str()) != 0) fail(targets[i]->file->path, errno);
      names_[i].clear();
    }
    names_.clear();
  }

 private:
  std::vector<std::string> names_;
  sigset_t previous_;
};

}  // namespace

void write_output_files(const std::vector<OutputFile>& files) {
  std::vector<Destination> destinations;
  for (const OutputFile& file : files) destinations.push_back(destination_of(file));
  std::vector<const Destination*> replaced;
  for (const Destination& d : destinations) {
    if (d.target.empty())
      write_through(*d.file);
    else
      replaced.push_back(&d);
  }
  if (replaced.empty()) return;
  Temporaries temporaries;
  for (const Destination* d : replaced) {
    int fd = temporaries.create(*d);
    close_written(fd, write_all(fd, d->file->content), d->file->path);
  }
  temporaries.commit(replaced);
}
