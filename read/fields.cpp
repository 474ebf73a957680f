/*
 * Cuts a line into fields without copying it and reads decimal counts from them. The scan in
 * next_field is the base: field_count repeats it, and is_blank asks field_count for a single
 * field, so all three agree on what separates.
 */
#include "read/fields.hpp"

namespace {

bool separates(char c, bool tabs) { return c == ' ' || (tabs && c == '\t'); }

}  // namespace

std::string_view next_field(std::string_view line, std::size_t& at, bool tabs) {
  while (at < line.size() && separates(line[at], tabs)) ++at;
  std::size_t start = at;
  while (at < line.size() && !separates(line[at], tabs)) ++at;
  return line.substr(start, at - start);
}

std::size_t field_count(std::string_view line, std::size_t most) {
  std::size_t at = 0, count = 0;
  while (count < most && !next_field(line, at, true).empty()) ++count;
  return count;
}

std::string_view without_return(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The '\r' goes first, since it is no separator and would count as a field.
bool is_blank(std::string_view line) { return field_count(without_return(line), 1) == 0; }

bool parse_count(std::string_view field, std::uint64_t limit, std::uint64_t& value) {
  if (field.empty()) return false;
  value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after each digit: with limit 50, "57" gives 5, then 57, and fails with 57 left in
    // `value`.
    if (value > limit) return false;
  }
  return true;
}

std::string expected_got(std::string_view what, std::string_view line) {
  std::string_view quoted = without_return(line.substr(0, QUOTED_LINE_BYTES));
  std::string text = "expected ";
  text += what;
  text += ", got \"";
  text += quoted;
  text += '"';
  return text;
}
