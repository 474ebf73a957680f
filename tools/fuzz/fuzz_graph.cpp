// libFuzzer target over graph structure rather than text: the bytes are
// decoded into an edge list, so every mutation changes the graph the
// solver sees. Byte 0 picks the vertex count: 2..14 (low seven bits, where
// the report is also checked for minimality by exhaustive search), or up
// to 30 with the high bit set. Every following pair of bytes is one line
// "u v" in input order, so the order of first appearance (the vertex ids)
// is fuzzed too; a pair naming one vertex twice, or repeating an edge, is
// written all the same and left to the reader.

#include <cstddef>
#include <cstdint>
#include <string>

#include "solve_check.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned n = (data[0] & 0x80) ? 15 + (data[0] & 0x7f) % 16 : 2 + (data[0] & 0x7f) % 13;
  std::string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    text += std::to_string(data[i] % n);
    text += ' ';
    text += std::to_string(data[i + 1] % n);
    text += '\n';
  }
  solve_and_check(text, 40);
  return 0;
}
