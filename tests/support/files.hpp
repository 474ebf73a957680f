// Files for the tests: whole-file reads and writes, and temporary files
// that are removed when they go out of scope.
#pragma once

#include <filesystem>
#include <string>

// The whole content of the file at `path`; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Replaces the content of the file at `path` with `content`.
void write_file(const std::filesystem::path& path, const std::string& content);

// A new file under /tmp holding `content`, removed on destruction. `path`
// is empty when no file could be made.
struct TempFile {
  explicit TempFile(const std::string& content = "");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  std::string path;
};
