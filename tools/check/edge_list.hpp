// The checker's own reader of the solver's edge-list format, so that a
// bad line can be reported with its file and line number.
//
// One edge per line as two names. A line that is empty or begins with '#'
// is skipped (tested before a trailing carriage return is stripped); then
// one trailing '\r' is dropped and the line is cut at single spaces, runs
// of spaces giving no empty names, a tab belonging to a name. Exactly two
// names are required. As in the solver, a line whose two names are equal is
// skipped and creates no vertex, and a line repeating an earlier pair in
// either order is skipped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Hash of a name that can be looked up without making a std::string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// A simple undirected graph; vertex ids follow the order in which names
// first appear, reading each line left to right.
struct EdgeGraph {
  std::vector<std::string> names;                                     // vertex name by id
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;  // vertex id by name
  std::vector<std::vector<int>> adjacent;       // neighbours by id, in edge-line order
  std::vector<std::pair<int, int>> edges;       // in line order, first name of the line first

  int vertex_count() const { return static_cast<int>(names.size()); }
};

// Parses the edge list `text` read from `source` (the name used in
// messages). Throws InputError "SOURCE:LINE: ..." at the first line that
// does not hold exactly two names.
EdgeGraph parse_edge_list(std::string_view text, const std::string& source);
