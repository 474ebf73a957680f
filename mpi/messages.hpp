// What the ranks of twoclub-mpi say to each other: arrays of 64-bit
// integers, one message kind per tag. Rank 0 is the coordinator, which
// runs the solve and holds its cubes, best sets and bounds; every other
// rank is a worker, which asks for cubes, answers them and offers the
// lighter sets it finds.
//
//   hello    worker -> coordinator  [fingerprint of its components]
//   want     worker -> coordinator  [cubes wanted]
//   cubes    coordinator -> worker  [n, then n times: component, target, splittable, length, literals...]
//   verdict  worker -> coordinator  [kind, component, target, splittable, length, literals..., kept]:
//                                   kept, for a split, the literal of the half the worker goes
//                                   on with (0: it goes on with neither)
//   best     coordinator -> worker  [n, n best weights (max for none), n lower bounds]: the
//                                   components' bounds, sent as they move
//   lower    worker -> coordinator  [component, bound]: no valid set of the component is lighter
//   offer    worker -> coordinator  [component, count, vertices...]
//   stop     coordinator -> worker  []: the solve is over
//   done     worker -> coordinator  []: the worker has stopped
//   alive    worker -> coordinator  []: sent every ALIVE_EVERY, so that a rank gone silent counts as dead
//   learnt   either way             [component, n, then n times: target, length, literals...]:
//                                   clauses a rank's cube workers learnt, passed on by the
//                                   coordinator to the other ranks
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "solve/run/cube_desk.hpp"

enum MessageTag : int {
  tag_hello = 1, tag_want, tag_cubes, tag_verdict, tag_offer, tag_stop, tag_done, tag_alive, tag_learnt, tag_best, tag_lower
};

// How often a worker says it is alive, and how long the coordinator waits
// without a word from a worker before it counts it as dead and gives its
// cubes to the others.
constexpr std::chrono::milliseconds ALIVE_EVERY{500};
constexpr std::chrono::seconds SILENT_FOR_DEAD{5};

// A worker's verdict on a cube.
enum class Verdict : std::int64_t { refuted = 0, split = 1, give_back = 2 };

using Words = std::vector<std::int64_t>;

// Appends a handed cube; reads one from `at` on, moving `at` past it.
void put_cube(Words& words, const HandedCube& cube);
std::optional<HandedCube> get_cube(const Words& words, std::size_t& at);

// A cubes message of `cubes`, and back.
Words cubes_message(const std::vector<HandedCube>& cubes);
std::optional<std::vector<HandedCube>> read_cubes(const Words& words);

// A worker's verdict as the coordinator reads it.
struct CubeVerdict {
  Verdict verdict = Verdict::give_back;
  HandedCube cube;  // the cube it speaks of
  int kept = 0;     // for a split: the literal of the half the worker goes on with, 0 for none
};

// A verdict message, and back.
Words verdict_message(Verdict verdict, const HandedCube& cube, int kept = 0);
std::optional<CubeVerdict> read_verdict(const Words& words);

// A best message of the components' bounds (their best weights, then
// their lower bounds, as desk_bounds gives them), and back.
Words best_message(const std::vector<std::int64_t>& bounds);
std::optional<std::vector<std::int64_t>> read_best(const Words& words);

// A learnt message of a component's shared clauses, and back; reading
// drops a clause with a literal past `vertices` or longer than `longest`,
// and gives every clause the sender FROM_ELSEWHERE.
Words learnt_message(std::size_t component, const std::vector<SharedClause>& clauses);
std::optional<std::pair<std::size_t, std::vector<SharedClause>>> read_learnt(const Words& words,
                                                                           std::size_t longest,
                                                                           const std::vector<VertexId>& vertices);

// An offer message of a component's deletion set, and back.
Words offer_message(std::size_t component, const std::vector<VertexId>& deleted);
std::optional<std::pair<std::size_t, std::vector<VertexId>>> read_offer(const Words& words);
