#include "solve/model/repair.hpp"

#include <algorithm>

#include "solve/model/first_far_path.hpp"

namespace {

// Vertices visited between two looks at the stop test: well under a
// millisecond of searching.
constexpr std::size_t VISITS_PER_LOOK = 1 << 14;
// What a locked vertex loses in rank: more than any score, so that a path
// deletes one of its locked vertices only when all four are locked.
constexpr double LOCKED_PENALTY = 1e9;

// How a run of repair rounds ended: stopped while it searched the far
// paths of a round, or before it had the region of one.
enum class RepairEnd { repaired, too_many, stopped, stopped_before_region };

// Sets `region` to the kept vertices of the components of g minus
// `deleted` that meet `seeds`, each component in breadth-first order from
// its first seed, and marks them in_region; false when stopped, with the
// region left partial.
bool region_of(const CompactGraph& g, const std::vector<char>& deleted, const std::vector<VertexId>& seeds,
               RepairMarks& marks, StopPoll& poll, std::vector<VertexId>& region) {
  region.clear();
  for (VertexId s : seeds) {
    if (deleted[s] || marks.in_region[s]) continue;
    marks.in_region[s] = 1;
    region.push_back(s);
    for (std::size_t head = region.size() - 1; head < region.size(); ++head) {
      for (VertexId w : g.neighbours(region[head]))
        if (!deleted[w] && !marks.in_region[w]) {
          marks.in_region[w] = 1;
          region.push_back(w);
        }
      if (stop_after(poll, 1)) return false;
    }
  }
  return true;
}

void clear_region(RepairMarks& marks, const std::vector<VertexId>& region) {
  for (VertexId v : region) marks.in_region[v] = 0;
}

// The first far path from every source that has one; false when stopped.
bool collect_far_paths(const CompactGraph& g, const std::vector<char>& deleted, const std::vector<VertexId>& sources,
                       BallScratch& scratch, StopPoll& poll, std::vector<FarPath>& paths) {
  FarPath p;
  for (VertexId s : sources) {
    if (first_far_path(g, deleted, s, scratch, p)) paths.push_back(p);
    if (stop_after(poll, scratch.queue.size())) return false;
  }
  return true;
}

// Deletes, path by path in random order, the best ranked vertex of each
// path that no deletion of the round has hit yet.
void delete_on_paths(const CompactGraph& g, std::vector<char>& deleted, std::vector<FarPath>& paths,
                     const std::vector<char>& locked, RepairMarks& marks, std::mt19937_64& rng) {
  std::shuffle(paths.begin(), paths.end(), rng);
  for (const FarPath& p : paths)
    for (VertexId v : p.v) marks.score[v] += 1.0 / static_cast<double>(g.weight[v]);
  auto rank = [&](VertexId v) { return locked.empty() || !locked[v] ? marks.score[v] : marks.score[v] - LOCKED_PENALTY; };
  for (const FarPath& p : paths) {
    if (marks.hit[p.v[0]] || marks.hit[p.v[1]] || marks.hit[p.v[2]] || marks.hit[p.v[3]]) continue;
    VertexId best = p.v[0];
    for (VertexId v : p.v)
      if (rank(v) > rank(best)) best = v;
    marks.hit[best] = 1;
    deleted[best] = 1;
    marks.added.push_back(best);
  }
}

// The rounds of repair. When stopped, `sources` meets every component that
// may still hold a far pair, and is their whole region (their kept
// vertices) unless stopped before the region of the round was known.
RepairEnd repair_rounds(const CompactGraph& g, std::vector<char>& deleted, std::vector<VertexId>& sources,
                        const std::vector<char>& locked, BallScratch& scratch, RepairMarks& marks,
                        std::mt19937_64& rng, std::size_t most, StopPoll& poll) {
  marks.added.clear();
  std::vector<VertexId> region;
  for (;;) {
    if (marks.added.size() > most) return RepairEnd::too_many;
    bool searched = !stop_now(poll) && region_of(g, deleted, sources, marks, poll, region);
    clear_region(marks, region);
    if (!searched) return RepairEnd::stopped_before_region;
    sources.swap(region);
    std::vector<FarPath> paths;
    if (!collect_far_paths(g, deleted, sources, scratch, poll, paths)) return RepairEnd::stopped;
    if (paths.empty()) return RepairEnd::repaired;
    delete_on_paths(g, deleted, paths, locked, marks, rng);
    // Only the components that lost a vertex can hold a far pair now, and
    // each piece of them is next to a vertex deleted in this round.
    sources.clear();
    for (const FarPath& p : paths)
      for (VertexId v : p.v) {
        if (marks.hit[v])
          for (VertexId u : g.neighbours(v))
            if (!deleted[u]) sources.push_back(u);
        marks.score[v] = 0.0, marks.hit[v] = 0;
      }
  }
}

// `vertices` by degree, lowest first, in their order among equals: a
// counting sort, as this runs once the time is up.
std::vector<VertexId> by_degree(const CompactGraph& g, const std::vector<VertexId>& vertices) {
  std::uint32_t top = 0;
  for (VertexId v : vertices) top = std::max(top, g.degree(v));
  std::vector<std::size_t> first(static_cast<std::size_t>(top) + 2, 0);
  for (VertexId v : vertices) ++first[g.degree(v) + 1];
  for (std::size_t d = 1; d < first.size(); ++d) first[d] += first[d - 1];
  std::vector<VertexId> sorted(vertices.size());
  for (VertexId v : vertices) sorted[first[g.degree(v)]++] = v;
  return sorted;
}

// Keeps, in `region` (the kept vertices of some components of g minus
// `deleted`), disjoint stars (a centre with its neighbours still free),
// lowest degree centres first, and deletes every free vertex next to a
// star: each star is then a component of its own, of diameter at most 2.
void keep_stars(const CompactGraph& g, std::vector<char>& deleted, const std::vector<VertexId>& region,
                RepairMarks& marks) {
  // in_region marks the free vertices.
  for (VertexId v : region) marks.in_region[v] = 1;
  std::vector<VertexId> star;
  for (VertexId c : by_degree(g, region)) {
    if (!marks.in_region[c]) continue;
    marks.in_region[c] = 0;
    star.assign(1, c);
    for (VertexId a : g.neighbours(c))
      if (marks.in_region[a]) marks.in_region[a] = 0, star.push_back(a);
    for (VertexId x : star)
      for (VertexId y : g.neighbours(x))
        if (marks.in_region[y]) marks.in_region[y] = 0, deleted[y] = 1;
  }
}

// True when v, deleted, can come back under a valid set; `club` gets the
// component it would join. Its search from v finds any far pair with v,
// and pairs without v lie in components that are 2-clubs already, or in
// two of them, joined through v alone: those are within distance 2 only
// when both are next to v.
bool joins_a_club(const CompactGraph& g, std::vector<char>& deleted, VertexId v, BallScratch& scratch,
                  std::vector<VertexId>& club) {
  deleted[v] = 0;
  FarPath far;
  bool joins = !first_far_path(g, deleted, v, scratch, far);
  deleted[v] = 1;
  if (!joins) return false;
  club = scratch.queue;
  std::size_t next_to_v = std::count_if(club.begin(), club.end(), [&](VertexId u) { return scratch.depth[u] == 1; });
  if (next_to_v + 1 == club.size()) return true;
  return component_of(g, deleted, club[1], scratch).size() + 1 == club.size();
}

// Marks for another try every deleted vertex next to `club`, the component
// a vertex just returned to: their components to join have grown.
void mark_around(const CompactGraph& g, const std::vector<char>& deleted, const std::vector<VertexId>& club,
                 RepairMarks& marks, std::vector<VertexId>& marked) {
  for (VertexId u : club)
    for (VertexId x : g.neighbours(u))
      if (deleted[x] && !marks.recheck[x]) {
        marks.recheck[x] = 1;
        marked.push_back(x);
      }
}

}  // namespace

RepairMarks::RepairMarks(VertexId n) : score(n, 0.0), hit(n, 0), in_region(n, 0), recheck(n, 0) {}

bool repair(const CompactGraph& g, std::vector<char>& deleted, std::vector<VertexId> sources,
            const std::vector<char>& locked, BallScratch& scratch, RepairMarks& marks, std::mt19937_64& rng,
            std::size_t most, const StopTest& stop) {
  StopPoll poll = poll_every(stop, VISITS_PER_LOOK);
  return repair_rounds(g, deleted, sources, locked, scratch, marks, rng, most, poll) == RepairEnd::repaired;
}

bool repair(const CompactGraph& g, std::vector<char>& deleted, std::vector<VertexId> sources,
            const std::vector<char>& locked, BallScratch& scratch, std::mt19937_64& rng, std::size_t most,
            const StopTest& stop) {
  RepairMarks marks(g.size());
  return repair(g, deleted, std::move(sources), locked, scratch, marks, rng, most, stop);
}

bool can_return(const CompactGraph& g, std::vector<char>& deleted, VertexId v, BallScratch& scratch) {
  std::vector<VertexId> club;
  return joins_a_club(g, deleted, v, scratch, club);
}

// A vertex refused once is tried again only after a return next to the
// component it would join: without one, that component is the same and so
// is the answer.
bool prune(const CompactGraph& g, std::vector<char>& deleted, const std::vector<VertexId>& candidates,
           BallScratch& scratch, RepairMarks& marks, const StopTest& stop) {
  StopPoll poll = poll_every(stop, VISITS_PER_LOOK);
  std::vector<VertexId> marked, club;
  for (VertexId v : candidates)
    if (deleted[v] && !marks.recheck[v]) marks.recheck[v] = 1, marked.push_back(v);
  bool finished = true;
  for (bool returned = true; returned && finished;) {
    returned = false;
    finished = !stop_now(poll);
    for (std::size_t i = 0; i < candidates.size() && finished; ++i) {
      VertexId v = candidates[i];
      if (!deleted[v] || !marks.recheck[v]) continue;
      marks.recheck[v] = 0;
      if (joins_a_club(g, deleted, v, scratch, club)) {
        deleted[v] = 0;
        returned = true;
        mark_around(g, deleted, club, marks, marked);
      }
      finished = !stop_after(poll, scratch.queue.size());
    }
  }
  for (VertexId x : marked) marks.recheck[x] = 0;
  return finished;
}

bool prune(const CompactGraph& g, std::vector<char>& deleted, const std::vector<VertexId>& candidates,
           BallScratch& scratch, const StopTest& stop) {
  RepairMarks marks(g.size());
  return prune(g, deleted, candidates, scratch, marks, stop);
}

std::vector<VertexId> prune_order(const CompactGraph& g, const std::vector<char>& deleted,
                                  std::mt19937_64& rng) {
  std::vector<VertexId> order;
  for (VertexId v = 0; v < g.size(); ++v)
    if (deleted[v]) order.push_back(v);
  std::shuffle(order.begin(), order.end(), rng);
  std::stable_sort(order.begin(), order.end(),
                   [&](VertexId a, VertexId b) { return g.weight[a] > g.weight[b]; });
  return order;
}

std::vector<char> greedy_deletion_set(const CompactGraph& g, BallScratch& scratch, std::mt19937_64& rng,
                                      const StopTest& stop) {
  std::vector<char> deleted(g.size(), 0);
  RepairMarks marks(g.size());
  StopPoll poll = poll_every(stop, VISITS_PER_LOOK);
  std::vector<VertexId> sources = kept_vertices(deleted);
  RepairEnd end = repair_rounds(g, deleted, sources, {}, scratch, marks, rng, ANY_NUMBER, poll);
  if (end == RepairEnd::stopped || end == RepairEnd::stopped_before_region) {
    // Before any deletion the sources are every vertex, a region already.
    if (end == RepairEnd::stopped_before_region && !marks.added.empty()) {
      StopPoll never;
      std::vector<VertexId> region;
      region_of(g, deleted, sources, marks, never, region);
      clear_region(marks, region);
      sources.swap(region);
    }
    keep_stars(g, deleted, sources, marks);
    return deleted;
  }
  prune(g, deleted, prune_order(g, deleted, rng), scratch, marks, stop);
  return deleted;
}

std::vector<char> star_deletion_set(const CompactGraph& g) {
  std::vector<char> deleted(g.size(), 0);
  RepairMarks marks(g.size());
  keep_stars(g, deleted, kept_vertices(deleted), marks);
  return deleted;
}

std::vector<char> greedy_deletion_set(const CompactGraph& g, std::uint64_t seed, const StopTest& stop) {
  BallScratch scratch(g.size());
  std::mt19937_64 rng(g.size() + seed);
  return greedy_deletion_set(g, scratch, rng, stop);
}
