#include "solve/model/reduce.hpp"

#include <algorithm>
#include <bit>
#include <numeric>
#include <span>

#include "solve/model/far_paths.hpp"

bool is_two_club(const CompactGraph& g, const StopTest& stop) {
  BallScratch scratch(g.size());
  return leaves_two_clubs(g, std::vector<char>(g.size(), 0), scratch, stop);
}

namespace {

// The neighbourhood that decides twinship, open or closed (v among its own
// neighbours), read in ascending order from g's list without a copy.
struct Neighbourhood {
  std::span<const VertexId> open;  // v's neighbours
  std::size_t self_at;             // position of v in the closed list, open.size() + 1 when open
  VertexId self;

  std::size_t size() const { return open.size() + (self_at <= open.size() ? 1 : 0); }
  VertexId operator[](std::size_t i) const { return i < self_at ? open[i] : i == self_at ? self : open[i - 1]; }
};

Neighbourhood neighbourhood(const CompactGraph& g, VertexId v, bool closed) {
  std::span<const VertexId> open = g.neighbours(v);
  std::size_t at = closed ? static_cast<std::size_t>(std::upper_bound(open.begin(), open.end(), v) - open.begin())
                          : open.size() + 1;
  return {open, at, v};
}

bool operator==(const Neighbourhood& a, const Neighbourhood& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// A hash of a neighbourhood list, so that lists are compared in full only
// when their hashes agree.
std::uint64_t list_hash(const Neighbourhood& list) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ list.size();
  for (std::size_t i = 0; i < list.size(); ++i) {
    h ^= list[i] + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDULL;
  }
  return h;
}

// Marks an empty slot of the hash table and the end of a chain.
constexpr VertexId NONE = static_cast<VertexId>(-1);

// Groups the vertices by equal neighbourhoods of one kind; sets rep[v] to
// the smallest vertex of v's group where that group has two or more. The
// vertices of each hash are chained in ascending order in a table with
// open addressing, and each joins the first earlier vertex of its chain
// with the same list (hash collisions aside, the chain's first): linear
// time where the lists of one hash are equal.
void group_twins(const CompactGraph& g, bool closed, std::vector<VertexId>& rep) {
  std::vector<std::uint64_t> hash(g.size());
  for (VertexId v = 0; v < g.size(); ++v) hash[v] = list_hash(neighbourhood(g, v, closed));
  // At most half full, so that probes stay short.
  const std::size_t slots = std::bit_ceil(2 * std::size_t{g.size()} + 1);
  std::vector<VertexId> head(slots, NONE), tail(slots, NONE), next(g.size(), NONE);
  for (VertexId v = 0; v < g.size(); ++v) {
    std::size_t slot = hash[v] & (slots - 1);
    while (head[slot] != NONE && hash[head[slot]] != hash[v]) slot = (slot + 1) & (slots - 1);
    if (head[slot] == NONE) {
      head[slot] = tail[slot] = v;
      continue;
    }
    Neighbourhood list = neighbourhood(g, v, closed);
    for (VertexId earlier = head[slot]; earlier != NONE; earlier = next[earlier])
      if (rep[earlier] == earlier && neighbourhood(g, earlier, closed) == list) {
        rep[v] = earlier;
        break;
      }
    next[tail[slot]] = v;
    tail[slot] = v;
  }
}

}  // namespace

CompactGraph merge_twins(const CompactGraph& g, std::vector<std::vector<VertexId>>& members,
                         const StopTest& stop) {
  CompactGraph current = g;
  members.assign(g.size(), {});
  for (VertexId v = 0; v < g.size(); ++v) members[v] = {v};
  StopPoll poll = poll_every(stop, 1);
  for (;;) {
    if (stop_now(poll)) return current;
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

std::vector<Component> reduce_and_split(const CompactGraph& input, bool merge, const StopTest& stop) {
  std::vector<Component> result;
  StopPoll poll = poll_every(stop, 1);
  for (const std::vector<VertexId>& vertices : connected_components(input, std::vector<char>(input.size(), 0))) {
    if (vertices.size() < 4) continue;
    // The vertices come sorted, so a component that is the whole graph is the input itself.
    CompactGraph piece = vertices.size() == input.size() ? input : induced_subgraph(input, vertices);
    // A stop that fires within the test leaves it false, and the merge undone.
    if (!stop_now(poll) && is_two_club(piece, stop)) continue;
    Component c;
    c.input_vertices = vertices.size();
    c.input_edges = piece.edge_count();
    std::vector<std::vector<VertexId>> local;
    if (merge) {
      c.graph = merge_twins(piece, local, stop);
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
