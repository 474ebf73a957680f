#include "local_search.hpp"

#include "repair.hpp"

LocalSearch start_local_search(const CompactGraph& g, std::vector<char> start, std::uint64_t seed) {
  LocalSearch ls;
  ls.scratch.resize(g.size());
  ls.rng.seed(seed);
  ls.current_weight = total_weight(g, start);
  ls.current = start;
  ls.best = std::move(start);
  ls.best_weight = ls.current_weight;
  return ls;
}

void offer_to_local_search(const CompactGraph& g, LocalSearch& ls, const std::vector<char>& start) {
  std::int64_t w = total_weight(g, start);
  if (w >= ls.best_weight) return;
  ls.best = ls.current = start;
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

}  // namespace

bool local_search_moves(const CompactGraph& g, LocalSearch& ls, std::size_t moves) {
  bool improved = false;
  std::vector<char> locked(g.size(), 0);
  for (std::size_t i = 0; i < moves; ++i) {
    VertexId u;
    if (!random_deleted(ls, ls.rng, u)) return improved;
    std::vector<char> trial = ls.current;
    std::vector<VertexId> back{u};
    VertexId w;
    std::size_t extra = ls.rng() % 2 + std::min<std::size_t>(ls.stale / STALE_MOVES, MOST_GROWN_EXTRA);
    for (std::size_t k = 0; k < extra; ++k)
      if (deleted_near(g, trial, back[ls.rng() % back.size()], ls.rng, w)) {
        trial[w] = 0;
        back.push_back(w);
      }
    for (VertexId v : back) trial[v] = 0, locked[v] = 1;
    bool repaired = repair(g, trial, back, locked, ls.scratch, ls.rng, back.size() + MOST_EXTRA_DELETIONS);
    for (VertexId v : back) locked[v] = 0;
    if (!repaired) continue;
    std::vector<VertexId> region;
    for (VertexId v : back)
      if (!trial[v]) region.push_back(v);
    std::vector<VertexId> candidates = deleted_around(g, trial, region.empty() ? back : region);
    for (VertexId v = 0; v < g.size(); ++v)
      if (trial[v] && !ls.current[v]) candidates.push_back(v);
    std::shuffle(candidates.begin(), candidates.end(), ls.rng);
    prune(g, trial, candidates, ls.scratch);
    std::int64_t weight = total_weight(g, trial);
    ++ls.stale;
    if (weight > ls.current_weight) continue;
    ls.current = std::move(trial);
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
