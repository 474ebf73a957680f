#include "solve/model/far_paths.hpp"

#include "graph/stamps.hpp"

#include <algorithm>
#include <limits>

void BallScratch::resize(VertexId n) {
  seen.assign(n, 0);
  parent.assign(n, 0);
  depth.assign(n, 0);
  queue.clear();
  queue.reserve(n);
  epoch = 0;
}

std::uint32_t BallScratch::next_epoch() {
  advance_stamp(seen, epoch);
  queue.clear();
  return epoch;
}

void search_ball(const CompactGraph& g, const std::vector<char>& deleted, VertexId s, std::uint8_t depth,
                 BallScratch& scratch) {
  const std::uint32_t epoch = scratch.next_epoch();
  scratch.seen[s] = epoch;
  scratch.depth[s] = 0;
  scratch.queue.push_back(s);
  for (std::size_t head = 0; head < scratch.queue.size(); ++head) {
    VertexId u = scratch.queue[head];
    if (scratch.depth[u] == depth) break;
    for (VertexId w : g.neighbours(u)) {
      if (deleted[w] || scratch.seen[w] == epoch) continue;
      scratch.seen[w] = epoch;
      scratch.parent[w] = u;
      scratch.depth[w] = scratch.depth[u] + 1;
      scratch.queue.push_back(w);
    }
  }
}

std::size_t far_paths_from(const CompactGraph& g, const std::vector<char>& deleted, VertexId s,
                           BallScratch& scratch, std::size_t limit, bool larger_only,
                           std::vector<FarPath>& out) {
  const std::uint32_t epoch = scratch.next_epoch();
  scratch.seen[s] = epoch;
  scratch.depth[s] = 0;
  scratch.queue.push_back(s);
  std::size_t found = 0;
  // Vertices at depth 3 are reached but never expanded.
  for (std::size_t head = 0; head < scratch.queue.size() && found < limit; ++head) {
    VertexId u = scratch.queue[head];
    std::uint8_t du = scratch.depth[u];
    if (du == 3) break;
    for (VertexId w : g.neighbours(u)) {
      if (deleted[w] || scratch.seen[w] == epoch) continue;
      scratch.seen[w] = epoch;
      scratch.parent[w] = u;
      scratch.depth[w] = du + 1;
      scratch.queue.push_back(w);
      if (du + 1 == 3 && (!larger_only || w > s)) {
        VertexId c = u, b = scratch.parent[u];
        out.push_back(FarPath{{s, b, c, w}});
        if (++found == limit) break;
      }
    }
  }
  return found;
}

std::vector<FarPath> find_far_paths(const CompactGraph& g, const std::vector<char>& deleted,
                                    const std::vector<VertexId>& sources, BallScratch& scratch,
                                    std::size_t per_source, std::size_t limit) {
  std::vector<FarPath> paths;
  for (VertexId s : sources) {
    if (paths.size() >= limit) break;
    far_paths_from(g, deleted, s, scratch, std::min(per_source, limit - paths.size()), true, paths);
  }
  return paths;
}

std::vector<VertexId> kept_vertices(const std::vector<char>& deleted) {
  std::vector<VertexId> kept;
  for (VertexId v = 0; v < deleted.size(); ++v)
    if (!deleted[v]) kept.push_back(v);
  return kept;
}

std::vector<VertexId> component_of(const CompactGraph& g, const std::vector<char>& deleted, VertexId s,
                                   BallScratch& scratch) {
  const std::uint32_t epoch = scratch.next_epoch();
  std::vector<VertexId> members{s};
  scratch.seen[s] = epoch;
  for (std::size_t head = 0; head < members.size(); ++head)
    for (VertexId w : g.neighbours(members[head]))
      if (!deleted[w] && scratch.seen[w] != epoch) {
        scratch.seen[w] = epoch;
        members.push_back(w);
      }
  return members;
}

std::vector<std::vector<VertexId>> connected_components(const CompactGraph& g, const std::vector<char>& deleted) {
  std::vector<std::vector<VertexId>> components;
  std::vector<char> placed(g.size(), 0);
  BallScratch scratch(g.size());
  for (VertexId s = 0; s < g.size(); ++s) {
    if (deleted[s] || placed[s]) continue;
    std::vector<VertexId> members = component_of(g, deleted, s, scratch);
    for (VertexId v : members) placed[v] = 1;
    std::sort(members.begin(), members.end());
    components.push_back(std::move(members));
  }
  return components;
}

namespace {

// Neighbour-list entries read between two polls of the stop test: about a
// millisecond of searching.
constexpr std::uint64_t STOP_POLL_WORK = 1u << 20;

// No vertex has its outside list built yet.
constexpr std::int32_t NOT_BUILT = -1;

// The vertices of a component outside a hub's closed neighbourhood, with
// the sum of their kept degrees: the cost of a cover test through the hub.
struct Outside {
  std::vector<VertexId> vertices;
  std::uint64_t degree_sum = 0;
};

// What the per-vertex tests of one call share. A hub belongs to one
// component only, so its list stays valid for the whole call.
struct ClubWork {
  std::vector<std::uint32_t> live_degree;  // kept neighbours of each kept vertex
  std::vector<std::int32_t> outside_of;    // index into `outside` of each hub's list, or NOT_BUILT
  std::vector<Outside> outside;            // the lists built so far
  StopPoll poll;                           // the stop test, asked per STOP_POLL_WORK list entries read
};

std::vector<std::uint32_t> live_degrees(const CompactGraph& g, const std::vector<char>& deleted) {
  std::vector<std::uint32_t> degree(g.size(), 0);
  for (VertexId v = 0; v < g.size(); ++v)
    if (!deleted[v])
      for (VertexId w : g.neighbours(v)) degree[v] += deleted[w] ? 0 : 1;
  return degree;
}

// The members of the component outside N[u], built on first use.
const Outside& outside_of_hub(const CompactGraph& g, VertexId u,
                              const std::vector<VertexId>& members, ClubWork& work, BallScratch& scratch) {
  if (work.outside_of[u] == NOT_BUILT) {
    const std::uint32_t epoch = scratch.next_epoch();
    scratch.seen[u] = epoch;
    for (VertexId w : g.neighbours(u)) scratch.seen[w] = epoch;
    Outside out;
    for (VertexId x : members)
      if (scratch.seen[x] != epoch) {
        out.vertices.push_back(x);
        out.degree_sum += work.live_degree[x];
      }
    work.outside_of[u] = static_cast<std::int32_t>(work.outside.size());
    work.outside.push_back(std::move(out));
    // Counted only: a stop it brings shows at the next look.
    stop_after(work.poll, members.size() + g.degree(u));
  }
  return work.outside[static_cast<std::size_t>(work.outside_of[u])];
}

// True when the search of depth 2 from v reaches all `size` vertices of its component.
bool ball_covers(const CompactGraph& g, const std::vector<char>& deleted, VertexId v, std::size_t size,
                 BallScratch& scratch) {
  const std::uint32_t epoch = scratch.next_epoch();
  scratch.seen[v] = epoch;
  std::size_t reached = 1;
  for (VertexId w : g.neighbours(v))
    if (!deleted[w]) {
      scratch.seen[w] = epoch;
      ++reached;
    }
  for (VertexId w : g.neighbours(v)) {
    if (reached == size) return true;
    if (deleted[w]) continue;
    for (VertexId x : g.neighbours(w))
      if (!deleted[x] && scratch.seen[x] != epoch) {
        scratch.seen[x] = epoch;
        ++reached;
      }
  }
  return reached == size;
}

// True when every vertex of `out` is v, a neighbour of v or next to one:
// with N[u] for a neighbour u of v, that is the whole component within 2.
bool outside_near(const CompactGraph& g, const std::vector<char>& deleted, VertexId v, const Outside& out,
                  BallScratch& scratch) {
  const std::uint32_t epoch = scratch.next_epoch();
  scratch.seen[v] = epoch;
  for (VertexId w : g.neighbours(v))
    if (!deleted[w]) scratch.seen[w] = epoch;
  // Only kept vertices carry the stamp, so a deleted neighbour never counts.
  auto marked = [&](VertexId y) { return scratch.seen[y] == epoch; };
  for (VertexId x : out.vertices)
    if (!marked(x) && std::none_of(g.neighbours(x).begin(), g.neighbours(x).end(), marked)) return false;
  return true;
}

// True when v reaches all of its component within distance 2, by whichever
// test costs less: the plain search reads the lists of v's neighbours, the
// one through a hub u (joined to half the component or more, so that its
// outside list is short and built for few vertices) those of the vertices
// outside N[u].
bool reaches_component(const CompactGraph& g, const std::vector<char>& deleted, VertexId v,
                       const std::vector<VertexId>& members, ClubWork& work, BallScratch& scratch,
                       std::uint64_t& cost) {
  VertexId hub = v;
  std::uint64_t plain = work.live_degree[v];
  for (VertexId w : g.neighbours(v)) {
    if (deleted[w]) continue;
    plain += work.live_degree[w];
    if (hub == v || work.live_degree[w] > work.live_degree[hub]) hub = w;
  }
  if (hub != v && 2 * std::size_t{work.live_degree[hub]} >= members.size()) {
    const Outside& out = outside_of_hub(g, hub, members, work, scratch);
    std::uint64_t through_hub = work.live_degree[v] + out.vertices.size() + out.degree_sum;
    if (through_hub < plain) {
      cost = through_hub;
      return outside_near(g, deleted, v, out, scratch);
    }
  }
  cost = plain;
  return ball_covers(g, deleted, v, members.size(), scratch);
}

// True when the component `members` (connected in g minus `deleted`) has
// diameter at most 2; false also when the stop test fired first.
bool component_is_club(const CompactGraph& g, const std::vector<char>& deleted,
                       const std::vector<VertexId>& members, ClubWork& work, BallScratch& scratch) {
  // Three connected vertices are a path or a triangle.
  constexpr std::size_t LARGEST_ALWAYS_CLUB = 3;
  if (members.size() <= LARGEST_ALWAYS_CLUB) return true;
  VertexId top = members[0];
  std::uint64_t degree_sum = 0;
  for (VertexId v : members) {
    degree_sum += work.live_degree[v];
    if (work.live_degree[v] > work.live_degree[top]) top = v;
  }
  if (work.live_degree[top] + 1 == members.size()) return true;
  // Far vertices are usually far from the best connected vertex too.
  std::vector<FarPath> witness;
  if (far_paths_from(g, deleted, top, scratch, 1, false, witness) > 0) return false;
  if (stop_after(work.poll, degree_sum)) return false;
  for (VertexId v : members) {
    std::uint64_t cost = 0;
    if (!reaches_component(g, deleted, v, members, work, scratch, cost)) return false;
    if (stop_after(work.poll, cost)) return false;
  }
  return true;
}

}  // namespace

bool leaves_two_clubs(const CompactGraph& g, const std::vector<char>& deleted, BallScratch& scratch,
                      const StopTest& stop) {
  ClubWork work;
  work.poll = poll_every(stop, STOP_POLL_WORK);
  work.live_degree = live_degrees(g, deleted);
  work.outside_of.assign(g.size(), NOT_BUILT);
  std::vector<char> placed(g.size(), 0);
  for (VertexId s = 0; s < g.size(); ++s) {
    if (deleted[s] || placed[s]) continue;
    std::vector<VertexId> members = component_of(g, deleted, s, scratch);
    for (VertexId v : members) placed[v] = 1;
    if (stop_after(work.poll, members.size())) return false;
    if (!component_is_club(g, deleted, members, work, scratch)) return false;
  }
  return true;
}
