#include "graph/reader.hpp"

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "graph/tokens.hpp"

namespace {

// Unordered pair of vertex ids, smaller first, for the duplicate-line check.
struct IdPairHash {
  std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const {
    return std::hash<std::uint64_t>()(p.first * 0x9E3779B97F4A7C15ULL ^ p.second);
  }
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

}  // namespace

bool read_edge_list(std::istream& in, Graph& G, GraphStore& store) {
  std::string line;
  std::string key;
  std::vector<std::string_view> tokens;
  std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, IdPairHash> seen;
  while (std::getline(in, line)) {
    if (!tokenize_line(line, tokens)) continue;
    if (tokens.size() != 2) return false;
    if (tokens[0] == tokens[1]) continue;
    Vertex* a = resolve_name(G, store, key, tokens[0]);
    Vertex* b = resolve_name(G, store, key, tokens[1]);
    auto ids = a->id < b->id ? std::make_pair(a->id, b->id) : std::make_pair(b->id, a->id);
    if (!seen.insert(ids).second) continue;
    store.edges.emplace_back(G, G.m, a, b);
    ++G.m;
  }
  return true;
}
