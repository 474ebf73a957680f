// Shared by the fuzz targets: solves an edge-list text in-process and
// checks the report against the input:
//   - the report has the lines the driver always prints, in order;
//   - "# VDS size = N" matches the number of names listed after it;
//   - every listed name is an input vertex, listed once;
//   - deleting the listed vertices leaves every component with diameter <= 2
//     (the test suite's reference check);
//   - on graphs of at most BRUTE_FORCE_MAX_N vertices, no smaller deletion
//     set exists (the test suite's exhaustive search).
// A broken check aborts with a message on stderr, which libFuzzer reports
// as a crash together with the input.
//
// Each run gets a workspace of its own and seeds the C library generator
// as the solver's main does, so an input found here replays the same way
// through the real binary.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "graph/graph.hpp"
#include "graph/reader.hpp"
#include "rules/optimize.hpp"
#include "search/driver.hpp"
#include "search/workspace.hpp"
#include "support/brute_force.hpp"

namespace {

constexpr std::size_t BRUTE_FORCE_MAX_N = 14;

std::string current_input;  // for the failure message

[[noreturn]] void fail(const std::string& what, const std::string& report) {
  std::fprintf(stderr, "twoclub fuzz check failed: %s\n--- input ---\n%s\n--- report ---\n%s\n",
               what.c_str(), current_input.c_str(), report.c_str());
  std::abort();
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text, start, end - start);
    start = end + 1;
  }
  return lines;
}

bool starts_with(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::string_view(s).substr(0, prefix.size()) == prefix;
}

void check_report(const std::string& report, const std::vector<std::string>& names,
                  const std::vector<std::pair<std::size_t, std::size_t>>& edges) {
  const std::size_t n = names.size();
  std::vector<std::string> lines = split_lines(report);
  if (report.empty() || report.back() != '\n') fail("report does not end with a newline", report);

  // Locate the closing block: "# VDS size = ", "# recursive steps: ", "# cuts: ".
  std::size_t at = 0;
  while (at < lines.size() && !starts_with(lines[at], "# VDS size = ")) ++at;
  if (at + 2 >= lines.size()) fail("closing block missing", report);
  if (!starts_with(lines[at + 1], "# recursive steps: ")) fail("no steps line", report);
  if (!starts_with(lines[at + 2], "# cuts: ")) fail("no cuts line", report);
  bool bound_seen = false;
  for (std::size_t i = 0; i < at; ++i)
    if (starts_with(lines[i], "# initial lower bound k = ")) bound_seen = true;
  if (!bound_seen) fail("no initial lower bound line", report);

  const std::size_t claimed = std::strtoull(lines[at].c_str() + std::strlen("# VDS size = "), nullptr, 10);
  std::vector<std::string> listed(lines.begin() + static_cast<std::ptrdiff_t>(at) + 3, lines.end());
  if (listed.size() != claimed) fail("VDS size differs from the number of names listed", report);

  std::unordered_map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < n; ++i) index.emplace(names[i], i);
  std::vector<bool> deleted(n, false);
  for (const std::string& name : listed) {
    auto found = index.find(name);
    if (found == index.end()) fail("listed name is no input vertex: " + name, report);
    if (deleted[found->second]) fail("name listed twice: " + name, report);
    deleted[found->second] = true;
  }

  SmallGraph remaining{static_cast<int>(n), {}};
  for (auto [a, b] : edges) remaining.edges.emplace_back(static_cast<int>(a), static_cast<int>(b));
  if (!is_two_club_cluster(remaining, deleted)) fail("vertices at distance 3 remain", report);

  if (n <= BRUTE_FORCE_MAX_N) {
    const int least = min_deletion_size(remaining);
    if (static_cast<std::size_t>(least) < claimed)
      fail("a deletion set of size " + std::to_string(least) + " exists", report);
  }
}

}  // namespace

// Sets up the streams as the solver's main does; call once before the
// first run.
inline void fuzz_initialize() { std::ios::sync_with_stdio(false); }

// Reads `input` as the solver's main would; when it parses into a graph of
// at most `max_vertices` vertices, solves it and checks the report. A
// non-null `rules` (RULE_SLOTS ids) replaces the rule table for this run.
inline void solve_and_check(const std::string& input, std::size_t max_vertices,
                            const std::int32_t* rules = nullptr) {
  current_input = input;
  std::istringstream in(current_input);
  GraphStore store;
  Graph G;
  if (!read_edge_list(in, G, store)) return;
  if (G.V.size() != G.n || G.E.size() != G.m) fail("reader counts disagree", "");
  if (G.n > max_vertices) return;

  // The input as read, before the solver changes anything.
  std::vector<std::string> names;
  for (const Vertex& v : store.vertices) names.push_back(v.name);
  std::vector<std::pair<std::size_t, std::size_t>> edges;
  std::unordered_set<std::uint64_t> pairs;
  for (const Edge& e : store.edges) {
    std::size_t a = e.end[0]->id, b = e.end[1]->id;
    if (a == b) fail("reader built a self-loop", "");
    if (!pairs.insert(std::min(a, b) * 1000 + std::max(a, b)).second) fail("reader built a duplicate edge", "");
    edges.emplace_back(a, b);
  }

  Workspace ws;
  if (rules != nullptr) std::memcpy(ws.options.enabled_rules, rules, sizeof(ws.options.enabled_rules));
  std::srand(static_cast<unsigned int>(G.V.size()));
  std::ostringstream report;
  two_club_vertex_delete(G, ws, report);

  check_report(report.str(), names, edges);
}
