// libFuzzer target: arbitrary bytes go to the edge-list reader as the
// program's standard input; inputs that parse into a graph of at most 40
// vertices are solved in-process and the report is checked (solve_check.hpp).

#include <cstddef>
#include <cstdint>
#include <string>

#include "solve_check.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  solve_and_check(std::string(reinterpret_cast<const char*>(data), size), 40);
  return 0;
}
