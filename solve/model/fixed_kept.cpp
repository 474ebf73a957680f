#include "solve/model/fixed_kept.hpp"

#include <algorithm>

namespace {

// The induced path a-b-c-d, or none found within the work left: the search
// of one vertex as a middle vertex b, then as an end a.
enum class Found { path, none, out_of_work };

struct PathSearch {
  const CompactGraph& g;
  std::vector<char>& on_path;
  std::size_t work = 0;

  bool spend() { return ++work <= FIXED_KEPT_MOST_WORK; }

  void mark(VertexId a, VertexId b, VertexId c, VertexId d) {
    on_path[a] = on_path[b] = on_path[c] = on_path[d] = 1;
  }

  // v as b: a neighbour c, a in N(v) not joined to c, d in N(c) not joined
  // to v, a and d not joined.
  Found as_middle(VertexId v) {
    for (VertexId c : g.neighbours(v))
      for (VertexId a : g.neighbours(v)) {
        if (!spend()) return Found::out_of_work;
        if (a == c || g.adjacent(a, c)) continue;
        for (VertexId d : g.neighbours(c)) {
          if (!spend()) return Found::out_of_work;
          if (d == v || d == a || g.adjacent(d, v) || g.adjacent(a, d)) continue;
          mark(a, v, c, d);
          return Found::path;
        }
      }
    return Found::none;
  }

  // v as a: b in N(v), c in N(b) not joined to v, d in N(c) joined to
  // neither v nor b.
  Found as_end(VertexId v) {
    for (VertexId b : g.neighbours(v))
      for (VertexId c : g.neighbours(b)) {
        if (!spend()) return Found::out_of_work;
        if (c == v || g.adjacent(c, v)) continue;
        for (VertexId d : g.neighbours(c)) {
          if (!spend()) return Found::out_of_work;
          if (d == b || d == v || g.adjacent(d, v) || g.adjacent(d, b)) continue;
          mark(v, b, c, d);
          return Found::path;
        }
      }
    return Found::none;
  }
};

// True when v has one neighbour u, no lighter than u, whose other
// neighbours are pairwise joined.
bool fixed_pendant(const CompactGraph& g, VertexId v) {
  if (g.degree(v) != 1) return false;
  const VertexId u = g.neighbours(v)[0];
  if (g.weight[u] > g.weight[v] || g.degree(u) > FIXED_PENDANT_MOST_DEGREE) return false;
  const auto around = g.neighbours(u);
  for (auto x = around.begin(); x != around.end(); ++x)
    for (auto y = x + 1; y != around.end(); ++y)
      if (*x != v && *y != v && !g.adjacent(*x, *y)) return false;
  return true;
}

}  // namespace

FixedKept fixed_kept_vertices(const CompactGraph& g) {
  FixedKept fixed;
  std::vector<char> on_path(g.size(), 0), off_path(g.size(), 0);
  PathSearch search{g, on_path};
  for (VertexId v = 0; v < g.size(); ++v) {
    if (on_path[v]) continue;
    Found found = search.as_middle(v);
    if (found == Found::none) found = search.as_end(v);
    if (found == Found::out_of_work) break;
    if (found == Found::none) off_path[v] = 1;
  }
  for (VertexId v = 0; v < g.size(); ++v) {
    if (off_path[v]) {
      ++fixed.off_paths;
    } else if (fixed_pendant(g, v)) {
      ++fixed.pendants;
    } else {
      continue;
    }
    fixed.vertices.push_back(v);
  }
  return fixed;
}
