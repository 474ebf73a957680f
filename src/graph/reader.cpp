#include "graph/reader.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graph/line_blocks.hpp"
#include "graph/name_lookup.hpp"
#include "graph/pair_set.hpp"
#include "graph/tokens.hpp"

// Reading runs in two passes. The first reads the lines, creates the
// vertices they name and keeps the two ends of every accepted line; the
// second counts the degrees, gives every new vertex room for exactly its
// edges, and builds the edges in line order. Both passes work in batches
// whose cache misses overlap: on a large input, nearly every name lookup,
// pair check and vertex record touched misses the cache.

namespace {

// Maximum fill of the name table's buckets: a short chain per bucket keeps
// a lookup to the first node most of the time.
constexpr float NAME_LOAD_FACTOR = 0.5F;

// Edges built per batch in the second pass.
constexpr std::size_t EDGE_BATCH = 64;

// Accepted lines whose edges are not built yet: the two ends of each, in
// line order. A deque, so that its blocks go back to the allocator as the
// edges are built.
using PendingEdges = std::deque<std::pair<Vertex*, Vertex*>>;

// Finds the vertex named `name` or creates it.
Vertex* resolve_name(Graph& G, GraphStore& store, std::string_view name) {
  auto found = G.name_map.find(name);
  if (found != G.name_map.end()) return found->second;
  auto slot = G.name_map.emplace(std::string(name), nullptr).first;
  slot->second = &store.vertices.emplace_back(G.n, slot->first);
  ++G.n;
  return slot->second;
}

// Resolves the names of a batch of lines (two names each, in line order)
// and records the lines whose pair is new in `pending`; leaves the batch
// empty. Names missing at the batch lookup are resolved in line order, so
// the vertices are created in order of first appearance.
void add_lines(Graph& G, GraphStore& store, PairSet& seen, NameBatch& batch, PendingEdges& pending) {
  look_up_names(G.name_map, batch);
  for (std::size_t i = 0; i < batch.size; ++i)
    if (!batch.found[i]) batch.found[i] = resolve_name(G, store, batch.names[i]);
  std::uintptr_t touched = 0;
  for (std::size_t i = 0; i < batch.size; i += 2) touched += seen.touch(batch.found[i], batch.found[i + 1]);
  volatile std::uintptr_t sink = touched;
  (void)sink;
  for (std::size_t i = 0; i < batch.size; i += 2)
    if (seen.insert(batch.found[i], batch.found[i + 1])) pending.emplace_back(batch.found[i], batch.found[i + 1]);
  batch.size = 0;
}

// Reads the lines of `in` up to the end or the first malformed one (then
// false, with `failure` filled in when given), creating the vertices they
// name and putting the ends of each accepted line into `pending`.
bool read_lines(std::istream& in, Graph& G, GraphStore& store, PendingEdges& pending, ParseFailure* failure) {
  LineBlocks blocks(in);
  PairSet seen;
  NameBatch batch;
  std::string_view lines, first, second;
  std::uint64_t line_number = 0;
  while (next_block(blocks, lines)) {
    while (!lines.empty()) {
      std::string_view line = take_line(lines);
      ++line_number;
      EdgeLine kind = split_edge_line(line, first, second);
      if (kind == EdgeLine::SKIPPED) continue;
      if (kind == EdgeLine::MALFORMED) {
        if (failure) *failure = {line_number, std::string(line.substr(0, PARSE_FAILURE_TEXT))};
        add_lines(G, store, seen, batch, pending);
        return false;
      }
      if (first == second) continue;
      batch.names[batch.size++] = first;
      batch.names[batch.size++] = second;
      if (batch.size == NAME_BATCH) add_lines(G, store, seen, batch, pending);
    }
    // The names of the batch are views into this block.
    add_lines(G, store, seen, batch, pending);
  }
  return true;
}

// Gives the vertices created by this read (ids from `first_id` on, at
// `store.vertices` from `first_new` on) room for exactly their pending
// edges, so that no adjacency list grows by copying.
void reserve_adjacency(Graph& G, GraphStore& store, std::uint64_t first_id, std::size_t first_new,
                       const PendingEdges& pending) {
  std::vector<std::uint64_t> degree(G.n - first_id, 0);
  for (auto [a, b] : pending) {
    if (a->id >= first_id) ++degree[a->id - first_id];
    if (b->id >= first_id) ++degree[b->id - first_id];
  }
  auto created = store.vertices.begin() + static_cast<std::ptrdiff_t>(first_new);
  for (std::uint64_t d : degree) (created++)->edges.reserve(d);
  G.E.reserve(G.E.size() + pending.size());
  G.V.reserve(G.V.size() + degree.size());
}

// Builds the pending edges in line order, a batch at a time: the ends'
// records are read first, together, before the edges go into them.
void build_edges(Graph& G, GraphStore& store, PendingEdges& pending) {
  while (!pending.empty()) {
    const std::size_t count = std::min(EDGE_BATCH, pending.size());
    std::uint64_t touched = 0;
    for (std::size_t i = 0; i < count; ++i)
      touched += pending[i].first->edges.size() + pending[i].second->edges.size();
    volatile std::uint64_t sink = touched;
    (void)sink;
    for (std::size_t i = 0; i < count; ++i) {
      auto [a, b] = pending.front();
      pending.pop_front();
      store.edges.emplace_back(G, G.m, a, b);
      ++G.m;
    }
  }
}

// Makes a read error on `in` throw for as long as it lives: with badbit in
// the exception mask, istream::read passes on the exception the stream
// buffer raised (the failed read with its errno, or std::bad_alloc) instead
// of only setting badbit, which the reader would take for the end of input.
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

bool read_edge_list(std::istream& in, Graph& G, GraphStore& store, ParseFailure* failure) {
  ThrowOnBadbit guard(in);
  const std::uint64_t first_id = G.n;
  const std::size_t first_new = store.vertices.size();
  G.name_map.max_load_factor(NAME_LOAD_FACTOR);
  PendingEdges pending;
  bool parsed = read_lines(in, G, store, pending, failure);
  // The lines before a malformed one are built too, as they were read.
  reserve_adjacency(G, store, first_id, first_new, pending);
  build_edges(G, store, pending);
  return parsed;
}
