// The lower side: its seed of vertex-disjoint far paths (each a core by
// itself, so their number is a lower bound), its relaxation of cores, and
// each side closing a component alone.
#include <gtest/gtest.h>

#include <cadical.hpp>

#include <chrono>
#include <memory>
#include <random>
#include <optional>
#include <string>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/engines/lower_side.hpp"
#include "solve/engines/seed_packing.hpp"
#include "solve/engines/upper_side.hpp"
#include "solve/model/keep.hpp"
#include "solve/state/run_control.hpp"
#include "solve/state/run_setup.hpp"

namespace {

using namespace engine_fixtures;

// A random graph on n vertices whose vertex 0 is a hub: each pair is an
// edge with `hub_percent` chance at vertex 0, `other_percent` elsewhere.
CompactGraph hub_graph(std::mt19937& rng, VertexId n, unsigned hub_percent, unsigned other_percent) {
  std::vector<std::pair<VertexId, VertexId>> edges;
  for (VertexId u = 0; u < n; ++u)
    for (VertexId v = u + 1; v < n; ++v)
      if (rng() % 100 < (u == 0 ? hub_percent : other_percent)) edges.emplace_back(u, v);
  return make_compact_graph(n, edges);
}

TEST(DisjointFarPaths, AreDisjointFarPathsAndNoMoreThanTheOptimum) {
  for (int i = 0; i < 150; ++i) {
    SmallGraph s = varied_graph(i, 4, 14);
    CompactGraph g = compact(s);
    SCOPED_TRACE("graph " + std::to_string(i) + ":\n" + s.edge_list());
    std::vector<FarPath> paths = disjoint_far_paths(g);
    std::vector<char> used(g.size(), 0);
    std::vector<char> none(g.size(), 0);
    BallScratch scratch(g.size());
    for (const FarPath& p : paths) {
      for (VertexId v : p.v) {
        EXPECT_FALSE(used[v]) << "vertex " << v << " in two paths";
        used[v] = 1;
      }
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(g.adjacent(p.v[k], p.v[k + 1]));
      // The ends are at distance 3 in the whole graph.
      search_ball(g, none, p.v[0], 2, scratch);
      bool near = false;
      for (VertexId u : scratch.queue) near = near || u == p.v[3];
      EXPECT_FALSE(near) << p.v[0] << " and " << p.v[3] << " are within distance 2";
    }
    EXPECT_LE(static_cast<int>(paths.size()), min_deletion_size(s));
    if (!valid_deletion(g, none)) {
      EXPECT_FALSE(paths.empty()) << "a graph that is no 2-club cluster has a far path";
    }
  }
}

}  // namespace

// Each side must be able to close a component alone, with no help from the
// other: the lower side by a model of all its assumptions, the upper side
// by refuting "at most best - 1". Neither may claim a bound past the
// optimum on the way, which is what a wrong clause (a refuted assumption
// asserted instead of denied, say) shows as soon as no best set caps it.
namespace {

using namespace engine_fixtures;

struct SideCase {
  const char* name;
  bool lower;                // the lower side alone, else the upper side alone
  std::size_t clause_limit;  // 0 forces the lazy clauses
  std::size_t number = 0;    // the lower side's number among its component's, for its strategy
  std::optional<ModelForm> form = std::nullopt;  // the form of the clauses up front, when not the run's choice
};

const SideCase kSideCases[] = {
    {"lower", true, 1'000'000},
    {"lower_lazy", true, 0},
    {"upper", false, 1'000'000},
    {"upper_lazy", false, 0},
    {"lower_cores_relaxed_at_once", true, 1'000'000, 1},
    {"lower_cores_relaxed_at_once_lazy", true, 0, 1},
    {"lower_cores_not_minimized", true, 1'000'000, 2},
    {"lower_other_packing_lazy", true, 0, 3},
    {"lower_compact", true, 1'000'000, 0, ModelForm::compact},
    {"upper_compact", false, 1'000'000, 0, ModelForm::compact},
};

class OneSideAlone : public testing::TestWithParam<SideCase> {};

// Random weighted components, and cycles and ladders, whose cores need
// more than one deletion each, so that sums get refuted on their own.
std::vector<Component> side_cases() {
  std::vector<Component> components = weighted_components(0, 80);
  for (VertexId n = 7; n <= 14; ++n) {
    std::vector<std::pair<VertexId, VertexId>> cycle, ladder;
    for (VertexId v = 0; v < n; ++v) cycle.emplace_back(v, (v + 1) % n);
    for (VertexId v = 0; v + 2 < n; ++v) ladder.emplace_back(v, v + 2);
    for (VertexId v = 0; v + 1 < n; v += 2) ladder.emplace_back(v, v + 1);
    for (auto* edges : {&cycle, &ladder})
      for (Component& c : reduce_and_split(make_compact_graph(n, *edges))) components.push_back(std::move(c));
  }
  return components;
}

TEST_P(OneSideAlone, ClosesAtTheWeightedOptimumWithHonestBounds) {
  const SideCase& c = GetParam();
  std::vector<Component> components = side_cases();
  RunControl control;
  const EngineSettings settings_of_run;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const CompactGraph& g = components[i].graph;
    SCOPED_TRACE("component " + std::to_string(i) + ":\n" + small(g).edge_list());
    const std::int64_t optimum = min_weight_deletion(g);
    ComponentRun run;
    set_up_run(run, components[i], control, settings_of_run);
    run.clause_limit = c.clause_limit;
    run.wanted_form = c.form;
    LowerSide lower;
    lower.variant = lower_variant(c.number, 0, c.number > 0);
    UpperSide upper;
    upper.totalizer_limit = 1'000'000;
    for (int step = 0; step < 1000 && !run.closed.load(); ++step) {
      SteadyClock::time_point end = SteadyClock::now() + std::chrono::milliseconds(50);
      if (c.lower)
        lower_step(run, lower, end);
      else
        upper_step(run, upper, end);
      ASSERT_LE(run.lower.load(), optimum) << "a lower bound past the optimum";
      ASSERT_GE(run.upper.load(), optimum) << "an upper bound below the optimum";
    }
    EXPECT_TRUE(run.closed.load());
    EXPECT_EQ(run.closed_by, c.lower ? ClosedBy::lower_side : ClosedBy::upper_side);
    EXPECT_EQ(run.upper.load(), optimum);
    std::vector<char> best = best_solution(run);
    ASSERT_EQ(best.size(), g.size());
    EXPECT_TRUE(valid_deletion(g, best)) << "best " << letters_of(best);
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, OneSideAlone, testing::ValuesIn(kSideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On the compact model, seeded graphs with a hub, costs and kept vertices
// (weighed past all the rest): the lower side alone closes each at the
// least cost of a valid set that keeps them, as an exhaustive search finds it.
TEST(CompactModelSide, ClosesHubGraphsWithCostsAndKeptVerticesAtTheLeastKeepingCost) {
  for (std::uint32_t seed = 0; seed < 30; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const VertexId n = 9 + seed % 4;
    CompactGraph g = hub_graph(rng, n, 70, 20);
    const std::vector<std::int64_t> cost = random_weights(seed, n, 4);
    std::vector<char> kept(n, 0);
    for (auto& k : kept) k = rng() % 6 == 0;
    const std::int64_t expected = least_keeping_cost(g, cost, kept);
    const std::int64_t keep_weight = apply_costs_and_keep(g, cost, kept);
    Component component;
    component.graph = g;
    RunControl control;
    const EngineSettings settings;
    ComponentRun run;
    set_up_run(run, component, control, settings);
    run.wanted_form = ModelForm::compact;
    LowerSide lower;
    for (int step = 0; step < 1000 && !run.closed.load(); ++step)
      lower_step(run, lower, SteadyClock::now() + std::chrono::milliseconds(50));
    ASSERT_TRUE(run.closed.load());
    EXPECT_GT(run.clauses.aux_vars.load(), 0);
    const std::vector<char> best = best_solution(run);
    EXPECT_TRUE(valid_deletion(g, best));
    if (expected < 0) {
      EXPECT_GE(run.upper.load(), keep_weight) << "no valid set keeps them all: the best deletes one";
      continue;
    }
    EXPECT_EQ(run.upper.load(), expected);
    for (VertexId v = 0; v < n; ++v) EXPECT_FALSE(kept[v] && best[v]) << v;
  }
}

}  // namespace

namespace {

// The lightest valid deletion set of g (at most 16 vertices) weighing at
// least `floor`, by exhaustive search; empty when none does.
std::vector<char> lightest_valid_from(const CompactGraph& g, std::int64_t floor) {
  std::vector<char> best;
  std::int64_t best_weight = 0;
  for (std::uint32_t mask = 0; mask < (1u << g.size()); ++mask) {
    std::vector<char> deleted = from_mask(mask, g.size());
    const std::int64_t weight = total_weight(g, deleted);
    if (weight < floor || (!best.empty() && weight >= best_weight) || !valid_deletion(g, deleted)) continue;
    best = std::move(deleted);
    best_weight = weight;
  }
  return best;
}

// Weighted components, and seeded graphs with a hub, costs and kept
// vertices (weighed past all the rest).
std::vector<Component> last_two_cases() {
  std::vector<Component> components = weighted_components(0, 60);
  for (std::uint32_t seed = 0; seed < 30; ++seed) {
    std::mt19937 rng(seed);
    const VertexId n = 8 + seed % 5;
    Component c;
    c.graph = hub_graph(rng, n, 60, 25);
    std::vector<char> kept(n, 0);
    for (auto& k : kept) k = rng() % 6 == 0;
    apply_costs_and_keep(c.graph, random_weights(seed, n, 3), kept);
    components.push_back(std::move(c));
  }
  return components;
}

// The lower side alone, handed a best set of the optimum's weight or the
// lightest of at least one or two above it: once the best set is two above
// its bound it asks for both last levels in one call, refuted where the
// best set is optimal and a lighter set where it is not. It must close at
// the optimum of an exhaustive search with honest bounds on the way, and
// make that call on some components from each start.
TEST(LastTwoLevels, CloseAtTheOptimumFromABestSetAtItOrAboveIt) {
  const std::vector<Component> components = last_two_cases();
  for (std::int64_t above : {0, 1, 2}) {
    SCOPED_TRACE("best set given at least " + std::to_string(above) + " above the optimum");
    std::size_t asked = 0;
    for (std::size_t i = 0; i < components.size(); ++i) {
      const CompactGraph& g = components[i].graph;
      SCOPED_TRACE("component " + std::to_string(i) + ":\n" + small(g).edge_list());
      const std::int64_t optimum = min_weight_deletion(g);
      const std::vector<char> given = lightest_valid_from(g, optimum + above);
      if (given.empty()) continue;
      RunControl control;
      const EngineSettings settings;
      ComponentRun run;
      set_up_run(run, components[i], control, settings);
      offer_solution(run, given, total_weight(g, given), ClosedBy::upper_side);
      LowerSide lower;
      for (int step = 0; step < 1000 && !run.closed.load(); ++step) {
        lower_step(run, lower, SteadyClock::now() + std::chrono::milliseconds(50));
        ASSERT_LE(run.lower.load(), optimum) << "a lower bound past the optimum";
      }
      ASSERT_TRUE(run.closed.load());
      EXPECT_EQ(run.upper.load(), optimum);
      EXPECT_TRUE(valid_deletion(g, best_solution(run))) << "best " << letters_of(best_solution(run));
      asked += lower.last_two;
    }
    EXPECT_GT(asked, 0u) << "no component came to the call of the last two levels";
  }
}

}  // namespace

namespace {

// Two vertices that must both go: the core {!x1, !x2} charges 1 and adds
// the sum "at least 2"; that sum's own soft literal is then refuted alone,
// which charges 1 more and must leave the clauses satisfiable.
TEST(RelaxCore, ARefutedSingleAssumptionIsDeniedNotAsserted) {
  LowerSide side;
  side.solver = std::make_unique<CaDiCaL::Solver>();
  side.vars.next = 3;
  for (int x : {1, 2}) {
    side.solver->add(x);
    side.solver->add(0);
    side.soft_of[-x] = side.softs.size();
    side.softs.push_back({-x, 1, -1, 0});
  }
  std::vector<int> made = relax_core(side, {-1, -2});
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(side.lower, 1);
  side.solver->assume(made[0]);
  ASSERT_EQ(side.solver->solve(), 20) << "both must go, so fewer than 2 cannot hold";
  ASSERT_TRUE(side.solver->failed(made[0]));
  relax_core(side, {made[0]});
  EXPECT_EQ(side.lower, 2);
  EXPECT_EQ(side.solver->solve(), 10) << "relaxing a core made the clauses unsatisfiable";
}

}  // namespace

// A core over vertex literals alone goes to the clause store as "one of
// these is deleted", for every engine of the component to take: it must be
// a consequence of the component's clauses, whichever strategy found it.
namespace {

using namespace engine_fixtures;

// True when the path clauses of g, with the vertices fixed kept, leave no
// way to keep every vertex of `clause`.
bool forced_by_path_clauses(const CompactGraph& g, const FixedKept& fixed, const std::vector<int>& clause) {
  ClauseStore store;
  EXPECT_TRUE(add_all_clauses(g, 1'000'000, store));
  CaDiCaL::Solver solver;
  for (VertexId v : fixed.vertices) solver.add(-vertex_var(v)), solver.add(0);
  for (const std::vector<int>& c : store.clauses) {
    for (int l : c) solver.add(l);
    solver.add(0);
  }
  for (int l : clause) solver.assume(-l);
  return solver.solve() == 20;
}

TEST(SharedCores, AreForcedByTheClausesOfTheComponent) {
  std::size_t shared = 0;
  for (std::size_t number = 0; number < 4; ++number) {
    std::vector<Component> components = weighted_components(200, 40);
    RunControl control;
    // Without the seed, the first cores come from the solver, over vertex literals.
    EngineSettings settings_of_run;
    settings_of_run.parts.seed = false;
    for (std::size_t i = 0; i < components.size(); ++i) {
      const CompactGraph& g = components[i].graph;
      SCOPED_TRACE("strategy " + std::to_string(number) + ", component " + std::to_string(i) + ":\n" +
                   small(g).edge_list());
      ComponentRun run;
      set_up_run(run, components[i], control, settings_of_run);
      make_clauses(run);
      ASSERT_TRUE(run.clauses.complete);
      const std::size_t path_clauses = run.clauses.clauses.size();
      LowerSide lower;
      lower.variant = lower_variant(number, 0, true);
      for (int step = 0; step < 100 && !run.closed.load(); ++step)
        lower_step(run, lower, SteadyClock::now() + std::chrono::milliseconds(50));
      // A complete store takes no clause from models: what follows its units
      // and path clauses is shared cores.
      for (std::size_t k = path_clauses; k < run.clauses.clauses.size(); ++k, ++shared) {
        const std::vector<int>& clause = run.clauses.clauses[k];
        for (int l : clause) ASSERT_TRUE(l > 0 && l <= static_cast<int>(g.size())) << "not a vertex literal";
        EXPECT_TRUE(forced_by_path_clauses(g, components[i].fixed, clause)) << "shared core " << k - path_clauses << " is not forced";
      }
    }
  }
  EXPECT_GT(shared, 0u) << "no core was shared";
}

}  // namespace

namespace {

// The memory budget of the lower sides: a side it does not hold makes no
// clause and no solver, and its bound is exactly its packing's; the sides
// it holds take their room out of it, so the next one may not fit.
TEST(LowerSideBudget, ASidePastTheBudgetKeepsThePackingBoundAlone) {
  std::vector<Component> components = side_cases();
  RunControl control;
  const EngineSettings settings_of_run;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const CompactGraph& g = components[i].graph;
    SCOPED_TRACE("component " + std::to_string(i) + ":\n" + small(g).edge_list());
    const std::size_t one_side = lower_side_bytes(g.size(), 0);
    struct BudgetCase {
      std::size_t budget;
      bool first_solves;
    };
    for (const BudgetCase& b : {BudgetCase{1, false}, BudgetCase{one_side - 1, false}, BudgetCase{0, true}}) {
      ComponentRun run;
      set_up_run(run, components[i], control, settings_of_run);
      run.solver_budget = b.budget;
      LowerSide lower;
      lower.variant = lower_variant(0, 0, false);
      lower_step(run, lower, SteadyClock::now() + std::chrono::milliseconds(50));
      EXPECT_EQ(lower.packing_only, !b.first_solves) << "budget " << b.budget;
      if (b.first_solves) continue;
      EXPECT_EQ(lower.solver, nullptr);
      EXPECT_TRUE(run.clauses.clauses.empty()) << "clauses made for a side without a solver";
      EXPECT_EQ(run.lower.load(), std::min(run.upper.load(), packed_weight(g, disjoint_far_paths(g, {}, 0))));
      EXPECT_LE(run.lower.load(), min_weight_deletion(g));
    }
  }
}

TEST(LowerSideBudget, TheSecondSideFindsTheFirstOnesRoomTaken) {
  std::vector<Component> components = side_cases();
  RunControl control;
  const EngineSettings settings_of_run;
  const Component& c = components.back();
  ComponentRun run;
  set_up_run(run, c, control, settings_of_run);
  // Room for one side with every clause, and for less than the vertices of another.
  ClauseStore all;
  ASSERT_TRUE(add_all_clauses(c.graph, run.clause_limit, all));
  run.solver_budget = lower_side_bytes(c.graph.size(), all.clauses.size()) + lower_side_bytes(c.graph.size(), 0) - 1;
  LowerSide first, second;
  first.variant = lower_variant(0, 0, true);
  second.variant = lower_variant(1, 0, true);
  lower_step(run, first, SteadyClock::now() + std::chrono::milliseconds(50));
  lower_step(run, second, SteadyClock::now() + std::chrono::milliseconds(50));
  ASSERT_FALSE(run.clauses.clauses.empty()) << "a component without clauses shows nothing here";
  EXPECT_FALSE(first.packing_only);
  EXPECT_TRUE(second.packing_only);
}

TEST(LowerSideBudget, TheFirstSideNeedsRoomForItsVerticesAFurtherOneForItsClausesToo) {
  std::vector<Component> components = side_cases();
  RunControl control;
  const EngineSettings settings_of_run;
  const Component& c = components.back();
  // Room for the vertices of one side, not for its clauses.
  const std::size_t budget = lower_side_bytes(c.graph.size(), 0);
  struct SideCase {
    std::size_t k;
    bool solves;
  };
  for (const SideCase& side : {SideCase{0, true}, SideCase{1, false}}) {
    ComponentRun run;
    set_up_run(run, c, control, settings_of_run);
    run.solver_budget = budget;
    LowerSide lower;
    lower.variant = lower_variant(side.k, 0, true);
    lower_step(run, lower, SteadyClock::now() + std::chrono::milliseconds(50));
    ASSERT_FALSE(run.clauses.clauses.empty()) << "a component without clauses shows nothing here";
    EXPECT_EQ(lower.packing_only, !side.solves) << "side " << side.k;
    EXPECT_LE(run.lower.load(), min_weight_deletion(c.graph));
  }
}

}  // namespace
