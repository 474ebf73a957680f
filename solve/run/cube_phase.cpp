#include "solve/run/cube_phase.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <mutex>

#include "solve/engines/lower_side.hpp"
#include "solve/engines/sat_solver.hpp"

namespace {

// Cubes of a component's first split: this many per thread, rounded up to
// a power of two, so that every worker has some and their sizes vary, and
// at least FEWEST_FIRST_CUBES: small cubes are refuted much sooner than
// their halves' budgets would split them (on football, cubes of 1/64 of
// the space within seconds, of 1/16 not in two minutes), and workers
// elsewhere take some too.
constexpr std::size_t FIRST_CUBES_PER_THREAD = 4;
constexpr std::size_t FEWEST_FIRST_CUBES = 64;

}  // namespace

std::size_t first_cube_depth(const EngineSettings& settings) {
  std::size_t depth = 0;
  const std::size_t cubes = std::max(FEWEST_FIRST_CUBES, FIRST_CUBES_PER_THREAD * settings.threads);
  while ((std::size_t{1} << depth) < cubes) ++depth;
  return depth;
}

std::unique_ptr<CubeWorker> make_cube_worker(const EngineSettings& settings) {
  auto worker = std::make_unique<CubeWorker>();
  configure_cube_worker(*worker, settings);
  return worker;
}

bool cubes_fit(ComponentRun& run, const EngineSettings& settings) {
  int fit = run.cube_fit.load();
  if (fit == 0) {
    fit = weight_totalizer_fits(run.component->graph, run.upper.load(), settings.totalizer_limit) ? 1 : -1;
    run.cube_fit = fit;
  }
  return fit > 0;
}

namespace {

constexpr std::int64_t NO_BEST = std::numeric_limits<std::int64_t>::max();

bool stalled(ComponentRun& run, const EngineSettings& settings) {
  const auto after =
      std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(settings.cube_after));
  return lower_stalled(run, after);
}

}  // namespace

bool cube_phase_due(ComponentRun& run, const EngineSettings& settings) {
  if (stalled(run, settings)) return cubes_fit(run, settings);
  // Early, the phase waits for a best set, since the cubes are asked below
  // it; a totalizer that does not fit below this best may below a later
  // one, so only a fit is kept.
  if (!settings.early_cubes || !run.cubes.at_once.load() || run.upper.load() == NO_BEST) return false;
  if (run.cube_fit.load() > 0) return true;
  if (run.cube_fit.load() < 0 ||
      !weight_totalizer_fits(run.component->graph, run.upper.load(), settings.totalizer_limit))
    return false;
  run.cube_fit = 1;
  return true;
}

bool further_lower_turns(ComponentRun& run, const EngineSettings& settings, bool first) {
  return !first && stalled(run, settings);
}

std::size_t cube_helpers(ComponentRun& run, const EngineSettings& settings, std::size_t busy) {
  const std::size_t spare = settings.threads > busy ? settings.threads - busy : 0;
  if (run.solver_budget == 0) return spare;
  std::size_t clauses = 0;
  {
    std::lock_guard store(run.clauses.lock);
    clauses = run.clauses.clauses.size();
  }
  return std::min(spare, run.solver_budget / std::max<std::size_t>(1, lower_side_bytes(run.component->graph.size(), clauses)));
}
