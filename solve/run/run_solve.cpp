#include "solve/run/run_solve.hpp"

#include <algorithm>
#include <limits>

#include "solve/model/keep.hpp"
#include "solve/model/reduce.hpp"
#include "solve/run/cube_desk.hpp"
#include "solve/run/schedule.hpp"
#include "solve/state/run_control.hpp"

namespace {

RunStatus run_status(const RunList& runs, const SettledComponents& settled, const RunControl& control) {
  if (settled.open == 0 && std::all_of(runs.begin(), runs.end(), [](const auto& r) { return r->closed.load(); }))
    return RunStatus::optimal;
  switch (stop_cause(control)) {
    case StopCause::outside:
      return RunStatus::interrupted;
    case StopCause::memory:
      return RunStatus::memory_limit;
    case StopCause::none:
      break;
  }
  return control.engines_dropped.load() ? RunStatus::memory_limit : RunStatus::time_limit;
}

// The bounds of all runs and of the settled components at this moment; a
// set as heavy as the keep weight (0: none kept) deletes a kept vertex.
BoundsSnapshot snapshot_of(const RunList& runs, const SettledComponents& settled, const RunControl& control,
                           std::int64_t keep_weight) {
  BoundsSnapshot bounds;
  bounds.seconds = elapsed_seconds(control);
  bounds.components = runs.size() + settled.rows.size();
  bounds.lower = settled.lower;
  bounds.upper = settled.upper;
  bounds.open = settled.open;
  for (const auto& run : runs) {
    std::int64_t upper = run->upper.load();
    if (upper == std::numeric_limits<std::int64_t>::max()) {
      bounds.all_known = false;
      upper = 0;
    }
    bounds.upper += upper;
    bounds.lower += run->lower.load();
    if (!run->closed) ++bounds.open;
    if (run->cubes.started.load()) {
      const CubeFigures cubes = cube_figures(run->cubes);
      ++bounds.cube_phases;
      bounds.cubes_open += cubes.open;
      bounds.cubes_refuted += cubes.refuted;
      bounds.cubes_refuted_share += cubes.refuted_share;
    }
  }
  if (bounds.cube_phases > 0) bounds.cubes_refuted_share /= static_cast<double>(bounds.cube_phases);
  bounds.keeps_kept = bounds.all_known && (keep_weight == 0 || bounds.upper < keep_weight);
  return bounds;
}

// The components the engines get, once the graph has its weights; the
// small ones are settled into `settled` instead. Without the fixed part,
// no vertex is fixed kept.
std::vector<Component> engine_components(const CompactGraph& graph, const EngineSettings& engine, const StopTest& stop,
                                         SettledComponents& settled) {
  std::vector<Component> components = reduce_and_split(graph, engine.parts.twins, stop, &settled);
  if (!engine.parts.fixed)
    for (Component& c : components) c.fixed = {};
  return components;
}

// Gives the graph the request's costs (its own weights when none) and the
// kept vertices their weight; the keep weight, -1 when the costs are too large.
std::int64_t weigh(CompactGraph& graph, const SolveRequest& request) {
  return apply_costs_and_keep(graph, request.costs.empty() ? graph.weight : request.costs, request.kept);
}

// Shortest time between two interim answers, and how many times the
// check of one it may be apart at least.
constexpr double INTERIM_EVERY_SECONDS = 1;
constexpr double INTERIM_CHECKS_APART = 10;

// Where the interim answers stand: the bounds of the last one and when
// the next may come.
struct Interim {
  std::int64_t lower = -1;
  std::int64_t upper = -1;
  double next = 0;  // seconds of the run
};

// Hands the answer so far to the hook when its bounds moved and it is time.
void offer_interim(Interim& interim, const SolveHooks& hooks, const CompactGraph& graph, RunList& runs,
                   const SettledComponents& settled, const BoundsSnapshot& bounds, const RunControl& control,
                   std::int64_t keep_weight) {
  if (!bounds.keeps_kept || bounds.seconds < interim.next ||
      (bounds.lower == interim.lower && bounds.upper == interim.upper))
    return;
  Answer answer = gather_answer(graph.size(), runs);
  add_settled(answer, settled);
  // The sets are read after the bounds: the weight is the sets'.
  answer.upper = total_weight(graph, answer.deleted);
  answer.lower = std::min(answer.lower, answer.upper);
  judge_kept(answer, keep_weight);
  answer.status = answer.lower == answer.upper ? RunStatus::optimal : RunStatus::interrupted;
  const bool valid = answer.found && answer_is_valid(graph, answer);
  const double now = elapsed_seconds(control);
  interim.next = now + std::max(INTERIM_EVERY_SECONDS, INTERIM_CHECKS_APART * (now - bounds.seconds));
  interim.lower = bounds.lower;
  interim.upper = bounds.upper;
  answer.seconds = now;
  if (valid) hooks.interim(answer);
}

SolveOutcome infeasible_outcome(const CompactGraph& graph, const RunControl& control) {
  SolveOutcome outcome;
  outcome.answer.status = RunStatus::infeasible;
  outcome.answer.found = false;
  outcome.answer.deleted.assign(graph.size(), 0);
  outcome.valid = true;
  outcome.answer.seconds = elapsed_seconds(control);
  outcome.threads_wanted = control.threads_wanted.load();
  outcome.threads_started = control.threads_started.load();
  return outcome;
}

}  // namespace

std::optional<std::vector<Component>> input_components(CompactGraph& graph, const SolveRequest& request,
                                                       const SolveSettings& settings) {
  const EngineSettings engine = engine_settings(settings);
  const std::int64_t keep_weight = weigh(graph, request);
  if (keep_weight < 0 || kept_far_apart(graph, request.kept)) return std::nullopt;
  SettledComponents settled;
  return engine_components(graph, engine, {}, settled);
}

SolveOutcome run_solve(CompactGraph& graph, const SolveRequest& request, const SolveSettings& settings,
                       const SolveHooks& hooks) {
  const EngineSettings engine = engine_settings(settings);
  RunControl control;
  start_control(control, request, settings, engine);
  const std::int64_t keep_weight = weigh(graph, request);
  if (keep_weight < 0) {
    SolveOutcome refused;
    refused.weight_too_large = true;
    return refused;
  }
  if (kept_far_apart(graph, request.kept)) return infeasible_outcome(graph, control);

  // The split looks at the stop, the clock and the memory limit as the
  // engines do, from its start.
  SettledComponents settled;
  std::vector<Component> components = engine_components(
      graph, engine,
      [&] {
        if (hooks.poll && hooks.poll()) request_stop(control, StopCause::outside);
        watch_memory(control);
        return must_stop(control);
      },
      settled);
  CubeDesk desk;
  Interim interim;
  const auto progress = [&](const RunList& runs) {
    const BoundsSnapshot bounds = snapshot_of(runs, settled, control, keep_weight);
    if (hooks.progress && hooks.progress(bounds)) request_stop(control, StopCause::outside);
    if (hooks.interim && desk.runs) offer_interim(interim, hooks, graph, *desk.runs, settled, bounds, control, keep_weight);
    if (hooks.desk && desk.runs) hooks.desk(desk, DeskMoment::during);
  };
  const auto before = [&](RunList& runs) {
    desk.runs = &runs;
    if (hooks.desk) hooks.desk(desk, DeskMoment::before);
  };
  RunList runs = solve_components(components, control, engine, progress, hooks.retired, before);
  desk.runs = &runs;
  if (hooks.desk) hooks.desk(desk, DeskMoment::after);
  if (hooks.engines_done) hooks.engines_done();
  // The clauses are not needed any more, and the answer may need the room.
  for (auto& run : runs) std::vector<std::vector<int>>().swap(run->clauses.clauses);
  complete_solutions(runs);

  SolveOutcome outcome;
  outcome.answer = gather_answer(graph.size(), runs);
  add_settled(outcome.answer, settled);
  outcome.answer.status = run_status(runs, settled, control);
  outcome.valid = answer_is_valid(graph, outcome.answer);
  judge_kept(outcome.answer, keep_weight);
  outcome.answer.seconds = elapsed_seconds(control);
  return outcome;
}
