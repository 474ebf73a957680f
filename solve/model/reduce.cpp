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

namespace {

// Vertices and neighbour-list entries of small components (and search
// nodes of their solves) between two looks at the stop test: well under a
// millisecond of work.
constexpr std::size_t SPLIT_POLL_WORK = std::size_t{1} << 16;

// Largest component whose vertices fit the bitmasks of the small tests.
constexpr VertexId BITMASK_LARGEST = 64;

// The components of a graph: its vertices grouped by component, each group
// ascending, groups in order of their smallest vertex, and the position of
// each vertex in its group. One pass over the edges.
struct Split {
  std::vector<VertexId> order;
  std::vector<std::size_t> start;  // group k is order[start[k], start[k + 1])
  std::vector<VertexId> position;  // of each vertex within its group

  std::size_t groups() const { return start.size() - 1; }
};

Split split_of(const CompactGraph& g) {
  Split split;
  split.order.reserve(g.size());
  split.position.assign(g.size(), 0);
  std::vector<char> placed(g.size(), 0);
  for (VertexId root = 0; root < g.size(); ++root) {
    if (placed[root]) continue;
    const std::size_t first = split.order.size();
    split.start.push_back(first);
    placed[root] = 1;
    split.order.push_back(root);
    for (std::size_t head = first; head < split.order.size(); ++head)
      for (VertexId w : g.neighbours(split.order[head]))
        if (!placed[w]) {
          placed[w] = 1;
          split.order.push_back(w);
        }
    std::sort(split.order.begin() + static_cast<std::ptrdiff_t>(first), split.order.end());
    for (std::size_t i = first; i < split.order.size(); ++i)
      split.position[split.order[i]] = static_cast<VertexId>(i - first);
  }
  split.start.push_back(split.order.size());
  return split;
}

// The subgraph of g on one group of the split. Every neighbour lies in the
// group and positions follow the input order, so each list comes out sorted.
CompactGraph piece_of(const CompactGraph& g, const Split& split, std::span<const VertexId> vertices,
                      std::size_t entries) {
  CompactGraph piece;
  piece.offset.reserve(vertices.size() + 1);
  piece.weight.reserve(vertices.size());
  piece.adj.reserve(entries);
  for (VertexId v : vertices) {
    piece.offset.push_back(static_cast<std::uint32_t>(piece.adj.size()));
    piece.weight.push_back(g.weight[v]);
    for (VertexId u : g.neighbours(v)) piece.adj.push_back(split.position[u]);
  }
  piece.offset.push_back(static_cast<std::uint32_t>(piece.adj.size()));
  return piece;
}

// A component of at most BITMASK_LARGEST vertices as bitmasks: bit i of
// adj[j] says that vertices i and j are joined.
struct SmallComponent {
  VertexId n = 0;
  std::uint64_t adj[BITMASK_LARGEST];
  std::int64_t weight[BITMASK_LARGEST];

  std::uint64_t all() const { return n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }
};

SmallComponent small_component(const CompactGraph& g, const Split& split, std::span<const VertexId> vertices) {
  SmallComponent c;
  c.n = static_cast<VertexId>(vertices.size());
  for (VertexId i = 0; i < c.n; ++i) {
    c.adj[i] = 0;
    c.weight[i] = g.weight[vertices[i]];
    for (VertexId u : g.neighbours(vertices[i])) c.adj[i] |= std::uint64_t{1} << split.position[u];
  }
  return c;
}

std::uint64_t neighbours_of(const SmallComponent& c, std::uint64_t set) {
  std::uint64_t reached = 0;
  for (; set != 0; set &= set - 1) reached |= c.adj[std::countr_zero(set)];
  return reached;
}

// A shortest path path[0] - path[1] - path[2] - path[3] between two vertices
// 3 apart among `alive`; false when there is none, that is when every
// component of `alive` is a 2-club.
bool small_far_path(const SmallComponent& c, std::uint64_t alive, VertexId path[4]) {
  for (std::uint64_t sources = alive; sources != 0; sources &= sources - 1) {
    const VertexId v = static_cast<VertexId>(std::countr_zero(sources));
    const std::uint64_t one = c.adj[v] & alive;
    std::uint64_t seen = one | (std::uint64_t{1} << v);
    const std::uint64_t two = neighbours_of(c, one) & alive & ~seen;
    if (two == 0) continue;
    seen |= two;
    const std::uint64_t three = neighbours_of(c, two) & alive & ~seen;
    if (three == 0) continue;
    path[0] = v;
    path[3] = static_cast<VertexId>(std::countr_zero(three));
    path[2] = static_cast<VertexId>(std::countr_zero(c.adj[path[3]] & two));
    path[1] = static_cast<VertexId>(std::countr_zero(c.adj[path[2]] & one));
    return true;
  }
  return false;
}

// A lower bound: far paths of the component taken greedily, no two sharing a
// vertex; a valid set deletes a vertex of each, so at least the lightest.
std::int64_t small_packing_bound(const SmallComponent& c) {
  std::int64_t bound = 0;
  std::uint64_t used = 0;
  for (VertexId v = 0; v < c.n; ++v) {
    const std::uint64_t source = std::uint64_t{1} << v;
    if (used & source) continue;
    const std::uint64_t one = c.adj[v];
    const std::uint64_t two = neighbours_of(c, one) & ~(one | source);
    const std::uint64_t three = neighbours_of(c, two) & ~(one | two | source);
    for (std::uint64_t far = three & ~used; far != 0; far &= far - 1) {
      const VertexId w = static_cast<VertexId>(std::countr_zero(far));
      const std::uint64_t middle = c.adj[w] & two & ~used;
      if (middle == 0) continue;
      const VertexId b = static_cast<VertexId>(std::countr_zero(middle));
      const std::uint64_t near = c.adj[b] & one & ~used;
      if (near == 0) continue;
      const VertexId a = static_cast<VertexId>(std::countr_zero(near));
      used |= source | (std::uint64_t{1} << a) | (std::uint64_t{1} << b) | (std::uint64_t{1} << w);
      bound += std::min({c.weight[v], c.weight[a], c.weight[b], c.weight[w]});
      break;
    }
  }
  return bound;
}

std::int64_t weight_of(const SmallComponent& c, std::uint64_t set) {
  std::int64_t sum = 0;
  for (; set != 0; set &= set - 1) sum += c.weight[std::countr_zero(set)];
  return sum;
}

// A valid deletion set: while a far path is left, the lightest of its
// vertices goes, of those the one with the most neighbours left, of those
// the farthest from the path's source (on a path, every fourth vertex).
std::uint64_t small_greedy(const SmallComponent& c) {
  std::uint64_t alive = c.all();
  VertexId path[4];
  while (small_far_path(c, alive, path)) {
    VertexId pick = path[3];
    auto degree = [&](VertexId x) { return std::popcount(c.adj[x] & alive); };
    for (VertexId x : {path[2], path[1], path[0]})
      if (c.weight[x] < c.weight[pick] || (c.weight[x] == c.weight[pick] && degree(x) > degree(pick))) pick = x;
    alive &= ~(std::uint64_t{1} << pick);
  }
  return c.all() & ~alive;
}

// The number of components among `alive`.
std::size_t small_clusters(const SmallComponent& c, std::uint64_t alive) {
  std::size_t clusters = 0;
  while (alive != 0) {
    std::uint64_t cluster = alive & -alive;
    for (std::uint64_t grown = 0; grown != cluster;) {
      grown = cluster;
      cluster |= neighbours_of(c, cluster) & alive;
    }
    alive &= ~cluster;
    ++clusters;
  }
  return clusters;
}

// The exact solve of a small component: a valid set must delete a vertex of
// every far path, so each node branches on the four vertices of one, the
// i-th branch keeping the ones before it, which makes the branches
// disjoint. Bounded by the best weight found so far; with `ties`, sets as
// light as the best are looked at too, and the one leaving the fewest
// clusters is kept (a path of four loses an end, not a middle vertex).
struct SmallSearch {
  const SmallComponent& c;
  std::uint64_t best = 0;  // the lightest deletion set found
  std::int64_t best_weight = 0;
  bool ties = false;
  std::size_t best_clusters = BITMASK_LARGEST + 1;  // clusters it leaves, counted when `ties`
  std::size_t nodes = 0;
  bool gave_up = false;    // the search passed SETTLED_MOST_NODES
};

void small_search(SmallSearch& s, std::uint64_t alive, std::uint64_t fixed, std::int64_t weight) {
  if (s.gave_up || ++s.nodes > SETTLED_MOST_NODES) {
    s.gave_up = true;
    return;
  }
  VertexId path[4];
  if (!small_far_path(s.c, alive, path)) {
    const std::size_t clusters = s.ties ? small_clusters(s.c, alive) : 0;
    if (weight < s.best_weight || (s.ties && clusters < s.best_clusters)) {
      s.best_weight = weight;
      s.best_clusters = clusters;
      s.best = s.c.all() & ~alive;
    }
    return;
  }
  // The inner vertices first: they lie on more far paths.
  for (VertexId x : {path[1], path[2], path[0], path[3]}) {
    const std::uint64_t bit = std::uint64_t{1} << x;
    const std::int64_t heavier = weight + s.c.weight[x];
    if (!(fixed & bit) && (heavier < s.best_weight || (s.ties && heavier == s.best_weight)))
      small_search(s, alive & ~bit, fixed, heavier);
    fixed |= bit;
  }
}

// Settles a small component that is no 2-club into `settled`: solved
// exactly, or when `stopped` given the greedy set with the bound of
// disjoint far paths. False when the search gave up: the engines take the
// component.
bool settle_small(const SmallComponent& c, std::span<const VertexId> vertices, std::size_t edges, bool stopped,
                  SettledComponents& settled, std::size_t& work) {
  const std::uint64_t greedy = small_greedy(c);
  ComponentAnswer row;
  row.vertices = row.kernel_vertices = vertices.size();
  row.edges = row.kernel_edges = edges;
  std::uint64_t chosen = greedy;
  if (!stopped) {
    SmallSearch search{c, greedy, weight_of(c, greedy)};
    small_search(search, c.all(), 0, 0);
    work += search.nodes * c.n;
    if (search.gave_up) return false;
    // The optimum is proven; a second search, as long again at most, picks
    // among the sets that reach it.
    SmallSearch tidy{c, search.best, search.best_weight, true, small_clusters(c, c.all() & ~search.best)};
    small_search(tidy, c.all(), 0, 0);
    work += tidy.nodes * c.n;
    chosen = tidy.best;
    row.lower = search.best_weight;
  } else {
    row.lower = std::min(small_packing_bound(c), weight_of(c, chosen));
  }
  row.upper = weight_of(c, chosen);
  if (row.lower == row.upper) {
    row.closed_by = ClosedBy::lower_side;
  } else {
    row.closed_by = ClosedBy::open;
    ++settled.open;
  }
  for (; chosen != 0; chosen &= chosen - 1) settled.deleted.push_back(vertices[std::countr_zero(chosen)]);
  settled.lower += row.lower;
  settled.upper += row.upper;
  settled.rows.push_back(row);
  return true;
}

}  // namespace

std::vector<Component> reduce_and_split(const CompactGraph& input, bool merge, const StopTest& stop,
                                        SettledComponents* settled) {
  std::vector<Component> result;
  StopPoll poll = poll_every(stop, SPLIT_POLL_WORK);
  stop_now(poll);
  const Split split = split_of(input);
  for (std::size_t k = 0; k < split.groups(); ++k) {
    const std::span<const VertexId> vertices(split.order.data() + split.start[k], split.start[k + 1] - split.start[k]);
    if (vertices.size() < 4) continue;
    std::size_t entries = 0;
    for (VertexId v : vertices) entries += input.degree(v);
    const std::size_t work = vertices.size() + entries;
    bool far = false;  // a far pair is known already
    if (settled && vertices.size() <= BITMASK_LARGEST) {
      const bool stopped = stop_after(poll, work);
      const SmallComponent c = small_component(input, split, vertices);
      VertexId path[4];
      if (!small_far_path(c, c.all(), path)) continue;
      far = true;
      std::size_t search_work = 0;
      const bool done = (vertices.size() <= SETTLED_LARGEST || stopped) &&
                        settle_small(c, vertices, entries / 2, stopped, *settled, search_work);
      stop_after(poll, search_work);
      if (done) continue;
    }
    // A large component is worth a look of its own; small ones share one.
    const bool stopped = vertices.size() > BITMASK_LARGEST ? stop_now(poll) : stop_after(poll, settled ? 0 : work);
    // The vertices come sorted, so a component that is the whole graph is the input itself.
    CompactGraph piece = vertices.size() == input.size() ? input : piece_of(input, split, vertices, entries);
    // A stop that fires within the test leaves it false, and the merge undone.
    if (!stopped && !far && is_two_club(piece, stop)) continue;
    Component c;
    c.input_vertices = vertices.size();
    c.input_edges = piece.edge_count();
    std::vector<std::vector<VertexId>> local;
    if (merge && !stopped) {
      c.graph = merge_twins(piece, local, stop);
    } else {
      c.graph = std::move(piece);
      for (VertexId v = 0; v < c.graph.size(); ++v) local.push_back({v});
    }
    if (!stopped) c.fixed = fixed_kept_vertices(c.graph);
    for (std::vector<VertexId>& group : local) {
      for (VertexId& v : group) v = vertices[v];
      std::sort(group.begin(), group.end());
    }
    c.members = std::move(local);
    result.push_back(std::move(c));
  }
  return result;
}

void add_settled(Answer& answer, const SettledComponents& settled) {
  for (VertexId v : settled.deleted) answer.deleted[v] = 1;
  answer.lower += settled.lower;
  answer.upper += settled.upper;
  answer.components.insert(answer.components.end(), settled.rows.begin(), settled.rows.end());
}
