#include "solve/state/component_run.hpp"

#include <algorithm>
#include <limits>

#include "solve/model/repair.hpp"

namespace {

// What a clause of the store costs in the store and in the solvers of
// both sides: about 256 bytes for one of four literals, as measured.
constexpr std::size_t BYTES_PER_MODEL_CLAUSE = 208;
constexpr std::size_t BYTES_PER_MODEL_LITERAL = 12;
// Past this many clauses a limit means no limit (and its bytes could not
// be counted): far more than any memory holds.
constexpr std::size_t MOST_MODEL_CLAUSES = std::size_t{1} << 48;

// Closes the run when its bounds meet; best_lock is held.
void close_if_met(ComponentRun& run, ClosedBy by) {
  if (!run.closed && run.lower.load() >= run.upper.load()) {
    run.closed_by = by;
    run.closed = true;
  }
}

}  // namespace

void make_clauses(ComponentRun& run) {
  // A mutex rather than std::call_once: an exception (memory running out)
  // must pass through, which it cannot do through pthread_once here.
  std::lock_guard guard(run.clauses_lock);
  if (run.clauses_made) return;
  run.clauses_made = true;
  const CompactGraph& g = run.component->graph;
  {
    std::lock_guard store_guard(run.clauses.lock);
    for (VertexId v : run.component->fixed.vertices) run.clauses.clauses.push_back({-vertex_var(v)});
  }
  // Stopped half way, the store holds fewer clauses, each still sound.
  const StopTest stop = stop_test_of(run);
  // Counted past the limit far enough for a compact model as large as
  // its memory allows: its clauses take at least 232 bytes each.
  const std::size_t limit = run.clause_limit;
  run.model.counts = count_models(g, limit > MOST_MODEL_CLAUSES ? limit : limit + limit / 8, stop);
  if (!run.model.counts) return;
  run.model.form = run.wanted_form ? *run.wanted_form : choose_model(*run.model.counts, run.clause_limit);
  if (run.model.form == ModelForm::compact && add_compact_model(g, run.clauses, stop)) return;
  // Counted whole within the limit, the paths need no second count.
  const ModelCounts& counts = *run.model.counts;
  const bool paths_fit = counts.whole && counts.paths.clauses <= limit;
  if (run.model.form == ModelForm::paths &&
      add_all_clauses(g, paths_fit ? std::numeric_limits<std::size_t>::max() : limit, run.clauses, stop))
    return;
  run.model.form = ModelForm::lazy;
  // Seed with the far pairs of the whole component, as many from each
  // vertex as a model gives (on a collaboration network, 32 a vertex
  // rather than 2 gives a lower bound 2 % higher after a minute).
  BallScratch scratch(g.size());
  add_model_clauses(g, std::vector<char>(g.size(), 0), scratch, model_pairs_per_source(run), run.clauses, stop);
}

std::size_t model_bytes(const FormCount& count) {
  return BYTES_PER_MODEL_CLAUSE * count.clauses + BYTES_PER_MODEL_LITERAL * count.literals;
}

ModelForm choose_model(const ModelCounts& counts, std::size_t limit) {
  if (!counts.whole) return ModelForm::lazy;
  limit = std::min(limit, MOST_MODEL_CLAUSES);
  // The paths first wherever they fit, although the compact form takes
  // less memory: on collaboration and e-mail networks whose paths both
  // forms hold, the paths gave a lower bound 1-2 % higher after 20 s.
  if (counts.paths.clauses <= limit) return ModelForm::paths;
  return model_bytes(compact_total(counts)) <= model_bytes({limit, 4 * limit}) ? ModelForm::compact : ModelForm::lazy;
}

ModelChoice model_choice(ComponentRun& run) {
  std::lock_guard guard(run.clauses_lock);
  return run.model;
}

std::size_t model_pairs_per_source(ComponentRun& run) {
  if (run.clause_room == 0) return MODEL_PAIRS_MANY;
  std::size_t stored = 0;
  {
    std::lock_guard guard(run.clauses.lock);
    stored = run.clauses.clauses.size();
  }
  const std::size_t many = MODEL_PAIRS_MANY * run.component->graph.size();
  return stored <= run.clause_room && many <= run.clause_room - stored ? MODEL_PAIRS_MANY : MODEL_PAIRS_FEW;
}

void offer_solution(ComponentRun& run, const std::vector<char>& deleted, std::int64_t weight, ClosedBy by) {
  std::lock_guard guard(run.best_lock);
  if (weight >= run.upper.load()) return;
  run.best = deleted;
  run.upper = weight;
  close_if_met(run, by);
}

void offer_model(ComponentRun& run, std::vector<char> deleted, bool valid, BallScratch& scratch,
                 RepairMarks& marks, std::mt19937_64& rng, ClosedBy by) {
  const CompactGraph& g = run.component->graph;
  const StopTest stop = stop_test_of(run);
  if (!valid) {
    // Repair only adds weight: nothing to gain from a model already too heavy.
    if (total_weight(g, deleted) >= run.upper.load()) return;
    // A repair cut short leaves far pairs: nothing to offer.
    if (!repair(g, deleted, kept_vertices(deleted), {}, scratch, marks, rng, ANY_NUMBER, stop)) return;
  }
  // A prune cut short leaves the set valid, only heavier.
  prune(g, deleted, prune_order(g, deleted, rng), scratch, marks, stop);
  offer_solution(run, deleted, total_weight(g, deleted), by);
}

void raise_lower(ComponentRun& run, std::int64_t lower, ClosedBy by) {
  std::lock_guard guard(run.best_lock);
  // A bound proven only for sets lighter than the best may pass it; then
  // no lighter set exists and the best is optimal.
  lower = std::min(lower, run.upper.load());
  if (lower > run.lower.load()) {
    run.lower = lower;
    run.lower_moved = SteadyClock::now();
  }
  close_if_met(run, by);
}

bool lower_stalled(ComponentRun& run, SteadyClock::duration after) {
  std::lock_guard guard(run.best_lock);
  return !run.closed.load() && run.lower.load() < run.upper.load() && SteadyClock::now() - run.lower_moved >= after;
}

bool should_stop(const ComponentRun& run) { return run.closed.load() || must_stop(*run.control); }

StopTest stop_test_of(const ComponentRun& run) {
  return [&run] { return should_stop(run); };
}

std::vector<char> best_solution(ComponentRun& run) {
  std::lock_guard guard(run.best_lock);
  return run.best;
}
