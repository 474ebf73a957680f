// Vertex ids for names, given in order of first appearance. Names that are
// plain decimal numbers (no sign, no leading zero) below NUMERIC_NAME_LIMIT
// are looked up in an array indexed by their value, every other name in an
// open-addressing hash table: numbered edge lists, the common case, never
// hash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graph/compact_graph.hpp"
#include "read/read_watch.hpp"

// Numeric names below this value take the array; it bounds that array's
// size whatever the names are (four bytes an entry).
constexpr std::uint32_t NUMERIC_NAME_LIMIT = std::uint32_t{1} << 23;

class NameTable {
 public:
  // `watch` (may be null) is asked before the table grows.
  explicit NameTable(const ReadWatch* watch = nullptr);

  // The id of `name`, created (the next id) when the name is new.
  VertexId id_of(std::string_view name);

  // The value of `name` when it takes the array (a plain number below
  // NUMERIC_NAME_LIMIT); false otherwise.
  static bool numeric(std::string_view name, std::uint64_t& value);

  // Asks for the array entry of `value` ahead of id_of_number, so that the
  // cache misses of several lines overlap.
  void prefetch_number(std::uint64_t value) const {
    if (value < numeric_.size()) __builtin_prefetch(numeric_.data() + value);
  }

  // id_of for a name that is numeric with this value.
  VertexId id_of_number(std::uint64_t value);

  // The id of `name`, or NO_NAME when it has none.
  VertexId find(std::string_view name) const;

  VertexId size() const { return static_cast<VertexId>(names_.size()); }

  // The names by id; the table is left empty.
  std::vector<std::string> take_names();

  static constexpr VertexId NO_NAME = ~VertexId{0};

 private:
  struct Slot {
    std::uint32_t hash = 0;  // low bits of the name's hash
    VertexId id = NO_NAME;   // NO_NAME for an empty slot
  };
  void grow();
  // Room for one more name.
  void make_room();
  std::size_t slot_of(std::string_view name, std::size_t hash) const;

  std::vector<VertexId> numeric_;  // id + 1 by value, 0 when unnamed
  std::vector<Slot> slots_;        // a power of two of them, at most half full
  std::size_t hashed_ = 0;         // names held in slots_
  std::vector<std::string> names_;
  const ReadWatch* watch_;
};

// The value of `text` when it is a plain decimal number below `limit`
// (no sign, no leading zero unless it is "0"); false otherwise.
bool plain_number(std::string_view text, std::uint64_t limit, std::uint64_t& value);
