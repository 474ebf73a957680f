/*
 * Carries a graph from input to checked answer, and sums up the component runs on the way. Kept
 * vertices that rule out any answer end it early; otherwise the graph is split, the engines run,
 * and runs without a set get one before the answer is gathered and checked.
 */
#include "run_solve.hpp"

#include <algorithm>
#include <limits>

#include "keep.hpp"
#include "reduce.hpp"
#include "stop.hpp"

namespace {

RunStatus run_status(const RunList& runs) {
  // Closed runs are tested first, so a stop that comes after the last proof still reports optimal;
  // an empty list does too.
  if (std::all_of(runs.begin(), runs.end(), [](const auto& r) { return r->closed.load(); })) return RunStatus::optimal;
  switch (stop_cause()) {
    case StopCause::signal:
      return RunStatus::interrupted;
    case StopCause::memory:
      return RunStatus::memory_limit;
    case StopCause::none:
      break;
  }
  return RunStatus::time_limit;
}

}  // namespace

RunBounds run_bounds(const RunList& runs) {
  RunBounds bounds;
  for (const auto& run : runs) {
    std::int64_t upper = run->upper.load();
    // The maximum marks a run without a set; counted as 0 it cannot overflow the sum: uppers 5 and
    // unset give 5, with all_known false.
    if (upper == std::numeric_limits<std::int64_t>::max()) {
      bounds.all_known = false;
      upper = 0;
    }
    bounds.upper += upper;
    bounds.lower += run->lower.load();
    if (!run->closed) ++bounds.open;
  }
  return bounds;
}

SolveOutcome run_solve(const CompactGraph& input, const RunClock& clock, const SolveSettings& settings,
                       const SolveHooks& hooks, const KeptVertices& kept) {
  SolveOutcome outcome;
  if (kept_far_apart(input, kept.flags)) {
    outcome.answer.status = RunStatus::infeasible;
    outcome.answer.found = false;
    outcome.answer.deleted.assign(input.size(), 0);
    outcome.valid = true;
    outcome.answer.seconds = elapsed_seconds(clock);
    return outcome;
  }
  const EngineSettings engine = engine_settings(settings);
  // Each run keeps a pointer to its component, so this vector must stay unchanged while the runs
  // are in use.
  std::vector<Component> components = reduce_and_split(input, engine.parts.twins, [&] {
    if (hooks.poll) hooks.poll();
    return time_is_up(clock);
  });
  const auto no_progress = [](const RunList&) {};
  RunList runs = solve_components(components, clock, engine, hooks.progress ? hooks.progress : no_progress,
                                  hooks.retired);
  if (hooks.engines_done) hooks.engines_done();
  // The clauses are not needed any more, and the answer may need the room.
  for (auto& run : runs) std::vector<std::vector<int>>().swap(run->clauses.clauses);
  complete_solutions(runs);

  outcome.answer = gather_answer(input.size(), runs);
  outcome.answer.status = run_status(runs);
  outcome.valid = answer_is_valid(input, outcome.answer);
  judge_kept(outcome.answer, kept.weight);
  outcome.answer.seconds = elapsed_seconds(clock);
  return outcome;
}
