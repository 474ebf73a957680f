#include "check/edge_list.hpp"

#include <unordered_set>

#include "check/input_file.hpp"

namespace {

// Cuts one line into its names; false for a line to skip (empty or '#').
bool line_names(std::string_view line, std::vector<std::string_view>& names) {
  names.clear();
  if (line.empty() || line[0] == '#') return false;
  if (line.back() == '\r') line.remove_suffix(1);
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t space = line.find(' ', start);
    if (space == std::string_view::npos) space = line.size();
    if (space > start) names.push_back(line.substr(start, space - start));
    start = space + 1;
  }
  return true;
}

// The id of `name`, creating the vertex when it is new.
int vertex_id(EdgeGraph& g, std::string_view name) {
  auto [it, created] = g.ids.try_emplace(std::string(name), g.vertex_count());
  if (created) {
    g.names.emplace_back(name);
    g.adjacent.emplace_back();
  }
  return it->second;
}

std::string bad_line_message(const std::string& source, std::size_t line_number,
                             const std::vector<std::string_view>& names) {
  std::string message = source + ":" + std::to_string(line_number) +
                        ": expected two names separated by spaces, found " +
                        std::to_string(names.size());
  for (std::string_view name : names) {
    if (name.find('\t') != std::string_view::npos) {
      message += " (a tab is part of a name)";
      break;
    }
  }
  return message;
}

}  // namespace

EdgeGraph parse_edge_list(std::string_view text, const std::string& source) {
  EdgeGraph g;
  std::unordered_set<unsigned long long> seen;  // smaller id << 32 | larger id
  std::vector<std::string_view> names;
  std::size_t line_number = 0;
  for (std::string_view line : split_lines(text)) {
    ++line_number;
    if (!line_names(line, names)) continue;
    if (names.size() != 2) throw InputError(bad_line_message(source, line_number, names));
    if (names[0] == names[1]) continue;
    int a = vertex_id(g, names[0]);
    int b = vertex_id(g, names[1]);
    unsigned long long low = static_cast<unsigned>(a < b ? a : b);
    unsigned long long high = static_cast<unsigned>(a < b ? b : a);
    if (!seen.insert(low << 32 | high).second) continue;
    g.adjacent[a].push_back(b);
    g.adjacent[b].push_back(a);
    g.edges.emplace_back(a, b);
  }
  return g;
}
