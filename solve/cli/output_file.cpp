#include "solve/cli/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "solve/cli/stop_signals.hpp"

namespace {

// Permission bits of a new output before the umask, those of a file made
// by an ordinary open(2).
constexpr mode_t NEW_FILE_MODE = 0666;

std::optional<struct stat> stat_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st;
}

std::optional<struct stat> stat_of(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return st;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The folder part of `path` ("." when it has none) and the name in it.
std::pair<std::string, std::string> split_path(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Links followed at most before a path counts as a loop, as the kernel does.
constexpr int MOST_LINKS = 40;

// The file `path` names once its symlinks are followed: the path itself
// when it is no link, else the end of its chain of links, which need not
// exist. Sets `error` (an errno) for a loop, or when the chain cannot be read.
std::string followed(std::string path, int& error) {
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) error = errno;
      return path;
    }
    if (!S_ISLNK(st.st_mode)) return path;
    if (links == MOST_LINKS) {
      error = ELOOP;
      return path;
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) {
      error = errno;
      return path;
    }
    target.resize(static_cast<std::size_t>(length));
    // A relative target is relative to the link's folder.
    if (target.empty() || target[0] != '/') target = split_path(path).first + "/" + target;
    path = std::move(target);
  }
}

// What tells two outputs apart: the file's identity where it exists, the
// resolved folder and name of what it links to where it does not; "-" is
// standard output.
std::string identity(const std::string& path) {
  if (path == "-") return "stdout";
  if (auto st = stat_of(path)) {
    if (auto out = stat_of(STDOUT_FILENO); out && S_ISREG(st->st_mode) && same_file(*st, *out)) return "stdout";
    return "file " + std::to_string(st->st_dev) + ":" + std::to_string(st->st_ino);
  }
  int error = 0;
  auto [folder, name] = split_path(followed(path, error));
  char resolved[PATH_MAX];
  return "path " + std::string(::realpath(folder.c_str(), resolved) ? resolved : folder.c_str()) + "/" + name;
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

// The mode a replacement gets: the replaced file's, or a new file's.
mode_t replacement_mode(const std::string& path) {
  if (auto st = stat_of(path)) return st->st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return NEW_FILE_MODE & ~mask;
}

// Writes what `produce` makes to `fd`; false on error, with errno set.
bool produce_into(int fd, const OutputProducer& produce) {
  OutputSink sink([fd](std::string_view block) { return write_all(fd, block); });
  produce(sink);
  return sink.flush();
}

// Makes a rename in `folder` last: the folder's entry is written to the
// disk. A folder that cannot be opened or synced (some file systems refuse)
// leaves the rename as the system keeps it.
void sync_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool replace_file(const std::string& path, const OutputProducer& produce) {
  auto [folder, name] = split_path(path);
  std::string temporary = folder + "/." + name + ".tmp-XXXXXX";
  // A second stop signal waits until the temporary is renamed or removed.
  HoldStopSignals hold;
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  // The content is on the disk before the rename makes it the file, so
  // that after a crash the file is the old one or the new one, whole.
  bool ok = ::fchmod(fd, replacement_mode(path)) == 0 && produce_into(fd, produce) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) ok = false, error = errno;
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false, error = errno;
  if (!ok) {
    ::unlink(temporary.c_str());
    errno = error;
    return false;
  }
  sync_folder(folder);
  return true;
}

bool write_through(const std::string& path, const OutputProducer& produce) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = produce_into(fd, produce);
  int error = errno;
  if (::close(fd) != 0 && ok) ok = false, error = errno;
  errno = error;
  return ok;
}

}  // namespace

std::string output_clash(const std::vector<NamedInput>& inputs, const std::vector<std::string>& outputs) {
  std::vector<std::string> seen;
  for (const std::string& path : outputs) {
    for (const NamedInput& named : inputs) {
      std::optional<struct stat> input = named.path == "-" ? stat_of(STDIN_FILENO) : stat_of(named.path);
      if (path != "-" && input && S_ISREG(input->st_mode))
        if (auto st = stat_of(path); st && same_file(*st, *input))
          return path + " is " + named.what + "; refusing to overwrite it";
    }
    std::string id = identity(path);
    for (std::size_t i = 0; i < seen.size(); ++i)
      if (seen[i] == id) return "two outputs go to " + path + "; give each its own file";
    seen.push_back(id);
  }
  return "";
}

OutputTarget plan_output(const std::string& path) {
  if (path == "-" || identity(path) == "stdout") return {OutputKind::standard_output, ""};
  // A symlink's target is written, not the link, made when it is missing.
  int error = 0;
  const std::string target = followed(path, error);
  if (error != 0) return {OutputKind::replaced, target, error};
  auto st = stat_of(target);
  if (st && S_ISDIR(st->st_mode)) return {OutputKind::written_through, target, EISDIR};
  if (st && !S_ISREG(st->st_mode))
    return {OutputKind::written_through, target, ::access(target.c_str(), W_OK) == 0 ? 0 : errno};
  // The temporary and the rename need the folder.
  const std::string folder = split_path(target).first;
  return {OutputKind::replaced, target, ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno};
}

bool OutputSink::flush() {
  if (ok_ && !buffer_.empty()) {
    ok_ = write_(buffer_);
    if (!ok_) error_ = errno;
  }
  buffer_.clear();
  if (!ok_) errno = error_;
  return ok_;
}

bool write_output(const OutputTarget& target, const OutputProducer& produce) {
  if (target.error != 0) {
    errno = target.error;
    return false;
  }
  switch (target.kind) {
    case OutputKind::standard_output: {
      OutputSink sink([](std::string_view block) {
        std::cout.write(block.data(), static_cast<std::streamsize>(block.size()));
        std::cout.flush();
        if (!std::cout) errno = EIO;
        return static_cast<bool>(std::cout);
      });
      produce(sink);
      return sink.flush();
    }
    case OutputKind::replaced:
      return replace_file(target.path, produce);
    case OutputKind::written_through:
      return write_through(target.path, produce);
  }
  return false;
}

bool write_output(const OutputTarget& target, std::string_view content) {
  return write_output(target, [content](OutputSink& sink) { sink.put(content); });
}

std::string produced_text(const OutputProducer& produce) {
  std::string text;
  OutputSink sink([&text](std::string_view block) {
    text += block;
    return true;
  });
  produce(sink);
  sink.flush();
  return text;
}
