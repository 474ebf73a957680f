// Output files that never destroy what they point at. A regular file is
// replaced whole: written to a fresh temporary file beside it (mkstemp) and
// renamed over it, so a reader sees the old file or the new one, never half
// of one, and the temporary is removed on every path out. A symlink is
// followed and its target replaced, so the link stays a link. What is not a
// regular file (a FIFO, a device, /dev/stdout on a pipe or a terminal) is
// written through, not replaced. "-", and a path naming the file that
// standard output already writes to, mean standard output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// How an output is written.
enum class OutputKind { standard_output, replaced, written_through };

struct OutputTarget {
  OutputKind kind = OutputKind::standard_output;
  std::string path;  // the file replaced (symlinks followed) or written through; empty for standard output
};

// Why the outputs may not be written as asked, or "" when they may: an
// output that is the input graph (`graph`, "-" for standard input), or
// the same target as another output. Files are compared by identity where
// they exist and by folder and name where they do not.
std::string output_clash(const std::string& graph, const std::vector<std::string>& outputs);

// Where `path` is written now.
OutputTarget plan_output(const std::string& path);

// Writes `content` to the target; false with errno set on failure, which
// leaves a replaced file as it was.
bool write_output(const OutputTarget& target, std::string_view content);
