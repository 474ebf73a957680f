// A worker rank: its threads answer the cubes the coordinator hands out,
// each on a SAT solver of its own over the rank's copy of the component,
// and the rank's main thread does all the talking (MPI is used from that
// thread alone). The worker asks for a few more cubes than it has
// threads, so that none waits; it answers each cube as the solve's own
// workers do (refuted, split after its budget, or given back when it
// stops) and offers every lighter set it finds. It ends when the
// coordinator says stop; stopped earlier (its own time limit or a signal)
// it gives its cubes back and waits for that word.
#pragma once

#include <vector>

#include "solve/model/reduce.hpp"
#include "solve/settings/engine_settings.hpp"
#include "solve/state/run_control.hpp"

// Runs the worker over `components` (as input_components made them) until
// the coordinator, rank 0, says stop; true when it said that a rank was
// lost (the ranks then end without the closing handshake).
bool run_worker(const std::vector<Component>& components, const EngineSettings& settings, RunControl& control);
