#include "solve/model/compact_model.hpp"

#include <algorithm>
#include <cassert>
#include <climits>
#include <vector>

namespace {

// Vertices looked at between two looks at the stop test.
constexpr std::size_t VISITS_PER_LOOK = 1 << 14;

// The two-step pairs of one source a: the vertices at distance exactly 2
// from a, each with its middles.
struct SourcePairs {
  std::vector<char> near;                    // a and its neighbours
  std::vector<std::vector<VertexId>> middles;  // per vertex at distance 2: the middles, empty elsewhere
  std::vector<VertexId> far;                 // the vertices at distance 2, ascending
  explicit SourcePairs(VertexId n) : near(n, 0), middles(n) {}
};

// Fills `pairs` for source a; returns the work done.
std::size_t find_pairs(const CompactGraph& g, VertexId a, SourcePairs& pairs) {
  for (VertexId c : pairs.far) pairs.middles[c].clear();
  pairs.far.clear();
  pairs.near[a] = 1;
  for (VertexId b : g.neighbours(a)) pairs.near[b] = 1;
  std::size_t work = g.degree(a);
  for (VertexId b : g.neighbours(a)) {
    work += g.degree(b);
    for (VertexId c : g.neighbours(b)) {
      if (pairs.near[c]) continue;
      if (pairs.middles[c].empty()) pairs.far.push_back(c);
      pairs.middles[c].push_back(b);
    }
  }
  std::sort(pairs.far.begin(), pairs.far.end());
  return work;
}

void clear_near(const CompactGraph& g, VertexId a, SourcePairs& pairs) {
  pairs.near[a] = 0;
  for (VertexId b : g.neighbours(a)) pairs.near[b] = 0;
}

// Middles of (a, c) not next to d: the induced paths a-b-c-d.
std::size_t induced_middles(const CompactGraph& g, const std::vector<VertexId>& middles, VertexId d) {
  std::size_t count = 0;
  for (VertexId b : middles)
    if (!g.adjacent(b, d)) ++count;
  return count;
}

// The rank of each vertex in order of degree, then of number: an induced
// path is read from its end of higher rank, where the pairs have more
// middles to share.
std::vector<VertexId> degree_ranks(const CompactGraph& g) {
  std::vector<VertexId> order(g.size());
  for (VertexId v = 0; v < g.size(); ++v) order[v] = v;
  std::stable_sort(order.begin(), order.end(), [&g](VertexId u, VertexId v) { return g.degree(u) < g.degree(v); });
  std::vector<VertexId> rank(g.size());
  for (VertexId r = 0; r < g.size(); ++r) rank[order[r]] = r;
  return rank;
}

// Walks the two models of g source by source: for each source a, first
// pair(a, c, middles) for each two-step pair with c > a, in order of c, then
// extension(a, c, d, induced, common) for each extension of (a, c) by a d
// of lower rank than a, with `induced` > 0 induced paths a-b-c-d, `common`
// the common neighbours of a and d. Ends early, returning false, when
// `go_on` says so or the poll says stop, each looked at after every pair.
template <typename Pair, typename Extension, typename GoOn>
bool walk_models(const CompactGraph& g, StopPoll& poll, Pair pair, Extension extension, GoOn go_on) {
  const std::vector<VertexId> rank = degree_ranks(g);
  SourcePairs pairs(g.size());
  for (VertexId a = 0; a < g.size(); ++a) {
    std::size_t work = find_pairs(g, a, pairs);
    for (VertexId c : pairs.far)
      if (c > a) pair(a, c, pairs.middles[c]);
    // A hub's pairs may take long: the poll and the cap are looked at
    // after each of them.
    bool going = true;
    for (std::size_t i = 0; i < pairs.far.size() && going; ++i) {
      const VertexId c = pairs.far[i];
      work += g.degree(c);
      for (VertexId d : g.neighbours(c)) {
        if (rank[d] >= rank[a] || pairs.near[d]) continue;
        const std::size_t induced = induced_middles(g, pairs.middles[c], d);
        work += pairs.middles[c].size();
        if (induced > 0) extension(a, c, d, induced, pairs.middles[d].size());
      }
      going = !stop_after(poll, work) && go_on();
      work = 0;
    }
    clear_near(g, a, pairs);
    if (!going || stop_after(poll, work) || !go_on()) return false;
  }
  return true;
}

// The auxiliary variable of each two-step pair {u, w}, u < w: the pairs of
// each u in order of w, numbered after the vertex variables.
struct PairNumbers {
  std::vector<std::size_t> start;  // per vertex u, where its pairs begin in `partner`
  std::vector<VertexId> partner;   // the larger vertex of each pair
  int first = 0;                   // the variable of the first pair

  int of(VertexId u, VertexId w) const {
    if (w < u) std::swap(u, w);
    auto begin = partner.begin() + static_cast<std::ptrdiff_t>(start[u]);
    auto end = partner.begin() + static_cast<std::ptrdiff_t>(start[u + 1]);
    auto at = std::lower_bound(begin, end, w);
    return first + static_cast<int>(at - partner.begin());
  }
};

}  // namespace

FormCount compact_total(const ModelCounts& counts) {
  return {counts.upper.clauses + counts.lower.clauses + counts.extensions.clauses,
          counts.upper.literals + counts.lower.literals + counts.extensions.literals};
}

std::optional<ModelCounts> count_models(const CompactGraph& g, std::size_t cap, const StopTest& stop) {
  StopPoll poll = poll_every(stop, VISITS_PER_LOOK);
  if (stop_now(poll)) return std::nullopt;
  ModelCounts counts;
  auto pair = [&](VertexId, VertexId, const std::vector<VertexId>& middles) {
    ++counts.pairs;
    ++counts.upper.clauses;
    counts.upper.literals += 1 + middles.size();
    counts.lower.clauses += middles.size();
    counts.lower.literals += 4 * middles.size();
  };
  auto extension = [&](VertexId, VertexId, VertexId, std::size_t induced, std::size_t common) {
    ++counts.extensions.clauses;
    counts.extensions.literals += common > 0 ? 3 : 2;
    counts.paths.clauses += induced;
    counts.paths.literals += induced * (4 + common);
  };
  auto go_on = [&] { return counts.paths.clauses <= cap || compact_total(counts).clauses <= cap; };
  counts.whole = walk_models(g, poll, pair, extension, go_on);
  if (poll.stopped) return std::nullopt;
  return counts;
}

bool add_compact_model(const CompactGraph& g, ClauseStore& store, const StopTest& stop) {
  StopPoll poll = poll_every(stop, VISITS_PER_LOOK);
  if (stop_now(poll)) return false;
  PairNumbers numbers;
  numbers.first = vertex_var(g.size());
  numbers.start.assign(g.size() + 1, 0);
  std::vector<std::vector<int>> found;
  VertexId source = 0;
  // Pairs come source by source, each source's in order: the numbering
  // grows as they come, and a source's own pairs are numbered before its
  // extensions look them up.
  auto pair = [&](VertexId a, VertexId c, const std::vector<VertexId>& middles) {
    for (; source < a; ++source) numbers.start[source + 1] = numbers.partner.size();
    numbers.partner.push_back(c);
    numbers.start[a + 1] = numbers.partner.size();
    const int s = numbers.first + static_cast<int>(numbers.partner.size()) - 1;
    std::vector<int> upper{-s};
    for (VertexId b : middles) {
      upper.push_back(-vertex_var(b));
      found.push_back({vertex_var(a), vertex_var(b), vertex_var(c), s});
    }
    found.push_back(std::move(upper));
  };
  auto extension = [&](VertexId a, VertexId c, VertexId d, std::size_t, std::size_t common) {
    for (; source < a; ++source) numbers.start[source + 1] = numbers.partner.size();
    std::vector<int> clause{-numbers.of(a, c), vertex_var(d)};
    if (common > 0) clause.push_back(numbers.of(a, d));
    found.push_back(std::move(clause));
  };
  // Past the solver's variable numbers the model cannot be given to it.
  auto numbered = [&] { return numbers.partner.size() < static_cast<std::size_t>(INT_MAX - numbers.first); };
  if (!walk_models(g, poll, pair, extension, numbered) || !numbered()) return false;
  std::lock_guard guard(store.lock);
  assert(store.aux_vars == 0);
  for (std::vector<int>& clause : found) store.clauses.push_back(std::move(clause));
  store.aux_vars = static_cast<int>(numbers.partner.size());
  store.complete = true;
  return true;
}

const char* model_form_name(ModelForm form) {
  switch (form) {
    case ModelForm::paths:
      return "paths";
    case ModelForm::compact:
      return "compact";
    case ModelForm::lazy:
      break;
  }
  return "lazy";
}
