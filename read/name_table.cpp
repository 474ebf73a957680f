/*
 * Gives names consecutive ids through two indexes over one list, names_, whose positions are the
 * ids. Plain numbers below the limit go through numeric_, other names through slots_, and both
 * draw the next id from the length of names_. Lookup must split names the same way as insertion,
 * or a stored name would not be found.
 */
#include "read/name_table.hpp"

#include <algorithm>
#include <functional>

namespace {

// Slots of a fresh hash table.
constexpr std::size_t FIRST_SLOTS = 1024;

}  // namespace

bool plain_number(std::string_view text, std::uint64_t limit, std::uint64_t& value) {
  // "007" is refused here and so is hashed as text, which keeps it a different vertex from "7".
  if (text.empty() || (text[0] == '0' && text.size() > 1)) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value >= limit) return false;
  }
  return true;
}

NameTable::NameTable(const ReadWatch* watch) : slots_(FIRST_SLOTS), watch_(watch) {}

void NameTable::make_room() {
  if (names_.size() < names_.capacity()) return;
  const std::size_t capacity = std::max<std::size_t>(FIRST_SLOTS, 2 * names_.capacity());
  check_watch(watch_, capacity * sizeof(std::string));
  names_.reserve(capacity);
}

std::size_t NameTable::slot_of(std::string_view name, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const auto tag = static_cast<std::uint32_t>(hash);
  // Linear probing, wrapping by the mask; it ends because at least half the slots are empty. The
  // stored hash bits are compared first to spare most string comparisons.
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.id == NO_NAME || (slot.hash == tag && names_[slot.id] == name)) return at;
  }
}

void NameTable::grow() {
  check_watch(watch_, 2 * slots_.size() * sizeof(Slot));
  std::vector<Slot> old(2 * slots_.size());
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.id == NO_NAME) continue;
    // Hashed anew from the name, as a slot keeps only 32 bits of the hash.
    std::size_t at = std::hash<std::string_view>{}(names_[slot.id]) & mask;
    while (slots_[at].id != NO_NAME) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

bool NameTable::numeric(std::string_view name, std::uint64_t& value) {
  return plain_number(name, NUMERIC_NAME_LIMIT, value);
}

VertexId NameTable::id_of_number(std::uint64_t value) {
  if (value >= numeric_.size()) numeric_.resize(std::max<std::size_t>(value + 1, 2 * numeric_.size()), 0);
  VertexId& entry = numeric_[value];
  if (entry == 0) {
    // A plain number is its own decimal text.
    make_room();
    names_.push_back(std::to_string(value));
    // Taken after the push, so it is id + 1, and 0 stays free to mean unnamed.
    entry = size();
  }
  return entry - 1;
}

VertexId NameTable::id_of(std::string_view name) {
  std::uint64_t value = 0;
  if (numeric(name, value)) return id_of_number(value);
  const std::size_t hash = std::hash<std::string_view>{}(name);
  Slot& slot = slots_[slot_of(name, hash)];
  if (slot.id != NO_NAME) return slot.id;
  make_room();
  slot = {static_cast<std::uint32_t>(hash), size()};
  names_.emplace_back(name);
  // Growth comes last because it replaces slots_, which `slot` refers to. With 1024 slots, the
  // 513th hashed name doubles them.
  if (2 * ++hashed_ > slots_.size()) grow();
  return size() - 1;
}

VertexId NameTable::find(std::string_view name) const {
  std::uint64_t value = 0;
  if (plain_number(name, NUMERIC_NAME_LIMIT, value))
    return value < numeric_.size() && numeric_[value] != 0 ? numeric_[value] - 1 : NO_NAME;
  return slots_[slot_of(name, std::hash<std::string_view>{}(name))].id;
}

std::vector<std::string> NameTable::take_names() {
  std::vector<std::string> names = std::move(names_);
  names_.clear();
  numeric_.clear();
  slots_.assign(FIRST_SLOTS, Slot{});
  hashed_ = 0;
  return names;
}
