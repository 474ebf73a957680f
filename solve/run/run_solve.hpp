// The whole solve of an input graph, as twoclub-solve and the Python
// package both run it: give the vertices their costs and the kept ones
// their weight, reduce and split into components, run the engines on them,
// give every stopped component a valid set, gather the answer, check it
// and judge it by the kept vertices.
//
// The call owns its run: its clock, the cause it stops for and its memory
// shedding live in the call and nowhere else, so that two solves in one
// process end each by its own cause. The caller reaches the run through
// the hooks (which may ask it to stop) and through an outside stop flag
// (which a signal handler may set).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "graph/compact_graph.hpp"
#include "solve/model/answer.hpp"
#include "solve/settings/options.hpp"
#include "solve/state/retired_tasks.hpp"
#include "solve/state/run_setup.hpp"

// The bounds of the whole run at one moment, summed over its components.
struct BoundsSnapshot {
  double seconds = 0;          // since the request's start
  std::int64_t lower = 0;      // proven lower bound
  std::int64_t upper = 0;      // weight of the sets found; meaningful only when all_known
  bool all_known = true;       // every component has a valid set
  bool keeps_kept = true;      // and together they delete no kept vertex
  std::size_t open = 0;        // components not closed yet
  std::size_t components = 0;  // components solved by the engines
  std::size_t cube_phases = 0;    // components split into cubes
  std::size_t cubes_open = 0;     // their cubes not refuted yet
  std::size_t cubes_refuted = 0;  // their cubes refuted
  double cubes_refuted_share = 0; // the part of their spaces refuted, on average, in [0, 1]
};

struct CubeDesk;
enum class DeskMoment;

struct SolveHooks {
  // Called from the calling thread at least ten times a second while the
  // engines run, and once when they end; true asks the run to stop.
  std::function<bool(const BoundsSnapshot&)> progress;
  // Called from the calling thread while the graph is reduced, before the
  // engines start; true asks the run to stop.
  std::function<bool()> poll;
  // Called once the engines are done, before the answer is gathered.
  std::function<void()> engines_done;
  // With it, the engines are handed over there instead of torn down.
  RetiredTasks* retired = nullptr;
  // Called from the calling thread while the engines run, with the answer
  // so far (checked, its status "optimal" or "interrupted" as the run
  // would end if stopped now) each time its bounds moved, once every
  // component has a set keeping the kept vertices: at most once a second,
  // and less often when checking the set takes long.
  std::function<void(const Answer&)> interim;
  // Called from the calling thread with the desk of the solve's cubes
  // (cube_desk.hpp): once before the engines start, with every progress
  // call while they run, and once after.
  std::function<void(CubeDesk&, DeskMoment)> desk;
};

struct SolveOutcome {
  Answer answer;                   // status, bounds, seconds and the deletion set
  bool valid = false;              // the deletion set passed its check
  bool weight_too_large = false;   // the costs (with the kept vertices' weight) add up past MOST_TOTAL_WEIGHT: nothing ran
  unsigned threads_wanted = 0;     // worker threads the engines asked the system for
  unsigned threads_started = 0;    // and those they got (the calling thread ran the engines when none)
};

// Solves `graph` (its weights become the request's costs, kept vertices
// weighing more than all the rest) until its bounds meet, the settings'
// time limit passes or a stop is asked for; when the kept vertices alone
// show that no valid set keeps them all, no engine runs. May throw
// std::bad_alloc.
SolveOutcome run_solve(CompactGraph& graph, const SolveRequest& request, const SolveSettings& settings,
                       const SolveHooks& hooks);
