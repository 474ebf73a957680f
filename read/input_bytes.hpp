// The bytes of an input stream, inflated when they are gzip data: the
// first two bytes decide (the gzip magic), not the file name.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <stdexcept>
#include <vector>

// The input cannot be read: a failed read, corrupt or cut-off gzip data.
struct UnreadableInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class InputBytes {
 public:
  explicit InputBytes(std::istream& in);
  ~InputBytes();
  InputBytes(const InputBytes&) = delete;
  InputBytes& operator=(const InputBytes&) = delete;

  // Puts up to `capacity` bytes at `out`; returns how many, 0 only at the
  // end of the input. Throws UnreadableInput.
  std::size_t read(char* out, std::size_t capacity);

  bool compressed() const { return inflater_ != nullptr; }

 private:
  struct Inflater;
  std::size_t read_raw(char* out, std::size_t capacity);
  std::size_t read_inflated(char* out, std::size_t capacity);

  std::istream& in_;
  std::vector<char> pending_;            // raw bytes read ahead to look at the magic
  std::size_t pending_at_ = 0;           // first byte of pending_ not handed on
  std::unique_ptr<Inflater> inflater_;   // set for gzip input
};
