#include "reduce.hpp"

#include <algorithm>
#include <numeric>

#include "far_paths.hpp"

bool is_two_club(const CompactGraph& g) {
  BallScratch scratch(g.size());
  return leaves_two_clubs(g, std::vector<char>(g.size(), 0), scratch);
}

namespace {

// The neighbourhood that decides twinship: open, or closed (v added in order).
std::vector<VertexId> neighbourhood(const CompactGraph& g, VertexId v, bool closed) {
  std::vector<VertexId> list(g.neighbours(v).begin(), g.neighbours(v).end());
  if (closed) list.insert(std::upper_bound(list.begin(), list.end(), v), v);
  return list;
}

// A hash of a neighbourhood list, so that lists are compared in full only
// when their hashes agree.
std::uint64_t list_hash(const std::vector<VertexId>& list) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ list.size();
  for (VertexId v : list) {
    h ^= v + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDULL;
  }
  return h;
}

// Groups the vertices by equal neighbourhoods of one kind; sets rep[v] to
// the smallest vertex of v's group where that group has two or more.
void group_twins(const CompactGraph& g, bool closed, std::vector<VertexId>& rep) {
  std::vector<std::pair<std::uint64_t, VertexId>> keyed(g.size());
  for (VertexId v = 0; v < g.size(); ++v) keyed[v] = {list_hash(neighbourhood(g, v, closed)), v};
  std::sort(keyed.begin(), keyed.end());
  // Within a run of equal hashes, each vertex joins the first earlier
  // vertex with the same list (hash collisions aside, the run's first).
  for (std::size_t begin = 0; begin < keyed.size();) {
    std::size_t end = begin + 1;
    while (end < keyed.size() && keyed[end].first == keyed[begin].first) ++end;
    if (end - begin > 1) {
      std::vector<std::vector<VertexId>> lists;
      for (std::size_t i = begin; i < end; ++i) lists.push_back(neighbourhood(g, keyed[i].second, closed));
      for (std::size_t i = 1; i < lists.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
          if (rep[keyed[begin + j].second] == keyed[begin + j].second && lists[i] == lists[j]) {
            rep[keyed[begin + i].second] = keyed[begin + j].second;
            break;
          }
    }
    begin = end;
  }
}

}  // namespace

CompactGraph merge_twins(const CompactGraph& g, std::vector<std::vector<VertexId>>& members) {
  CompactGraph current = g;
  members.assign(g.size(), {});
  for (VertexId v = 0; v < g.size(); ++v) members[v] = {v};
  for (;;) {
    // A vertex has twins of at most one kind, so the two groupings never overlap.
    std::vector<VertexId> rep(current.size());
    std::iota(rep.begin(), rep.end(), 0);
    group_twins(current, false, rep);
    group_twins(current, true, rep);
    std::vector<VertexId> keep;
    for (VertexId v = 0; v < current.size(); ++v)
      if (rep[v] == v) keep.push_back(v);
    if (keep.size() == current.size()) return current;

    std::vector<std::int64_t> weight(current.size(), 0);
    std::vector<std::vector<VertexId>> merged(current.size());
    for (VertexId v = 0; v < current.size(); ++v) {
      weight[rep[v]] += current.weight[v];
      merged[rep[v]].insert(merged[rep[v]].end(), members[v].begin(), members[v].end());
    }
    CompactGraph next = induced_subgraph(current, keep);
    std::vector<std::vector<VertexId>> next_members;
    for (VertexId i = 0; i < keep.size(); ++i) {
      next.weight[i] = weight[keep[i]];
      next_members.push_back(std::move(merged[keep[i]]));
    }
    current = std::move(next);
    members = std::move(next_members);
  }
}

std::vector<Component> reduce_and_split(const CompactGraph& input, bool merge) {
  std::vector<Component> result;
  for (const std::vector<VertexId>& vertices : connected_components(input, std::vector<char>(input.size(), 0))) {
    if (vertices.size() < 4) continue;
    CompactGraph piece = induced_subgraph(input, vertices);
    if (is_two_club(piece)) continue;
    Component c;
    c.input_vertices = vertices.size();
    c.input_edges = piece.edge_count();
    std::vector<std::vector<VertexId>> local;
    if (merge) {
      c.graph = merge_twins(piece, local);
    } else {
      c.graph = std::move(piece);
      for (VertexId v = 0; v < c.graph.size(); ++v) local.push_back({v});
    }
    for (std::vector<VertexId>& group : local) {
      for (VertexId& v : group) v = vertices[v];
      std::sort(group.begin(), group.end());
    }
    c.members = std::move(local);
    result.push_back(std::move(c));
  }
  return result;
}
