// Output files that never destroy what they point at. A regular file is
// replaced whole: written to a fresh temporary file beside it (mkstemp) and
// renamed over it, so a reader sees the old file or the new one, never half
// of one, and the temporary is removed on every path out. The content is
// synced to the disk before the rename, and the folder after it, so that a
// crash of the machine leaves the old file or the new one too. A symlink is
// followed and its target replaced, so the link stays a link; a dangling
// link's target is made, and a loop of links is an error. What is not a
// regular file (a FIFO, a device, /dev/stdout on a pipe or a terminal) is
// written through, not replaced. "-", and a path naming the file that
// standard output already writes to, mean standard output.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// How an output is written.
enum class OutputKind { standard_output, replaced, written_through };

struct OutputTarget {
  OutputKind kind = OutputKind::standard_output;
  std::string path;  // the file replaced (symlinks followed) or written through; empty for standard output
  int error = 0;     // why it cannot be written (an errno: a loop of links, a missing folder, a directory), 0 when it can
};

// A file the outputs may not overwrite, and what to call it in a message.
struct NamedInput {
  std::string path;  // "-" for standard input
  std::string what;  // "the input graph", "the --keep file", ...
};

// Why the outputs may not be written as asked, or "" when they may: an
// output that is one of the inputs, or the same target as another output.
// Files are compared by identity where they exist and by folder and name
// (symlinks followed) where they do not.
std::string output_clash(const std::vector<NamedInput>& inputs, const std::vector<std::string>& outputs);

// Where `path` is written now; `error` set when it cannot be, as far as
// can be told before writing.
OutputTarget plan_output(const std::string& path);

// Bytes an output sink gathers before it hands them on.
constexpr std::size_t OUTPUT_BLOCK_BYTES = std::size_t{1} << 20;

// The pieces of an output as they are made, handed on a block at a time,
// so that a large output is never held whole.
class OutputSink {
 public:
  // `write` takes a block and says whether it was written (errno set when not).
  explicit OutputSink(std::function<bool(std::string_view)> write) : write_(std::move(write)) {}

  void put(std::string_view piece) {
    buffer_ += piece;
    if (buffer_.size() >= OUTPUT_BLOCK_BYTES) flush();
  }
  void put(char c) {
    buffer_ += c;
    if (buffer_.size() >= OUTPUT_BLOCK_BYTES) flush();
  }
  // Hands on what is gathered; false once any block failed, with errno as
  // that failure left it. Blocks after a failure are dropped.
  bool flush();

 private:
  std::function<bool(std::string_view)> write_;
  std::string buffer_;
  bool ok_ = true;
  int error_ = 0;
};

// Makes an output by putting its pieces into the sink.
using OutputProducer = std::function<void(OutputSink&)>;

// Writes what `produce` makes to the target; false with errno set on
// failure, which leaves a replaced file as it was.
bool write_output(const OutputTarget& target, const OutputProducer& produce);

// write_output of a whole text.
bool write_output(const OutputTarget& target, std::string_view content);

// What `produce` makes, as one string.
std::string produced_text(const OutputProducer& produce);
