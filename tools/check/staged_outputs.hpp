// Output files that appear whole or not at all. Each file is first written
// to a temporary file in its own directory; commit() renames them all into
// place once every one is written, and a set that is not committed removes
// its temporary files, leaving any older file of the same name untouched.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class StagedOutputs {
 public:
  StagedOutputs() = default;
  StagedOutputs(const StagedOutputs&) = delete;
  StagedOutputs& operator=(const StagedOutputs&) = delete;
  ~StagedOutputs();

  // Writes `content` to a new temporary file beside `path`. Throws
  // InputError naming `path` when that fails.
  void stage(const std::string& path, std::string_view content);

  // Renames every staged file to its path. Throws InputError naming the
  // path when a rename fails; the files renamed before it stay.
  void commit();

 private:
  std::vector<std::pair<std::string, std::string>> staged_;  // (temporary path, final path)
};
