#include "check/pair_set.hpp"

#include <cassert>

namespace {

// Log2 of the fewest slots.
constexpr int kMinBits = 4;

// The table grows before more than this share of its slots is in use, so
// that probe runs stay short.
constexpr std::size_t kLoadNumerator = 1;
constexpr std::size_t kLoadDenominator = 2;

// Multiplier of Fibonacci hashing (2^64 over the golden ratio): the top bits
// of key * kGolden spread consecutive keys over the whole table.
constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

constexpr int kKeyBits = 64;

// The pair {a, b} as one number, smaller id in the high half.
std::uint64_t pair_key(int a, int b) {
  assert(a != b && a >= 0 && b >= 0);
  std::uint64_t low = static_cast<std::uint32_t>(a < b ? a : b);
  std::uint64_t high = static_cast<std::uint32_t>(a < b ? b : a);
  return low << 32 | high;
}

}  // namespace

PairSet::PairSet(std::size_t expected) {
  int bits = kMinBits;
  while ((std::size_t{1} << bits) * kLoadNumerator < expected * kLoadDenominator) ++bits;
  slots_.assign(std::size_t{1} << bits, 0);
  shift_ = kKeyBits - bits;
}

bool PairSet::insert(int a, int b) {
  if ((count_ + 1) * kLoadDenominator > slots_.size() * kLoadNumerator) grow();
  if (!place(pair_key(a, b))) return false;
  ++count_;
  return true;
}

bool PairSet::place(std::uint64_t key) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = static_cast<std::size_t>((key * kGolden) >> shift_);; i = (i + 1) & mask) {
    if (slots_[i] == key) return false;
    if (slots_[i] == 0) {
      slots_[i] = key;
      return true;
    }
  }
}

void PairSet::grow() {
  std::vector<std::uint64_t> old(slots_.size() * 2, 0);
  old.swap(slots_);
  --shift_;
  for (std::uint64_t key : old)
    if (key != 0) place(key);
}
