#include "solve/engines/local_search.hpp"

#include <algorithm>

LocalSearch start_local_search(const CompactGraph& g, std::vector<char> start, std::uint64_t seed) {
  LocalSearch ls;
  ls.scratch.resize(g.size());
  ls.rng.seed(seed);
  ls.locked.assign(g.size(), 0);
  ls.marks = RepairMarks(g.size());
  ls.current_weight = total_weight(g, start);
  ls.current = ls.trial = start;
  ls.best = std::move(start);
  ls.best_weight = ls.current_weight;
  return ls;
}

void offer_to_local_search(const CompactGraph& g, LocalSearch& ls, const std::vector<char>& start) {
  std::int64_t w = total_weight(g, start);
  if (w >= ls.best_weight) return;
  ls.best = ls.current = ls.trial = start;
  ls.best_weight = ls.current_weight = w;
}

namespace {

// A move that deletes more than this many vertices beyond those it put
// back is dropped half way: it would rarely survive, and on a hub it could
// cost a pass over most of the graph per deletion.
constexpr std::size_t MOST_EXTRA_DELETIONS = 4;
// Without a lighter set for this many moves, moves put one more vertex back,
// up to this many more: a walk stuck on a plateau takes longer strides.
constexpr std::size_t STALE_MOVES = 2000;
constexpr std::size_t MOST_GROWN_EXTRA = 4;

// A deleted vertex of the walk's set, chosen at random; false when none.
bool random_deleted(const LocalSearch& ls, std::mt19937_64& rng, VertexId& v) {
  std::size_t n = ls.current.size();
  for (int tries = 0; tries < 64; ++tries) {
    VertexId u = static_cast<VertexId>(rng() % n);
    if (ls.current[u]) {
      v = u;
      return true;
    }
  }
  for (VertexId u = 0; u < n; ++u)
    if (ls.current[u]) {
      v = u;
      return true;
    }
  return false;
}

// A deleted vertex within distance 2 of v in g, other than v, if any.
bool deleted_near(const CompactGraph& g, const std::vector<char>& deleted, VertexId v, std::mt19937_64& rng,
                  VertexId& near) {
  std::vector<VertexId> found;
  for (VertexId a : g.neighbours(v)) {
    if (deleted[a]) found.push_back(a);
    for (VertexId b : g.neighbours(a))
      if (b != v && deleted[b]) found.push_back(b);
  }
  if (found.empty()) return false;
  near = found[rng() % found.size()];
  return true;
}

// The deleted vertices next to a kept vertex of `region` or returned by the move.
std::vector<VertexId> deleted_around(const CompactGraph& g, const std::vector<char>& deleted,
                                     const std::vector<VertexId>& region) {
  std::vector<VertexId> around;
  for (VertexId v : region)
    for (VertexId u : g.neighbours(v))
      if (deleted[u]) around.push_back(u);
  return around;
}

// What a move changed in the trial set, against the walk's current set:
// every vertex it may have flipped, once each.
std::int64_t weight_change(const CompactGraph& g, const LocalSearch& ls, std::vector<VertexId>& touched) {
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  std::int64_t change = 0;
  for (VertexId v : touched) change += (ls.trial[v] - ls.current[v]) * g.weight[v];
  return change;
}

// Makes the trial set the walk's current one, or drops it.
void settle_move(LocalSearch& ls, const std::vector<VertexId>& touched, bool keep) {
  for (VertexId v : touched) {
    if (keep)
      ls.current[v] = ls.trial[v];
    else
      ls.trial[v] = ls.current[v];
  }
}

}  // namespace

bool local_search_moves(const CompactGraph& g, LocalSearch& ls, std::size_t moves, const StopTest& stop) {
  bool improved = false;
  std::vector<char>& trial = ls.trial;
  for (std::size_t i = 0; i < moves && !(stop && stop()); ++i) {
    VertexId u;
    if (!random_deleted(ls, ls.rng, u)) return improved;
    std::vector<VertexId> back{u};
    VertexId w;
    std::size_t extra = ls.rng() % 2 + std::min<std::size_t>(ls.stale / STALE_MOVES, MOST_GROWN_EXTRA);
    for (std::size_t k = 0; k < extra; ++k)
      if (deleted_near(g, trial, back[ls.rng() % back.size()], ls.rng, w)) {
        trial[w] = 0;
        back.push_back(w);
      }
    for (VertexId v : back) trial[v] = 0, ls.locked[v] = 1;
    bool repaired =
        repair(g, trial, back, ls.locked, ls.scratch, ls.marks, ls.rng, back.size() + MOST_EXTRA_DELETIONS, stop);
    for (VertexId v : back) ls.locked[v] = 0;
    std::vector<VertexId> touched = back;
    touched.insert(touched.end(), ls.marks.added.begin(), ls.marks.added.end());
    if (!repaired) {
      settle_move(ls, touched, false);
      continue;
    }
    std::vector<VertexId> region;
    for (VertexId v : back)
      if (!trial[v]) region.push_back(v);
    std::vector<VertexId> candidates = deleted_around(g, trial, region.empty() ? back : region);
    // The repair's own deletions, in vertex order.
    std::vector<VertexId> fresh;
    for (VertexId v : ls.marks.added)
      if (!ls.current[v]) fresh.push_back(v);
    std::sort(fresh.begin(), fresh.end());
    candidates.insert(candidates.end(), fresh.begin(), fresh.end());
    std::shuffle(candidates.begin(), candidates.end(), ls.rng);
    prune(g, trial, candidates, ls.scratch, ls.marks);
    touched.insert(touched.end(), candidates.begin(), candidates.end());
    std::int64_t weight = ls.current_weight + weight_change(g, ls, touched);
    ++ls.stale;
    bool keep = weight <= ls.current_weight;
    settle_move(ls, touched, keep);
    if (!keep) continue;
    ls.current_weight = weight;
    if (weight < ls.best_weight) {
      ls.stale = 0;
      ls.best = ls.current;
      ls.best_weight = weight;
      improved = true;
    }
  }
  return improved;
}
