#include "graph/reader.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graph/tokens.hpp"

namespace {

// The unordered vertex pairs already read, for the duplicate-line check:
// an open-addressing table of (smaller id, larger id), so that recording a
// pair costs no allocation of its own.
class PairSet {
 public:
  PairSet() : slots_(1024, EMPTY) {}

  // Records the pair; false when it was there already.
  bool insert(std::uint64_t a, std::uint64_t b) {
    if (2 * (size_ + 1) > slots_.size()) grow();
    if (!place(slots_, {a, b})) return false;
    ++size_;
    return true;
  }

 private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  static constexpr Key EMPTY{NOT_LISTED, NOT_LISTED};

  static std::size_t hash(const Key& k) {
    std::uint64_t h = k.first * 0x9E3779B97F4A7C15ULL ^ (k.second + 0x632BE59BD9B4E019ULL);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }

  // Puts k into table (size a power of two) unless it is there.
  static bool place(std::vector<Key>& table, const Key& k) {
    std::size_t mask = table.size() - 1;
    for (std::size_t i = hash(k) & mask;; i = (i + 1) & mask) {
      if (table[i] == k) return false;
      if (table[i] == EMPTY) {
        table[i] = k;
        return true;
      }
    }
  }

  void grow() {
    std::vector<Key> bigger(2 * slots_.size(), EMPTY);
    for (const Key& k : slots_)
      if (k != EMPTY) place(bigger, k);
    slots_.swap(bigger);
  }

  std::vector<Key> slots_;
  std::size_t size_ = 0;
};

// Finds the vertex named `name` or creates it; `key` is a reused buffer.
Vertex* resolve_name(Graph& G, GraphStore& store, std::string& key, std::string_view name) {
  key.assign(name);
  auto [slot, inserted] = G.name_map.try_emplace(key, nullptr);
  if (inserted) {
    slot->second = &store.vertices.emplace_back(G.n, key);
    ++G.n;
  }
  return slot->second;
}

// Makes a read error on `in` throw for as long as it lives: with badbit in
// the exception mask, std::getline passes on the exception the stream
// buffer raised (the failed read with its errno, or std::bad_alloc) instead
// of only setting badbit, which the loop would take for the end of input.
class ThrowOnBadbit {
 public:
  explicit ThrowOnBadbit(std::istream& in) : in_(in) {
    assert(in_.exceptions() == std::ios::goodbit);
    in_.exceptions(std::ios::badbit);
  }
  // An empty mask never throws, whatever state the stream is left in.
  ~ThrowOnBadbit() { in_.exceptions(std::ios::goodbit); }
  ThrowOnBadbit(const ThrowOnBadbit&) = delete;
  ThrowOnBadbit& operator=(const ThrowOnBadbit&) = delete;

 private:
  std::istream& in_;
};

}  // namespace

bool read_edge_list(std::istream& in, Graph& G, GraphStore& store) {
  ThrowOnBadbit guard(in);
  std::string line;
  std::string key;
  std::vector<std::string_view> tokens;
  PairSet seen;
  while (std::getline(in, line)) {
    if (!tokenize_line(line, tokens)) continue;
    if (tokens.size() != 2) return false;
    if (tokens[0] == tokens[1]) continue;
    Vertex* a = resolve_name(G, store, key, tokens[0]);
    Vertex* b = resolve_name(G, store, key, tokens[1]);
    if (!seen.insert(std::min(a->id, b->id), std::max(a->id, b->id))) continue;
    store.edges.emplace_back(G, G.m, a, b);
    ++G.m;
  }
  return true;
}
