/*
 * Moves whole files in binary mode, so bytes pass unchanged, and gives each temporary file a name
 * reserved on disk before its content is written.
 */
#include "support/files.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

TempFile::TempFile(const std::string& content) {
  char name[] = "/tmp/twoclub-test-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return;
  // Only the name is needed from here on, since write_file opens the file again.
  close(fd);
  path = name;
  write_file(path, content);
}

TempFile::~TempFile() {
  if (!path.empty()) std::remove(path.c_str());
}
