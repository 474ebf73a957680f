// The cube phase's policies in the schedule: when a component's sides turn
// to cubes, how deep its first split goes, and how many spare threads join
// its cube workers. The schedule asks; the cube workers and the cube search
// do the work.
#pragma once

#include <cstddef>
#include <memory>

#include "solve/engines/cube_worker.hpp"
#include "solve/settings/engine_settings.hpp"
#include "solve/state/component_run.hpp"

// The depth of a component's first split into cubes.
std::size_t first_cube_depth(const EngineSettings& settings);

// A cube worker for a component of a run with `settings`.
std::unique_ptr<CubeWorker> make_cube_worker(const EngineSettings& settings);

// True when the cube phase of `run` fits: its totalizer up to the best
// weight is within the limit. Decided once.
bool cubes_fit(ComponentRun& run, const EngineSettings& settings);

// True when the lower side of `run` that just ended a step should begin
// its cube phase now: the cubes fit, and its bound has not risen for the
// setting's wait, or the component has threads to spare (`at_once` of its
// cube search), which the cubes put to work from the first second rather
// than on sides that repeat each other's search.
bool cube_phase_due(ComponentRun& run, const EngineSettings& settings);

// True when a lower side of `run` in its cube phase becomes a cube worker:
// never the first, which keeps the proven bound rising; a further one once
// the bound has not risen for the setting's wait, since until then its
// cores, shared through the clause store, feed the first.
bool further_lower_turns(ComponentRun& run, const EngineSettings& settings, bool first);

// How many cube workers join the phase of `run` with tasks of their own
// beside the `busy` tasks already on the run's threads: the spare threads,
// as many as the lower sides' solver budget holds. Never more: a task of
// its own past the spare threads would take turns with the lower sides and
// leave the proven bound lower than a run without cubes.
std::size_t cube_helpers(ComponentRun& run, const EngineSettings& settings, std::size_t busy);
