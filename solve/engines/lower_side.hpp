// The lower side: core-guided search over the clauses of a component.
//
// Every vertex starts as a soft literal !x_v of its weight, assumed true.
// When the solver refutes the assumptions, the refuted set (a core) shows
// that one of its literals must go false, so the lower bound rises by the
// core's least weight, that weight is taken off each member, and a
// totalizer over the core's violations charges the same weight again for
// every violation past the first (its output "at least 2" becomes a new
// soft literal; "at least j + 1" follows when "at least j" is refuted in
// turn). A model of all soft literals still assumed is an optimal deletion
// set once it is checked to leave only 2-clubs; a model that leaves a far
// pair yields its clause and the search goes on.
//
// The search is seeded without any solver call: disjoint paths whose ends
// are at distance 3 in the component are cores from the start, since the
// clause of such a path has no common neighbour in it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <cadical.hpp>

#include "solve/engines/give_up.hpp"
#include "solve/engines/totalizer.hpp"
#include "solve/model/far_paths.hpp"
#include "solve/model/repair.hpp"
#include "solve/model/stop_poll.hpp"
#include "solve/state/component_run.hpp"

// A soft literal: an assumption whose falsity costs `weight`.
struct SoftLiteral {
  int literal = 0;         // assumed true while weight > 0
  std::int64_t weight = 0; // what falsifying it costs now
  int sum = -1;            // the totalizer it is an output of, or -1 for a vertex
  std::int64_t count = 0;  // for an output: the sum it bounds ("at least count")
};

// How one lower side differs from the others of its component, when
// several run side by side: each takes the engine's parts as they are set,
// less what its variant turns off.
struct LowerVariant {
  std::uint64_t seed = 0;       // added to the seed of the packing's random orders
  bool disjoint_cores = true;   // keep a core's literals out until the next model
  bool minimize = true;         // drop core literals one by one
  bool share_cores = false;     // put cores over vertex literals alone in the clause store
  bool clauses_fit_budget = true;  // the side starts only when its clauses fit the solver budget too
};

// The strategy of the lower side number k of a component, 0 for the first,
// from the run's `seed`; `sharing` when other engines run beside it: the
// further ones differ from the first in their packing's seed and in how
// they take cores.
LowerVariant lower_variant(std::size_t k, std::uint64_t seed, bool sharing);

struct LowerSide {
  LowerVariant variant;                     // what this side does differently
  std::unique_ptr<CaDiCaL::Solver> solver;  // kept across steps, with what it learnt
  std::unique_ptr<GiveUp> give_up;          // the solver's stop hook
  VariablePool vars;                        // fresh variables past the vertex variables
  std::size_t clauses_taken = 0;            // clauses of the store already in the solver
  std::vector<SoftLiteral> softs;           // every soft literal, refuted ones with weight 0
  std::unordered_map<int, std::size_t> soft_of;  // assumption literal -> index in softs
  std::unordered_set<int> held;             // soft literals sitting out until the next model
  std::vector<Totalizer> sums;              // one per core of two or more literals
  std::vector<std::int64_t> sum_weight;     // the weight each sum charges per violation
  std::int64_t lower = 0;                   // the bound proven so far
  BallScratch scratch;                      // breadth-first scratch for checking models
  RepairMarks marks;                        // repair's and prune's marks for the models
  std::mt19937_64 rng;                      // order of pruning models
  std::int64_t phases_from = -1;            // weight of the set the phases were last taken from
  SteadyClock::time_point slice_end;        // the current step gives up here
  bool started = false;                     // solver built and seeded
  bool packing_only = false;                // no room for a solver: the seed bound is all this side gives
  bool hardened = false;                    // the solver holds units valid for lighter sets only
  bool last_two = false;                    // "at most one soft literal more falsified" is in the solver
};

// What a lower side's solver is estimated to take on a component of
// `vertices` vertices and `clauses` clauses: its vertex literals, seeds and
// sums, and the clauses in the solver.
std::size_t lower_side_bytes(VertexId vertices, std::size_t clauses);

// Charges a core (assumption literals of `side` that cannot all hold) to
// the bound: raises it by the core's least weight, takes that off each
// member and adds the sums; returns the soft literals it made. A core of
// one literal also puts its negation in the solver, unless `unit_holds` is
// false (the core holds only under assumptions kept apart from it).
std::vector<int> relax_core(LowerSide& side, const std::vector<int>& core, bool unit_holds = true);

// One step of the lower side of `run`, until `slice_end` at the latest.
// Raises the run's lower bound and offers the models it finds.
void lower_step(ComponentRun& run, LowerSide& side, SteadyClock::time_point slice_end);

// The clause a core over vertex literals alone stands for: one of its
// vertices is deleted. Every set the component's clauses allow satisfies
// it, so every engine of the component may take it.
std::vector<int> core_clause(const std::vector<int>& core);
