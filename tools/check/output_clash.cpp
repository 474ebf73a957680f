/*
 * Decides from paths and file identities whether an output would land on an input or on another
 * output. Output identities are looked up once and kept in the order of `outputs`, so one index
 * serves both lists. The result describes the files as they stand at the call, so it protects them
 * only if asked before any output is written.
 */
#include "tools/check/output_clash.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "tools/check/input_file.hpp"

namespace {

constexpr const char* kStandardStream = "-";

struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool regular = false;
};

// The file `path` names, following links, or the standard stream `fd` for
// "-"; nothing when there is no such file.
std::optional<FileId> file_id(const std::string& path, int fd) {
  struct stat info {};
  int result = path == kStandardStream ? ::fstat(fd, &info) : ::stat(path.c_str(), &info);
  if (result != 0) return std::nullopt;
  return FileId{info.st_dev, info.st_ino, S_ISREG(info.st_mode)};
}

bool same_file(const std::optional<FileId>& a, const std::optional<FileId>& b) {
  // An identity that could not be obtained matches nothing, not even another missing one.
  return a && b && a->device == b->device && a->inode == b->inode;
}

std::string shown_input(const std::string& path) {
  return path == kStandardStream ? std::string("on ") + kStandardInputName : path;
}

}  // namespace

std::string output_clash(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs) {
  std::vector<std::optional<FileId>> output_ids;
  for (const NamedFile& output : outputs) output_ids.push_back(file_id(output.path, STDOUT_FILENO));
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    const NamedFile& output = outputs[o];
    for (const NamedFile& input : inputs) {
      std::optional<FileId> id = file_id(input.path, STDIN_FILENO);
      // Equal paths clash even when no such file exists or it is not a regular one. "-" is left
      // out because it means standard input on one side and standard output on the other.
      bool same_path = output.path != kStandardStream && output.path == input.path;
      // The regular-file condition lets a terminal serve as both standard input and standard
      // output without a clash.
      if (same_path || (id && id->regular && same_file(id, output_ids[o])))
        return output.role + " " + output.path + " would overwrite " + input.role + " " + shown_input(input.path);
    }
    for (std::size_t earlier = 0; earlier < o; ++earlier) {
      const NamedFile& other = outputs[earlier];
      if (other.path == kStandardStream && output.path == kStandardStream)
        return other.role + " and " + output.role + " cannot both go to standard output";
      if (other.path == output.path || same_file(output_ids[earlier], output_ids[o]))
        return other.role + " " + other.path + " and " + output.role + " " + output.path + " are the same file";
    }
  }
  return "";
}

// A path that names no existing file has no identity to match, so the result is false for it.
bool names_standard_output(const std::string& path) {
  return path == kStandardStream || same_file(file_id(path, STDOUT_FILENO), file_id(kStandardStream, STDOUT_FILENO));
}
