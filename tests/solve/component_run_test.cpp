// The bounds of one component as the engines move them: lower <= upper at
// every moment, whatever order the sides report in, and the component
// closes exactly when they meet. What an engine hands to the run once the
// run must stop: a model whose repair was cut short is not offered, a
// valid one still is, and the up-front clauses are sound and not claimed
// complete. The run is stopped by a deadline already past, which no timing
// can change.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine_fixtures.hpp"
#include "solve/model/clauses.hpp"
#include "solve/state/component_run.hpp"
#include "solve/state/run_setup.hpp"

namespace {

using namespace engine_fixtures;

// A component of its own for one graph, with a run on it.
struct StoppableRun {
  Component component;
  RunControl control;
  EngineSettings settings;
  ComponentRun run;

  StoppableRun(CompactGraph g, bool stopped) {
    component.graph = std::move(g);
    if (stopped) control.deadline = control.start;
    set_up_run(run, component, control, settings);
  }
};

TEST(ComponentRun, ALowerBoundPastTheBestSetClosesAtIt) {
  // The path a - b - c - d: one deletion needed, {b} among the optimal sets.
  StoppableRun p(letters("ab bc cd"), false);
  offer_solution(p.run, set_of("b", 4), 1, ClosedBy::upper_side);
  // Proven for lighter sets only, a bound may pass the best: none is lighter.
  raise_lower(p.run, 3, ClosedBy::lower_side);
  EXPECT_EQ(p.run.lower.load(), 1);
  EXPECT_TRUE(p.run.closed.load());
  EXPECT_EQ(p.run.closed_by, ClosedBy::lower_side);
}

TEST(ComponentRun, BoundsMeetOnlyWhenEqual) {
  // The path a - b - c - d: one deletion needed, {b} among the optimal sets.
  StoppableRun p(letters("ab bc cd"), false);
  raise_lower(p.run, 1, ClosedBy::lower_side);
  EXPECT_EQ(p.run.lower.load(), 1);
  EXPECT_FALSE(p.run.closed.load()) << "no set known yet";
  offer_solution(p.run, set_of("bc", 4), 2, ClosedBy::upper_side);
  EXPECT_FALSE(p.run.closed.load());
  raise_lower(p.run, 0, ClosedBy::lower_side);
  EXPECT_EQ(p.run.lower.load(), 1) << "a bound never goes down";
  offer_solution(p.run, set_of("b", 4), 1, ClosedBy::upper_side);
  EXPECT_TRUE(p.run.closed.load());
  EXPECT_EQ(p.run.closed_by, ClosedBy::upper_side);
  EXPECT_EQ(letters_of(best_solution(p.run)), "b");
}

//   a - b - c - d - e - f
TEST(OfferModel, ARepairCutShortOffersNothing) {
  StoppableRun stopped(letters("ab bc cd de ef"), true);
  BallScratch scratch(6);
  RepairMarks marks(6);
  std::mt19937_64 rng(1);
  offer_model(stopped.run, std::vector<char>(6, 0), false, scratch, marks, rng, ClosedBy::upper_side);
  EXPECT_TRUE(best_solution(stopped.run).empty());

  StoppableRun open(letters("ab bc cd de ef"), false);
  offer_model(open.run, std::vector<char>(6, 0), false, scratch, marks, rng, ClosedBy::upper_side);
  std::vector<char> best = best_solution(open.run);
  ASSERT_EQ(best.size(), 6u);
  EXPECT_TRUE(valid_deletion(open.component.graph, best)) << letters_of(best);
}

// A valid model is offered even when its prune was cut short.
TEST(OfferModel, AValidModelIsOfferedWhenStopped) {
  StoppableRun stopped(letters("ab bc cd de ef"), true);
  BallScratch scratch(6);
  RepairMarks marks(6);
  std::mt19937_64 rng(1);
  offer_model(stopped.run, set_of("bcde", 6), true, scratch, marks, rng, ClosedBy::upper_side);
  std::vector<char> best = best_solution(stopped.run);
  ASSERT_EQ(best.size(), 6u);
  EXPECT_TRUE(valid_deletion(stopped.component.graph, best)) << letters_of(best);
  EXPECT_EQ(stopped.run.upper.load(), total_weight(stopped.component.graph, best));
}

TEST(MakeClauses, StoppedRunClaimsNoCompleteStore) {
  StoppableRun stopped(random_sparse(6, 200, 600), true);
  make_clauses(stopped.run);
  EXPECT_FALSE(stopped.run.clauses.complete);

  StoppableRun open(random_sparse(6, 200, 600), false);
  make_clauses(open.run);
  EXPECT_TRUE(open.run.clauses.complete);
  // Whatever the stopped run kept is among the clauses of the open one.
  for (const std::vector<int>& clause : stopped.run.clauses.clauses)
    EXPECT_NE(std::find(open.run.clauses.clauses.begin(), open.run.clauses.clauses.end(), clause),
              open.run.clauses.clauses.end());
}

}  // namespace

TEST(ComponentRun, ModelsGiveManyFarPairsUntilTheStoreIsFull) {
  // The path a - b - c - d - e: many far pairs per vertex take 32 * 5
  // clauses of room each time; the store's own clauses count too.
  StoppableRun p(letters("ab bc cd de"), false);
  const std::size_t many = MODEL_PAIRS_MANY * 5;
  struct Case {
    std::size_t room, stored, expected;
  };
  for (const Case& c : {Case{0, 1000, MODEL_PAIRS_MANY}, Case{many, 0, MODEL_PAIRS_MANY},
                        Case{many, 1, MODEL_PAIRS_FEW}, Case{many + 10, 10, MODEL_PAIRS_MANY},
                        Case{10, 20, MODEL_PAIRS_FEW}}) {
    p.run.clause_room = c.room;
    p.run.clauses.clauses.assign(c.stored, std::vector<int>{1});
    EXPECT_EQ(model_pairs_per_source(p.run), c.expected) << "room " << c.room << ", stored " << c.stored;
  }
}

namespace {

using namespace engine_fixtures;

// The paths wherever they fit; the compact form past them while its
// memory is within that of `limit` paths of four literals (256 bytes
// each); lazy past both, and whenever the count was cut short.
TEST(ChooseModel, PathsWhereTheyFitThenTheCompactFormWithinTheirMemory) {
  struct Row {
    std::size_t paths, compact_clauses, compact_literals, limit;
    bool whole;
    ModelForm form;
  };
  const Row rows[] = {
      {100, 50, 100, 100, true, ModelForm::paths},      // both fit: the paths, as measured best
      {101, 100, 200, 100, true, ModelForm::compact},   // 100 * 232 bytes within 100 * 256
      {101, 110, 220, 100, true, ModelForm::compact},   // 110 * 232 = 25520 within 25600
      {101, 111, 222, 100, true, ModelForm::lazy},      // 25752 past it
      {101, 10, 40, 100, false, ModelForm::lazy},       // counted in part
      {1, 1, 4, 0, true, ModelForm::lazy},              // no room at all
  };
  for (const Row& r : rows) {
    ModelCounts counts;
    counts.paths = {r.paths, 4 * r.paths};
    counts.extensions = {r.compact_clauses, r.compact_literals};
    counts.whole = r.whole;
    EXPECT_EQ(choose_model(counts, r.limit), r.form) << r.paths << " paths, " << r.compact_clauses << " compact";
  }
}

// The run records its choice and makes what it chose: the compact model
// numbers its auxiliary variables in the store, the other forms none.
TEST(MakeClauses, MakesTheFormChosenAndRecordsItsCounts) {
  // A random graph of mean degree 10, where the compact form takes a
  // third of the paths' memory.
  const CompactGraph g = random_sparse(1, 40, 200);
  const std::optional<ModelCounts> counts = count_models(g);
  ASSERT_TRUE(counts && model_bytes(compact_total(*counts)) < model_bytes({counts->paths.clauses - 1, 4 * (counts->paths.clauses - 1)}));
  struct Row {
    std::size_t limit;
    ModelForm form;
  };
  for (const Row& r : {Row{100'000, ModelForm::paths}, Row{counts->paths.clauses - 1, ModelForm::compact}, Row{0, ModelForm::lazy}}) {
    StoppableRun open(g, false);
    open.run.clause_limit = r.limit;
    make_clauses(open.run);
    const ModelChoice choice = model_choice(open.run);
    EXPECT_EQ(choice.form, r.form) << "limit " << r.limit;
    ASSERT_TRUE(choice.counts.has_value());
    EXPECT_EQ(open.run.clauses.complete, r.form != ModelForm::lazy);
    EXPECT_EQ(open.run.clauses.aux_vars.load() > 0, r.form == ModelForm::compact);
    if (r.form != ModelForm::lazy) {
      EXPECT_EQ(choice.counts->paths.clauses, counts->paths.clauses);
      EXPECT_EQ(open.run.clauses.clauses.size(),
                r.form == ModelForm::paths ? counts->paths.clauses : compact_total(*counts).clauses);
    }
  }
}

}  // namespace
