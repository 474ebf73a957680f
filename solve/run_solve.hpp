// The whole solve of an input graph, as twoclub-solve and the Python
// package both run it: reduce and split into components, run the engines
// on them, give every stopped component a valid set, gather the answer
// and check it.
//
// The stop state is the process's (stop.hpp): a stop asked for before or
// during the call ends the run with the best sets found so far.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "answer.hpp"
#include "clock.hpp"
#include "graph/compact_graph.hpp"
#include "options.hpp"
#include "schedule.hpp"

// The sums of the bounds of all runs at one moment.
struct RunBounds {
  std::int64_t lower = 0;
  std::int64_t upper = 0;  // meaningful only when every run has a set
  bool all_known = true;   // every run has a valid set
  std::size_t open = 0;    // runs not closed yet
};

RunBounds run_bounds(const RunList& runs);

struct SolveHooks {
  // Called from the calling thread at least ten times a second while the
  // engines run, and once when they end.
  std::function<void(const RunList&)> progress;
  // Called from the calling thread while the graph is reduced, before the
  // engines start; it may ask for a stop.
  std::function<void()> poll;
  // Called once the engines are done, before the answer is gathered.
  std::function<void()> engines_done;
  // With it, the engines are handed over there instead of torn down.
  RetiredTasks* retired = nullptr;
};

// The vertices that must stay, as the input's weights already carry them
// (keep.hpp).
struct KeptVertices {
  std::vector<char> flags;  // nonzero for kept, one per vertex; empty when none is kept
  std::int64_t weight = 0;  // the keep weight, 0 when none is kept
};

struct SolveOutcome {
  Answer answer;       // status, bounds, seconds and the deletion set
  bool valid = false;  // the deletion set passed its check
};

// Solves `input` (its weights are the vertices' costs, kept vertices
// weighing `kept.weight`) until its bounds meet, `clock`'s deadline passes
// or a stop is asked for, and judges the answer by the kept vertices; when
// they alone show that no valid set keeps them all, no engine runs. May
// throw std::bad_alloc.
SolveOutcome run_solve(const CompactGraph& input, const RunClock& clock, const SolveSettings& settings,
                       const SolveHooks& hooks, const KeptVertices& kept = {});
