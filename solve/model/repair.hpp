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
//
// Both look at a stop test while they run: at the start of each round or
// pass and after every so many vertices searched. A stopped repair reports
// that it did not finish, and its set is then not valid; a stopped prune
// leaves a valid set valid, only not minimal.
#pragma once

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "graph/compact_graph.hpp"
#include "solve/model/far_paths.hpp"
#include "solve/model/stop_poll.hpp"

// The per-vertex marks of repair and prune, all clear between calls, and
// what the last repair deleted. A caller that repairs often keeps one, so
// that a small repair costs what it touches rather than the graph's size.
struct RepairMarks {
  std::vector<double> score;    // paths of the round through the vertex, per unit of its weight
  std::vector<char> hit;        // deleted in the round
  std::vector<char> in_region;  // in the region the round searches
  std::vector<char> recheck;    // prune must try the vertex (again)
  std::vector<VertexId> added;  // the vertices the last repair deleted, in order

  explicit RepairMarks(VertexId n = 0);
};

// No limit on the deletions of a repair.
constexpr std::size_t ANY_NUMBER = std::numeric_limits<std::size_t>::max();

// Deletes vertices of g until every component of g minus `deleted` that
// meets `sources` is a 2-club; vertices flagged in `locked` are deleted only
// when a path has no other choice. Random ties come from `rng`. Returns
// true when done; false when it gave up, once more than `most` vertices
// were deleted or once `stop` said so, and `deleted` may then leave far
// pairs in those components.
bool repair(const CompactGraph& g, std::vector<char>& deleted, std::vector<VertexId> sources,
            const std::vector<char>& locked, BallScratch& scratch, RepairMarks& marks, std::mt19937_64& rng,
            std::size_t most = ANY_NUMBER, const StopTest& stop = {});
bool repair(const CompactGraph& g, std::vector<char>& deleted, std::vector<VertexId> sources,
            const std::vector<char>& locked, BallScratch& scratch, std::mt19937_64& rng,
            std::size_t most = ANY_NUMBER, const StopTest& stop = {});

// True when v, deleted, can come back: the component it would join is a
// 2-club. The components next to v must be 2-clubs already, as they are
// under a valid deletion set; `deleted` is left as it was.
bool can_return(const CompactGraph& g, std::vector<char>& deleted, VertexId v, BallScratch& scratch);

// Puts back every vertex of `candidates` that can return, trying them in
// order and again while a pass puts any back: a return can make room for
// one refused before, so the set left is minimal among the candidates.
// `deleted` must be valid. Returns false when `stop` cut it short.
bool prune(const CompactGraph& g, std::vector<char>& deleted, const std::vector<VertexId>& candidates,
           BallScratch& scratch, RepairMarks& marks, const StopTest& stop = {});
bool prune(const CompactGraph& g, std::vector<char>& deleted, const std::vector<VertexId>& candidates,
           BallScratch& scratch, const StopTest& stop = {});

// The deleted vertices of g, heaviest first, ties in random order: the
// order in which prune tries them.
std::vector<VertexId> prune_order(const CompactGraph& g, const std::vector<char>& deleted,
                                  std::mt19937_64& rng);

// A valid deletion set from nothing: repair everything, then prune. Once
// `stop` says so, what the repair has not settled yet is settled at once
// by keeping disjoint stars there and deleting around them, without a
// prune, or the prune ends where it is: the set is valid whenever it comes
// back, only heavier.
std::vector<char> greedy_deletion_set(const CompactGraph& g, BallScratch& scratch, std::mt19937_64& rng,
                                      const StopTest& stop = {});

// A valid deletion set in one pass over the edges: disjoint stars kept,
// lowest degree centres first, and every vertex next to one deleted. Far
// heavier than the greedy set; the answer to fall back on while that one
// is made on a large graph.
std::vector<char> star_deletion_set(const CompactGraph& g);

// The same with its own scratch and random ties from `seed`: the first set
// of a component, the same for the same seed.
std::vector<char> greedy_deletion_set(const CompactGraph& g, std::uint64_t seed, const StopTest& stop = {});
