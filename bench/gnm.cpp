// twoclub_gnm: a uniform random graph G(n, m) as an edge list on standard
// output: m distinct edges without loops among the vertices 0..n-1, drawn
// from a seeded generator, so that the same arguments give the same file
// on every machine. Vertices that no edge meets do not appear.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Pairs drawn per edge wanted before repeats are dropped: in a sparse
// graph few draws repeat, and more rounds are drawn when too few are left.
constexpr double DRAW_MARGIN = 1.01;

// An unordered pair as one number, smaller end first.
std::uint64_t pair_key(std::uint64_t u, std::uint64_t v) { return u < v ? (u << 32) | v : (v << 32) | u; }

bool parse_count(const char* text, std::uint64_t& value) {
  char* end = nullptr;
  value = std::strtoull(text, &end, 10);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t n = 0, m = 0, seed = 1;
  if (argc < 3 || argc > 4 || !parse_count(argv[1], n) || !parse_count(argv[2], m) ||
      (argc == 4 && !parse_count(argv[3], seed)) || n < 2 || n > (1ULL << 32) || m > n * (n - 1) / 2) {
    std::fprintf(stderr, "usage: twoclub_gnm N M [SEED]  (2 <= N <= 2^32, M <= N(N-1)/2)\n");
    return 2;
  }
  std::mt19937_64 rng(seed);
  std::vector<std::uint64_t> keys;
  while (keys.size() < m) {
    std::uint64_t draws = static_cast<std::uint64_t>(static_cast<double>(m - keys.size()) * DRAW_MARGIN) + 1;
    for (std::uint64_t i = 0; i < draws; ++i) {
      std::uint64_t u = rng() % n, v = rng() % n;
      if (u != v) keys.push_back(pair_key(u, v));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  }
  // Which of the surplus pairs go is random too, and the file comes in random order.
  std::shuffle(keys.begin(), keys.end(), rng);
  keys.resize(m);
  std::string line;
  for (std::uint64_t key : keys) {
    line = std::to_string(key >> 32);
    line += ' ';
    line += std::to_string(key & 0xffffffffULL);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 3;
}
