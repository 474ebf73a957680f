// libFuzzer target over the rule table: the first bytes choose which rules
// run and in which order, the rest is decoded into a graph as in
// fuzz_graph.cpp. Every rule is meant to keep some minimum solution, so the
// report must stay minimal whatever subset and order of rules is enabled;
// a failure here that the default table does not show points at one rule
// relying on an earlier one.
//
// Byte 0: vertex count as in fuzz_graph.cpp. Byte 1: number of table slots
// used (0..5). Bytes 2..6: one rule id each (0..5, 0 = none). Then pairs of
// bytes, one edge line each.

#include <cstddef>
#include <cstdint>
#include <string>

#include "solve_check.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t HEADER = 7;
  if (size < HEADER) return 0;
  const unsigned n = (data[0] & 0x80) ? 15 + (data[0] & 0x7f) % 16 : 2 + (data[0] & 0x7f) % 13;
  std::int32_t rules[RULE_SLOTS] = {};
  const unsigned used = data[1] % 6;
  for (unsigned i = 0; i < used; ++i) rules[i] = static_cast<std::int32_t>(data[2 + i] % 6);
  std::string text;
  for (std::size_t i = HEADER; i + 1 < size; i += 2) {
    text += std::to_string(data[i] % n);
    text += ' ';
    text += std::to_string(data[i + 1] % n);
    text += '\n';
  }
  solve_and_check(text, 40, rules);
  return 0;
}
