/*
 * Turns per-vertex input text into data indexed by the vertex ids of an EdgeGraph. Both readers
 * pass a lambda to for_each_entry, which supplies each entry's fields and an error prefix. The
 * lambda checks the line's form before looking up the name, so a malformed line throws even when
 * its name is unknown.
 */
#include "tools/check/vertex_claims.hpp"

#include <charconv>

#include "tools/check/input_file.hpp"

namespace {

// The fields of `line` split at spaces and tabs, without a trailing '\r'.
std::vector<std::string_view> fields_of(std::string_view line) {
  // The fields are views into the caller's text, which must outlive them.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    std::size_t end = line.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(start, end - start));
    at = end;
  }
  return fields;
}

// Calls `take(fields, where)` on each line of `text` that is not skipped.
template <typename Take>
void for_each_entry(std::string_view text, const std::string& source, Take take) {
  std::size_t line_number = 0;
  for (std::string_view line : split_lines(text)) {
    ++line_number;
    // Only a '#' in the very first column makes a comment; after a leading space it is part of a
    // field.
    if (!line.empty() && line[0] == '#') continue;
    std::vector<std::string_view> fields = fields_of(line);
    if (!fields.empty()) take(fields, source + ":" + std::to_string(line_number) + ": ");
  }
}

int vertex_named(const EdgeGraph& g, std::string_view name) {
  auto found = g.ids.find(name);
  return found == g.ids.end() ? -1 : found->second;
}

}  // namespace

// `costs` needs a slot for every vertex id; entries of unnamed vertices keep their values, and a
// throw leaves earlier lines' costs set.
void read_vertex_costs(std::string_view text, const std::string& source, const EdgeGraph& g,
                       std::vector<std::int64_t>& costs) {
  std::vector<bool> given(g.names.size(), false);
  for_each_entry(text, source, [&](const std::vector<std::string_view>& fields, const std::string& where) {
    std::int64_t cost = 0;
    // "12x" stops the parse before the field's end. An overflowing number reaches the end but
    // leaves cost at 0, so cost < 1 rejects it.
    const bool number = fields.size() == 2 &&
                        std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), cost).ptr ==
                            fields[1].data() + fields[1].size();
    if (!number || cost < 1 || fields[1][0] == '+') throw InputError(where + "expected \"name cost\", a positive integer cost");
    int v = vertex_named(g, fields[0]);
    // Repeats of an unknown name therefore pass unreported.
    if (v < 0) return;
    if (given[v]) throw InputError(where + "a second cost for \"" + std::string(fields[0]) + "\"");
    given[v] = true;
    costs[v] = cost;
  });
}

std::vector<bool> read_kept_vertices(std::string_view text, const std::string& source, const EdgeGraph& g) {
  std::vector<bool> kept(g.names.size(), false);
  for_each_entry(text, source, [&](const std::vector<std::string_view>& fields, const std::string& where) {
    if (fields.size() != 1) throw InputError(where + "expected one name a line");
    int v = vertex_named(g, fields[0]);
    // Naming a vertex twice is harmless here.
    if (v >= 0) kept[v] = true;
  });
  return kept;
}
