#include "solve/engines/lower_side.hpp"

#include <algorithm>
#include <optional>

#include "solve/engines/sat_solver.hpp"
#include "solve/engines/seed_packing.hpp"
#include "solve/model/repair.hpp"

namespace {

// Conflicts of each re-solve that trims a core.
constexpr int TRIM_CONFLICTS = 1000;
// Conflicts and decisions of each try to drop one literal from a core. A
// try that is not refuted at once would otherwise go on to a whole model.
constexpr int MINIMIZE_CONFLICTS = 100;
constexpr int MINIMIZE_DECISIONS = 1000;
// Soft literals made between looks at the clock.
constexpr VertexId SOFTS_PER_LOOK = 4096;
// Cores larger than this are not minimized literal by literal.
constexpr std::size_t MINIMIZE_LARGEST = 64;
// What a lower side's solver takes per vertex (soft literal, seed sum, the
// solver's variables) and per clause of the store (measured on sparse
// graphs of 10^5 and 10^6 vertices: about 1.1 KB a vertex at two clauses
// a vertex).
constexpr std::size_t LOWER_BYTES_PER_VERTEX = 640;
constexpr std::size_t LOWER_BYTES_PER_CLAUSE = 256;

bool budget_holds(const ComponentRun& run, std::size_t taken, std::size_t bytes) {
  return run.solver_budget == 0 || taken + bytes <= run.solver_budget;
}

// Takes room for the side's solver out of the run's budget; false when the
// budget does not hold it (its vertices alone, unless `clauses_must_fit`).
bool reserve_solver(ComponentRun& run, std::size_t clauses, bool clauses_must_fit) {
  const VertexId n = run.component->graph.size();
  const std::size_t bytes = lower_side_bytes(n, clauses);
  const std::size_t must_fit = clauses_must_fit ? bytes : lower_side_bytes(n, 0);
  std::size_t taken = run.solver_taken.load();
  do {
    if (!budget_holds(run, taken, must_fit)) return false;
  } while (!run.solver_taken.compare_exchange_weak(taken, taken + bytes));
  return true;
}

// The side without a solver: the bound of its own disjoint far paths.
void pack_only(ComponentRun& run, LowerSide& side, const std::vector<FarPath>& seeds) {
  side.started = side.packing_only = true;
  raise_lower(run, packed_weight(run.component->graph, seeds), ClosedBy::lower_side);
}

void add_soft(LowerSide& side, SoftLiteral soft) {
  side.soft_of[soft.literal] = side.softs.size();
  side.softs.push_back(soft);
}

// One soft literal per vertex; false when stopped before the last.
bool add_vertex_softs(const CompactGraph& g, LowerSide& side, const StopTest& stop) {
  for (VertexId v = 0; v < g.size(); ++v) {
    if (v % SOFTS_PER_LOOK == 0 && stop()) return false;
    add_soft(side, {-vertex_var(v), g.weight[v], -1, 0});
  }
  return true;
}

// Relaxes the seeds in order, each a core of its own; returns how many
// before `stop` said so.
std::size_t relax_seeds(LowerSide& side, const std::vector<FarPath>& seeds, const StopTest& stop) {
  std::size_t relaxed = 0;
  for (; relaxed < seeds.size() && !stop(); ++relaxed) {
    const FarPath& p = seeds[relaxed];
    relax_core(side, {-vertex_var(p.v[0]), -vertex_var(p.v[1]), -vertex_var(p.v[2]), -vertex_var(p.v[3])});
  }
  return relaxed;
}

// Stopped before every seed is relaxed, the bound still counts the rest:
// they are disjoint far paths all the same.
void start(ComponentRun& run, LowerSide& side, const StopTest& stop) {
  const CompactGraph& g = run.component->graph;
  std::vector<FarPath> seeds;
  if (run.settings->parts.seed) seeds = disjoint_far_paths(g, stop, side.variant.seed);
  // The vertices alone may be past the budget: then no clause is made for it.
  if (!budget_holds(run, run.solver_taken.load(), lower_side_bytes(g.size(), 0))) return pack_only(run, side, seeds);
  make_clauses(run);
  std::size_t clauses = 0;
  {
    std::lock_guard guard(run.clauses.lock);
    clauses = run.clauses.clauses.size();
  }
  if (!reserve_solver(run, clauses, side.variant.clauses_fit_budget)) return pack_only(run, side, seeds);
  side.solver = make_solver(run, side.slice_end, side.give_up, side.vars);
  side.scratch.resize(g.size());
  side.marks = RepairMarks(g.size());
  side.rng.seed(std::mt19937_64::default_seed + side.variant.seed);
  std::size_t relaxed = 0;
  if (add_vertex_softs(g, side, stop)) {
    // Each seed is a core only through its clause; a complete store has it.
    if (!run.clauses.complete) add_far_path_clauses(g, seeds, run.clauses);
    if (add_new_clauses(run.clauses, side.clauses_taken, *side.solver, stop)) relaxed = relax_seeds(side, seeds, stop);
  }
  const std::vector<FarPath> unrelaxed(seeds.begin() + static_cast<std::ptrdiff_t>(relaxed), seeds.end());
  side.started = true;
  raise_lower(run, side.lower + packed_weight(g, unrelaxed), ClosedBy::lower_side);
}

std::vector<int> assumptions(const LowerSide& side) {
  std::vector<int> lits;
  // The last two levels are asked without assumptions.
  if (side.last_two) return lits;
  for (const SoftLiteral& soft : side.softs)
    if (soft.weight > 0 && !side.held.count(soft.literal)) lits.push_back(soft.literal);
  return lits;
}

// Solves under `lits`; 10 satisfiable, 20 refuted, 0 given up.
int solve_under(LowerSide& side, const std::vector<int>& lits, int conflicts = -1) {
  for (int l : lits) side.solver->assume(l);
  side.solver->limit("conflicts", conflicts);
  return side.solver->solve();
}

// The assumptions of the last refutation that it used.
std::vector<int> failed_among(LowerSide& side, const std::vector<int>& lits) {
  std::vector<int> core;
  for (int l : lits)
    if (side.solver->failed(l)) core.push_back(l);
  return core;
}

// Shrinks a core by solving again under it while it keeps shrinking.
std::vector<int> trim_core(LowerSide& side, std::vector<int> core) {
  for (int round = 0; round < 3 && core.size() > 2; ++round) {
    std::reverse(core.begin(), core.end());
    if (solve_under(side, core, TRIM_CONFLICTS) != 20) break;
    std::vector<int> smaller = failed_among(side, core);
    if (smaller.size() == core.size()) break;
    core.swap(smaller);
  }
  return core;
}

// Drops from a core each literal without which a short solver call still
// refutes it: smaller cores make tighter sums.
std::vector<int> minimize_core(LowerSide& side, std::vector<int> core) {
  if (core.size() > MINIMIZE_LARGEST) return core;
  for (std::size_t i = 0; i < core.size() && core.size() > 1;) {
    std::vector<int> without = core;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
    side.solver->limit("decisions", MINIMIZE_DECISIONS);
    if (solve_under(side, without, MINIMIZE_CONFLICTS) == 20)
      core = failed_among(side, without);
    else
      ++i;
  }
  return core;
}

// Points the solver's phases at the best deletion set, when it is new.
void set_phases(ComponentRun& run, LowerSide& side) {
  if (!run.settings->parts.phases) return;
  std::int64_t upper = run.upper.load();
  if (upper == side.phases_from) return;
  std::vector<char> best = best_solution(run);
  if (best.empty()) return;
  side.phases_from = upper;
  for (VertexId v = 0; v < best.size(); ++v) side.solver->phase(best[v] ? vertex_var(v) : -vertex_var(v));
}

// Hardens every soft literal whose falsity alone would cost as much as the
// best set found: only lighter sets are still of interest, and they all
// satisfy it. The bound proven from then on holds for lighter sets only,
// which is all it must do: the optimum is the best set or one of them.
void harden(ComponentRun& run, LowerSide& side) {
  if (!run.settings->parts.harden) return;
  std::int64_t gap = run.upper.load() - side.lower;
  for (SoftLiteral& soft : side.softs) {
    if (soft.weight == 0 || soft.weight < gap) continue;
    side.solver->add(soft.literal);
    side.solver->add(0);
    soft.weight = 0;
    side.hardened = true;
  }
}

// Once the best set is only two above the bound, asks for both last levels
// at once. A set lighter than the best costs at most the bound plus one,
// so beyond the bound it falsifies at most one soft literal of weight one
// (harden has fixed the heavier ones), counting the outputs of every sum
// not yet made soft: for a sum whose last soft output "at least j" still
// counts, "at least j + 1" would be a second violation. So the solver gets
// "at most one of these violated" over the soft literals and those next
// outputs, and is asked with no assumptions: refuted, nothing is lighter
// than the best set; a model is a set lighter than the best, and once it
// is the best, the gap is one and harden fixes every soft literal left.
// The two levels one by one cost a core at the first and the refutation at
// the second, each call harder than the one before.
void ask_last_two(ComponentRun& run, LowerSide& side) {
  if (!run.settings->parts.last_two || !run.settings->parts.harden || side.last_two) return;
  if (run.upper.load() - side.lower != 2) return;
  side.last_two = side.hardened = true;
  std::vector<std::int64_t> last(side.sums.size(), 0);
  std::vector<char> counts(side.sums.size(), 0);
  std::vector<std::pair<int, std::int64_t>> violations;
  for (const SoftLiteral& soft : side.softs) {
    if (soft.sum >= 0 && soft.count > last[soft.sum]) {
      last[soft.sum] = soft.count;
      counts[soft.sum] = soft.weight > 0;
    }
    if (soft.weight > 0) violations.emplace_back(-soft.literal, 1);
  }
  for (std::size_t s = 0; s < side.sums.size(); ++s) {
    const std::int64_t next = last[s] + 1;
    if (!counts[s] || next > totalizer_size(side.sums[s])) continue;
    extend_totalizer(*side.solver, side.vars, side.sums[s], next);
    violations.emplace_back(totalizer_output(side.sums[s], next), 1);
  }
  // Fewer than two can never be violated together.
  if (violations.size() < 2) return;
  Totalizer most_one = build_totalizer(*side.solver, side.vars, violations, 2);
  side.solver->add(-totalizer_output(most_one, 2));
  side.solver->add(0);
}

// Puts a core over vertex literals alone in the clause store, for the
// other engines; not once the solver holds hardened units, under which a
// refutation speaks only of sets lighter than the best.
void share_core(ComponentRun& run, const LowerSide& side, const std::vector<int>& core) {
  if (!side.variant.share_cores || side.hardened) return;
  const int vertex_vars = static_cast<int>(run.component->graph.size());
  for (int l : core)
    if (l >= 0 || -l > vertex_vars) return;
  std::lock_guard guard(run.clauses.lock);
  run.clauses.clauses.push_back(core_clause(core));
}

}  // namespace

LowerVariant lower_variant(std::size_t k, std::uint64_t seed, bool sharing) {
  // The further sides' strategies, in turn.
  static const LowerVariant FURTHER[] = {
      {0, false, true, false},  // cores relaxed at once, none held apart
      {0, true, false, false},  // cores as found, not minimized
      {0, true, true, false},   // the first side's strategy on another packing
  };
  LowerVariant variant = k == 0 ? LowerVariant{} : FURTHER[(k - 1) % std::size(FURTHER)];
  // The first side's clauses are in the store already, up to the clause
  // limit: a solver over them is the component's strongest bound, and only
  // its vertices decide whether it is built. Further sides must fit whole.
  variant.clauses_fit_budget = k != 0;
  variant.seed = seed + k;
  variant.share_cores = sharing;
  return variant;
}

std::size_t lower_side_bytes(VertexId vertices, std::size_t clauses) {
  return LOWER_BYTES_PER_VERTEX * vertices + LOWER_BYTES_PER_CLAUSE * clauses;
}

std::vector<int> core_clause(const std::vector<int>& core) {
  std::vector<int> clause;
  for (int l : core) clause.push_back(-l);
  return clause;
}

std::vector<int> relax_core(LowerSide& side, const std::vector<int>& core, bool unit_holds) {
  std::vector<int> made;
  std::int64_t least = side.softs[side.soft_of.at(core[0])].weight;
  for (int l : core) least = std::min(least, side.softs[side.soft_of.at(l)].weight);
  side.lower += least;
  for (int l : core) {
    SoftLiteral& soft = side.softs[side.soft_of.at(l)];
    soft.weight -= least;
    if (soft.sum < 0) continue;
    // "at least count" was refuted in part: "at least count + 1" now costs too.
    int s = soft.sum;
    std::int64_t next = soft.count + 1;
    if (next > totalizer_size(side.sums[s])) continue;
    extend_totalizer(*side.solver, side.vars, side.sums[s], next);
    add_soft(side, {-totalizer_output(side.sums[s], next), side.sum_weight[s], s, next});
    made.push_back(side.softs.back().literal);
  }
  if (core.size() == 1) {
    // The one assumption cannot hold: its negation is a consequence.
    if (unit_holds) {
      side.solver->add(-core[0]);
      side.solver->add(0);
    }
    return made;
  }
  std::vector<std::pair<int, std::int64_t>> violations;
  for (int l : core) violations.emplace_back(-l, 1);
  side.sums.push_back(build_totalizer(*side.solver, side.vars, violations, 2));
  side.sum_weight.push_back(least);
  int s = static_cast<int>(side.sums.size()) - 1;
  add_soft(side, {-totalizer_output(side.sums[s], 2), least, s, 2});
  made.push_back(side.softs.back().literal);
  return made;
}

void lower_step(ComponentRun& run, LowerSide& side, SteadyClock::time_point slice_end) {
  const StopTest stop = stop_test_of(run);
  side.slice_end = slice_end;
  if (!side.started) start(run, side, stop);
  if (side.packing_only) return;
  const CompactGraph& g = run.component->graph;
  while (!should_stop(run)) {
    if (!add_new_clauses(run.clauses, side.clauses_taken, *side.solver, stop)) return;
    std::vector<int> lits = assumptions(side);
    set_phases(run, side);
    harden(run, side);
    ask_last_two(run, side);
    if (side.last_two) lits.clear();
    int result = solve_under(side, lits);
    if (result == 0) return;
    if (result == 20) {
      std::vector<int> raw = failed_among(side, lits);
      if (raw.empty()) {
        // Refuted without assumptions: nothing is lighter than the best set.
        raise_lower(run, run.upper.load(), ClosedBy::lower_side);
        return;
      }
      std::vector<int> core = raw;
      if (run.settings->parts.trim) core = trim_core(side, std::move(core));
      if (run.settings->parts.minimize && side.variant.minimize) core = minimize_core(side, std::move(core));
      share_core(run, side, core);
      // Cores found before the next model are disjoint: their literals,
      // old and new, sit out until then.
      std::vector<int> made = relax_core(side, core);
      if (run.settings->parts.disjoint_cores && side.variant.disjoint_cores) {
        side.held.insert(core.begin(), core.end());
        side.held.insert(made.begin(), made.end());
      }
      raise_lower(run, side.lower, ClosedBy::lower_side);
      continue;
    }
    std::vector<char> deleted = model_deletion_set(g, *side.solver);
    std::optional<std::size_t> found =
        add_model_clauses(g, deleted, side.scratch, model_pairs_per_source(run), run.clauses, stop);
    if (!found) return;
    bool valid = *found == 0;
    if (!valid || !side.held.empty() || side.last_two) {
      // Not optimal, but perhaps the lightest set yet; with the last two
      // levels asked at once, one of the bound plus one is lighter too.
      offer_model(run, deleted, valid, side.scratch, side.marks, side.rng, ClosedBy::lower_side);
      if (valid) side.held.clear();
      continue;
    }
    offer_solution(run, deleted, total_weight(g, deleted), ClosedBy::lower_side);
    // Every assumption holds in the model, so nothing lighter exists.
    raise_lower(run, total_weight(g, deleted), ClosedBy::lower_side);
    return;
  }
}
