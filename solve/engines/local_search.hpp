// Local search on a valid deletion set: perturb and repair.
//
// One move puts back one deleted vertex, or a few, each within distance 2
// of another, repairs the components they return to (preferring not to
// delete them again) and prunes the deleted vertices around them. A move is
// kept when the deletion set is no heavier, so the search walks plateaus,
// with longer strides the longer it finds nothing lighter; the lightest set
// seen is the result. A move costs what it touches: the walk keeps its
// trial set and its marks between moves, and undoes a move it drops.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "graph/compact_graph.hpp"
#include "solve/model/far_paths.hpp"
#include "solve/model/repair.hpp"
#include "solve/model/stop_poll.hpp"

struct LocalSearch {
  std::vector<char> current;   // the deletion set the walk stands on, always valid
  std::int64_t current_weight = 0;
  std::vector<char> best;      // the lightest valid deletion set seen
  std::int64_t best_weight = 0;
  std::size_t stale = 0;       // moves since the best set last got lighter
  BallScratch scratch;         // breadth-first scratch for g
  std::mt19937_64 rng;         // the walk's random choices
  std::vector<char> trial;     // the set a move works on; equal to current between moves
  std::vector<char> locked;    // the vertices a move put back, clear between moves
  RepairMarks marks;           // the repair's and prune's marks
};

// Starts a walk from the valid deletion set `start`.
LocalSearch start_local_search(const CompactGraph& g, std::vector<char> start, std::uint64_t seed);

// Makes `moves` moves, fewer once `stop` says so (looked at before each
// move); true when the best set got lighter.
bool local_search_moves(const CompactGraph& g, LocalSearch& ls, std::size_t moves, const StopTest& stop = {});

// Makes `start` the walk's position when it is lighter than the best.
void offer_to_local_search(const CompactGraph& g, LocalSearch& ls, const std::vector<char>& start);
