// Greedy repair and prune: the quick way from any vertex set to a valid
// deletion set, and from a valid one to a minimal one.
//
// Repair deletes until no far pair is left. Each round collects a far path
// from every source of the region it watches, scores each vertex by the
// paths through it per unit of weight, and deletes, path by path, the best
// scored vertex of every path that no deletion of the round has hit yet.
// Prune then puts deleted vertices back one at a time while what they
// return to stays a 2-club: a returned vertex changes only its own
// component, so one component is checked per try.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "compact_graph.hpp"
#include "far_paths.hpp"

// Deletes vertices of g until every component of g minus `deleted` that
// meets `sources` is a 2-club; vertices flagged in `locked` are deleted only
// when a path has no other choice. Random ties come from `rng`. Gives up,
// returning false, once more than `most` vertices were deleted.
bool repair(const CompactGraph& g, std::vector<char>& deleted, std::vector<VertexId> sources,
            const std::vector<char>& locked, BallScratch& scratch, std::mt19937_64& rng,
            std::size_t most = static_cast<std::size_t>(-1));

// True when the component that v would join by coming back is a 2-club.
bool can_return(const CompactGraph& g, std::vector<char>& deleted, VertexId v, BallScratch& scratch);

// Puts back every vertex of `candidates` that can return, trying them in
// order and again while a pass puts any back: a return can make room for
// one refused before, so the set left is minimal among the candidates.
void prune(const CompactGraph& g, std::vector<char>& deleted, const std::vector<VertexId>& candidates,
           BallScratch& scratch);

// The deleted vertices of g, heaviest first, ties in random order: the
// order in which prune tries them.
std::vector<VertexId> prune_order(const CompactGraph& g, const std::vector<char>& deleted,
                                  std::mt19937_64& rng);

// A valid deletion set from nothing: repair everything, then prune.
std::vector<char> greedy_deletion_set(const CompactGraph& g, BallScratch& scratch, std::mt19937_64& rng);
