#include "tools/check/edge_list.hpp"

#include <algorithm>

#include "tools/check/input_file.hpp"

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
  auto found = g.ids.find(name);
  if (found != g.ids.end()) return found->second;
  const int id = g.vertex_count();
  g.ids.emplace(name, id);
  g.names.emplace_back(name);
  return id;
}

// Which of `pairs` (loops left out, in line order) repeat an earlier pair.
// The pairs are bucketed by their smaller id, keeping line order, and each
// bucket is scanned with a mark per larger id: linear time, and sequential
// where a table of seen pairs would miss the cache on every line.
std::vector<bool> repeated_pairs(const std::vector<std::pair<int, int>>& pairs, std::size_t vertex_count) {
  std::vector<std::size_t> bucket_start(vertex_count + 1, 0);
  for (auto [a, b] : pairs) ++bucket_start[static_cast<std::size_t>(std::min(a, b)) + 1];
  for (std::size_t v = 0; v < vertex_count; ++v) bucket_start[v + 1] += bucket_start[v];
  std::vector<std::size_t> line_of(pairs.size());  // bucketed: index into `pairs`
  std::vector<std::size_t> next = bucket_start;
  for (std::size_t k = 0; k < pairs.size(); ++k)
    line_of[next[static_cast<std::size_t>(std::min(pairs[k].first, pairs[k].second))]++] = k;
  std::vector<bool> repeated(pairs.size(), false);
  std::vector<int> seen_with(vertex_count, -1);  // by larger id: the smaller id it was last seen with
  for (std::size_t low = 0; low < vertex_count; ++low) {
    for (std::size_t i = bucket_start[low]; i < bucket_start[low + 1]; ++i) {
      const std::size_t k = line_of[i];
      const int high = std::max(pairs[k].first, pairs[k].second);
      if (seen_with[high] == static_cast<int>(low))
        repeated[k] = true;
      else
        seen_with[high] = static_cast<int>(low);
    }
  }
  return repeated;
}

// Fills in the neighbour lists from the edges, each list allocated once at
// its final length.
void build_adjacency(EdgeGraph& g) {
  std::vector<int> degree(g.names.size(), 0);
  for (auto [a, b] : g.edges) {
    ++degree[a];
    ++degree[b];
  }
  g.adjacent.resize(g.names.size());
  for (std::size_t v = 0; v < g.names.size(); ++v) g.adjacent[v].reserve(degree[v]);
  for (auto [a, b] : g.edges) {
    g.adjacent[a].push_back(b);
    g.adjacent[b].push_back(a);
  }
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
  const std::size_t lines = line_count(text);
  g.ids.reserve(lines);
  std::vector<std::pair<int, int>> pairs;  // every edge line's ids, repeats included
  pairs.reserve(lines);
  std::vector<std::string_view> names;
  std::size_t line_number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::string_view line = next_line(text, start);
    ++line_number;
    if (!line_names(line, names)) continue;
    if (names.size() != 2) throw InputError(bad_line_message(source, line_number, names));
    if (names[0] == names[1]) continue;
    int a = vertex_id(g, names[0]);
    int b = vertex_id(g, names[1]);
    pairs.emplace_back(a, b);
  }
  const std::vector<bool> repeated = repeated_pairs(pairs, g.names.size());
  std::size_t kept = 0;
  for (bool r : repeated) kept += r ? 0 : 1;
  g.edges.reserve(kept);
  for (std::size_t k = 0; k < pairs.size(); ++k)
    if (!repeated[k]) g.edges.push_back(pairs[k]);
  build_adjacency(g);
  return g;
}
