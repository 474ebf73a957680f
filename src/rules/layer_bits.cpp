#include "rules/layer_bits.hpp"

#include <algorithm>
#include <bit>
#include <cassert>

void layer_bits_prepare(const Graph& G, LayerBits& B) {
  assert(B.weight.size() == G.V.size());
  build_adjacency_bits(G, B.A);
  B.heavy.assign(B.A.words, 0);
  for (std::size_t x = 0; x < B.weight.size(); ++x)
    if (B.weight[x] != 1) B.heavy[x / 64] |= std::uint64_t{1} << (x % 64);
  B.seen.resize(B.A.words);
  for (auto& layer : B.layer) layer.resize(B.A.words);
}

namespace {

// The number of set bits of x, by adding neighbouring bit fields; inline,
// where std::popcount becomes a library call on a target without the
// instruction.
inline int count_bits(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

// The total weight of the positions set in both `bits` and `mask` (words
// each): one per position, and what the few heavy ones weigh beyond that.
long long bits_weight(const LayerBits& B, const std::uint64_t* bits, const std::uint64_t* mask) {
  long long sum = 0;
  for (std::size_t w = 0; w < B.A.words; ++w) {
    std::uint64_t both = bits[w] & mask[w];
    sum += count_bits(both);
    for (std::uint64_t word = both & B.heavy[w]; word != 0; word &= word - 1)
      sum += B.weight[w * 64 + std::countr_zero(word)] - 1;
  }
  return sum;
}

// to = the union of the rows of the positions in `from`, less `seen`; then
// seen takes in `to`.
void next_layer(LayerBits& B, const std::vector<std::uint64_t>& from, std::vector<std::uint64_t>& to) {
  std::fill(to.begin(), to.end(), 0);
  for (std::size_t w = 0; w < from.size(); ++w)
    for (std::uint64_t word = from[w]; word != 0; word &= word - 1) {
      const std::uint64_t* row = bit_row(B.A, w * 64 + std::countr_zero(word));
      for (std::size_t j = 0; j < to.size(); ++j) to[j] |= row[j];
    }
  for (std::size_t j = 0; j < to.size(); ++j) {
    to[j] &= ~B.seen[j];
    B.seen[j] |= to[j];
  }
}

}  // namespace

bool layer_bits_heavy(LayerBits& B, std::size_t v, long long k, long long sums[3]) {
  std::fill(B.seen.begin(), B.seen.end(), 0);
  B.seen[v / 64] |= std::uint64_t{1} << (v % 64);
  const std::uint64_t* row = bit_row(B.A, v);
  for (std::size_t j = 0; j < B.A.words; ++j) {
    B.layer[0][j] = row[j] & ~B.seen[j];
    B.seen[j] |= B.layer[0][j];
  }
  for (int i = 0; i < 3; ++i) {
    if (i > 0) next_layer(B, B.layer[i - 1], B.layer[i]);
    sums[i] = bits_weight(B, B.layer[i].data(), B.layer[i].data());
    if (sums[i] <= k) return false;
  }
  return true;
}

void layer_bits_passed(const LayerBits& B, int i, std::vector<long long>& passed) {
  passed.clear();
  const std::vector<std::uint64_t>& bits = B.layer[i];
  for (std::size_t w = 0; w < bits.size(); ++w)
    for (std::uint64_t word = bits[w]; word != 0; word &= word - 1)
      passed.push_back(bits_weight(B, bit_row(B.A, w * 64 + std::countr_zero(word)), B.layer[i + 1].data()));
}

void layer_bits_vertices(const Graph& G, const LayerBits& B, int i, std::vector<Vertex*>& out) {
  const std::vector<std::uint64_t>& bits = B.layer[i];
  for (std::size_t w = 0; w < bits.size(); ++w)
    for (std::uint64_t word = bits[w]; word != 0; word &= word - 1)
      out.push_back(G.V[w * 64 + std::countr_zero(word)]);
}
