/*
 * Turns lists of vertex names into per-vertex entries of a costs or kept vector. Each reader first
 * builds an index from name to vertex, then hands for_each_line a callback that judges one line's
 * fields and writes the entry. The callback answers with an empty string to go on, or with what it
 * expected, which ends the reading and becomes the failure message. Exceptions from reading are
 * turned into a ReadFailure and false, while entries set by earlier lines stay set.
 */
#include "read/vertex_lists.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

#include "read/fields.hpp"
#include "read/text_lines.hpp"

namespace {

using NameIndex = std::unordered_map<std::string_view, VertexId>;

// The index of the graph's names; false when memory ran out making it.
bool index_names(const GraphInput& input, NameIndex& index, ReadFailure& failure) {
  try {
    index.reserve(input.names.size());
    // The keys are views into input.names, so the names must stay unchanged while the index is in
    // use. emplace keeps the first entry if a name occurs twice, so the lowest vertex would win.
    for (VertexId v = 0; v < input.names.size(); ++v) index.emplace(input.names[v], v);
  } catch (const std::bad_alloc&) {
    failure = {0, "out of memory", false};
    return false;
  }
  return true;
}

// Calls `take(fields, count)` on the fields of each line that is not
// skipped (at most three fields are cut); stops at the first line `take`
// refuses, setting `failure`.
template <typename Take>
bool for_each_line(std::istream& in, ReadFailure& failure, const ReadWatch& watch, Take take) {
  // Declared outside the try so that the ReadStopped handler can still ask for the line number. It
  // is filled inside, because making the block buffer can itself run out of memory.
  std::unique_ptr<TextLines> lines_held;
  try {
    lines_held = std::make_unique<TextLines>(in, &watch);
    TextLines& lines = *lines_held;
    std::string_view line;
    while (lines.next(line)) {
      if ((!line.empty() && line[0] == '#') || is_blank(line)) continue;
      std::string_view text = without_return(line);
      std::string_view fields[3];
      std::size_t at = 0, count = 0;
      // The third field is cut only to notice a surplus: "a 3 x y" gives count 3, which both
      // callbacks refuse.
      for (auto& field : fields)
        if (!(field = next_field(text, at, true)).empty()) ++count;
      std::string what = take(fields, count);
      if (!what.empty()) {
        failure = {lines.line_number(), expected_got(what, line)};
        return false;
      }
    }
  } catch (const UnreadableInput& e) {
    failure = {0, e.what(), false};
    return false;
  } catch (const LineTooLong& e) {
    failure = line_too_long(e);
    return false;
  } catch (const ReadStopped& e) {
    failure = stopped_at(e.cause, lines_held ? lines_held->line_number() + 1 : 1);
    return false;
  } catch (const std::bad_alloc&) {
    failure = {0, "out of memory", false};
    return false;
  }
  return true;
}

template <typename Read>
bool on_file(const std::string& path, ReadFailure& failure, Read read) {
  if (path == "-") return read(std::cin);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    failure = {0, std::strerror(errno), false, true};
    return false;
  }
  return read(file);
}

}  // namespace

bool read_costs(std::istream& in, const GraphInput& input, std::vector<std::int64_t>& costs, ReadFailure& failure,
                const ReadWatch& watch) {
  NameIndex index;
  if (!index_names(input, index, failure)) return false;
  std::vector<char> given(input.names.size(), 0);
  const std::string what = "\"name cost\", the cost an integer from 1 to " + std::to_string(MOST_COST);
  return for_each_line(in, failure, watch, [&](const std::string_view* fields, std::size_t count) -> std::string {
    std::uint64_t cost = 0;
    // The form is checked before the name is looked up, so a malformed line is refused even when
    // its name is not in the graph. Zero parses as a count and needs its own test.
    if (count != 2 || !parse_count(fields[1], static_cast<std::uint64_t>(MOST_COST), cost) || cost == 0)
      return what;
    auto found = index.find(fields[0]);
    if (found == index.end()) return "";
    // Only names of the graph reach this test: a second "a 3" for a vertex a is refused even with
    // the same cost, while an unknown name may repeat.
    if (given[found->second]) return "each name once";
    given[found->second] = 1;
    costs[found->second] = static_cast<std::int64_t>(cost);
    return "";
  });
}

bool read_kept(std::istream& in, const GraphInput& input, std::vector<char>& kept, ReadFailure& failure,
               const ReadWatch& watch) {
  NameIndex index;
  if (!index_names(input, index, failure)) return false;
  return for_each_line(in, failure, watch, [&](const std::string_view* fields, std::size_t count) -> std::string {
    if (count != 1) return "one name a line";
    auto found = index.find(fields[0]);
    // Setting the flag twice changes nothing, so repeated names are accepted here, unlike in the
    // costs.
    if (found != index.end()) kept[found->second] = 1;
    return "";
  });
}

bool read_costs_file(const std::string& path, const GraphInput& input, std::vector<std::int64_t>& costs,
                     ReadFailure& failure, const ReadWatch& watch) {
  return on_file(path, failure, [&](std::istream& in) { return read_costs(in, input, costs, failure, watch); });
}

bool read_kept_file(const std::string& path, const GraphInput& input, std::vector<char>& kept,
                    ReadFailure& failure, const ReadWatch& watch) {
  return on_file(path, failure, [&](std::istream& in) { return read_kept(in, input, kept, failure, watch); });
}
