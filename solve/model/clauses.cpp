#include "solve/model/clauses.hpp"

#include <algorithm>

namespace {

// Vertices visited between two looks at the stop test: well under a
// millisecond of searching.
constexpr std::size_t VISITS_PER_LOOK = 1 << 14;
// Far paths looked at from a source per one taken: those through vertices
// next to the far end that no path taken before goes through come first,
// so that the clauses of one source share fewer literals (on collaboration
// and e-mail networks, a lower bound 1-4 % higher after a minute than with
// the first paths found).
constexpr std::size_t CANDIDATES_PER_PATH = 4;

// Keeps `want` of the paths in `far`, in order: first those whose vertex
// next to the far end (v[2]) is not that of a path kept before, then the
// others. `marks` is all zero on entry and on return.
void keep_spread(std::vector<FarPath>& far, std::size_t want, std::vector<char>& marks) {
  if (far.size() <= want) return;
  std::vector<FarPath> kept;
  std::vector<char> taken(far.size(), 0);
  for (std::size_t i = 0; i < far.size() && kept.size() < want; ++i) {
    if (marks[far[i].v[2]]) continue;
    marks[far[i].v[2]] = 1;
    kept.push_back(far[i]);
    taken[i] = 1;
  }
  for (std::size_t i = 0; i < far.size() && kept.size() < want; ++i)
    if (!taken[i]) kept.push_back(far[i]);
  for (const FarPath& p : far) marks[p.v[2]] = 0;
  far.swap(kept);
}

// Appends the negated variables of the common neighbours of a and d.
void add_common_neighbours(const CompactGraph& g, VertexId a, VertexId d, std::vector<int>& clause) {
  std::span<const VertexId> na = g.neighbours(a), nd = g.neighbours(d);
  auto i = na.begin(), j = nd.begin();
  while (i != na.end() && j != nd.end()) {
    if (*i < *j) {
      ++i;
    } else if (*j < *i) {
      ++j;
    } else {
      clause.push_back(-vertex_var(*i));
      ++i, ++j;
    }
  }
}

std::vector<int> path_clause(const CompactGraph& g, VertexId a, VertexId b, VertexId c, VertexId d) {
  std::vector<int> clause{vertex_var(a), vertex_var(b), vertex_var(c), vertex_var(d)};
  add_common_neighbours(g, a, d, clause);
  return clause;
}

// An upper bound on the induced paths of g: over each edge b-c, the
// neighbours of b times the neighbours of c.
std::size_t induced_path_estimate(const CompactGraph& g) {
  std::size_t total = 0;
  for (VertexId b = 0; b < g.size(); ++b)
    for (VertexId c : g.neighbours(b))
      if (b < c) total += static_cast<std::size_t>(g.degree(b) - 1) * (g.degree(c) - 1);
  return total;
}

// Past the estimate's limit by at most this factor, the induced paths are
// counted exactly (the estimate counts triangles and squares too: four
// times the true count on collaboration networks); past it, the count
// would cost more than it could save.
constexpr std::size_t EXACT_COUNT_FACTOR = 16;

// Calls visit(a, b, c, d) for every induced path a-b-c-d of g, each once
// (from its middle edge with b < c), until visit returns false or the poll
// says stop; false when it ended early.
template <typename Visit>
bool for_each_induced_path(const CompactGraph& g, StopPoll& poll, Visit visit) {
  std::vector<char> near_b(g.size(), 0), near_c(g.size(), 0);
  for (VertexId b = 0; b < g.size(); ++b) {
    for (VertexId u : g.neighbours(b)) near_b[u] = 1;
    for (VertexId c : g.neighbours(b)) {
      if (c < b) continue;
      for (VertexId u : g.neighbours(c)) near_c[u] = 1;
      bool go_on = true;
      for (VertexId a : g.neighbours(b)) {
        if (a == c || near_c[a]) continue;
        for (VertexId d : g.neighbours(c))
          if (d != b && !near_b[d] && !g.adjacent(a, d) && !(go_on = visit(a, b, c, d))) break;
        if (!go_on) break;
      }
      for (VertexId u : g.neighbours(c)) near_c[u] = 0;
      if (!go_on || stop_after(poll, static_cast<std::size_t>(g.degree(b)) * g.degree(c))) return false;
    }
    for (VertexId u : g.neighbours(b)) near_b[u] = 0;
  }
  return true;
}

// True when g has at most `limit` induced paths: by the estimate when it
// is within the limit, else by counting them, when that is cheap enough.
bool induced_paths_within(const CompactGraph& g, std::size_t limit, StopPoll& poll) {
  const std::size_t estimate = induced_path_estimate(g);
  if (estimate <= limit) return true;
  if (limit == 0 || estimate / EXACT_COUNT_FACTOR > limit) return false;
  std::size_t count = 0;
  return for_each_induced_path(g, poll, [&](VertexId, VertexId, VertexId, VertexId) { return ++count <= limit; });
}

}  // namespace

std::vector<int> far_path_clause(const CompactGraph& g, const FarPath& p) {
  return path_clause(g, p.v[0], p.v[1], p.v[2], p.v[3]);
}

bool add_all_clauses(const CompactGraph& g, std::size_t limit, ClauseStore& store, const StopTest& stop) {
  StopPoll poll = poll_every(stop, VISITS_PER_LOOK);
  if (stop_now(poll) || !induced_paths_within(g, limit, poll) || poll.stopped) return false;
  std::vector<std::vector<int>> found;
  const bool whole = for_each_induced_path(g, poll, [&](VertexId a, VertexId b, VertexId c, VertexId d) {
    found.push_back(path_clause(g, a, b, c, d));
    return true;
  });
  if (!whole) return false;
  std::lock_guard guard(store.lock);
  for (std::vector<int>& clause : found) store.clauses.push_back(std::move(clause));
  store.complete = true;
  return true;
}

std::size_t add_far_path_clauses(const CompactGraph& g, const std::vector<FarPath>& paths, ClauseStore& store) {
  std::vector<std::vector<int>> found;
  for (const FarPath& p : paths) found.push_back(far_path_clause(g, p));
  std::lock_guard guard(store.lock);
  for (std::vector<int>& clause : found) store.clauses.push_back(std::move(clause));
  return found.size();
}

std::optional<std::size_t> add_far_pair_clauses(const CompactGraph& g, const std::vector<char>& deleted,
                                                BallScratch& scratch, std::size_t per_source, std::size_t limit,
                                                ClauseStore& store, const StopTest& stop) {
  StopPoll poll = poll_every(stop, VISITS_PER_LOOK);
  stop_now(poll);
  std::vector<FarPath> far;
  std::vector<std::vector<int>> found;
  std::vector<char> marks(g.size(), 0);
  for (VertexId s = 0; s < g.size() && found.size() < limit && !poll.stopped; ++s) {
    if (deleted[s]) continue;
    far.clear();
    const std::size_t want = std::min(per_source, limit - found.size());
    far_paths_from(g, deleted, s, scratch, CANDIDATES_PER_PATH * want, true, far);
    keep_spread(far, want, marks);
    std::size_t work = scratch.queue.size();
    for (const FarPath& p : far) {
      found.push_back(far_path_clause(g, p));
      work += found.back().size();
    }
    stop_after(poll, work);
  }
  std::size_t added = found.size();
  std::lock_guard guard(store.lock);
  for (std::vector<int>& clause : found) store.clauses.push_back(std::move(clause));
  if (poll.stopped) return std::nullopt;
  return added;
}

std::optional<std::size_t> add_model_clauses(const CompactGraph& g, const std::vector<char>& deleted,
                                             BallScratch& scratch, std::size_t per_source, ClauseStore& store,
                                             const StopTest& stop) {
  return add_far_pair_clauses(g, deleted, scratch, per_source, per_source * g.size() + 16, store, stop);
}

void take_new_clauses(ClauseStore& store, std::size_t& taken, std::vector<std::vector<int>>& out,
                      std::size_t most) {
  std::lock_guard guard(store.lock);
  std::size_t end = taken + std::min(most, store.clauses.size() - taken);
  out.insert(out.end(), store.clauses.begin() + static_cast<std::ptrdiff_t>(taken),
             store.clauses.begin() + static_cast<std::ptrdiff_t>(end));
  taken = end;
}
