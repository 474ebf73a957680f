// Vertex costs and kept vertices, handed to the engines as weights alone.
//
// A kept vertex weighs keep_weight, one more than all the vertices not
// kept together. A set lighter than keep_weight then deletes no kept
// vertex, and the optimum is below keep_weight exactly when some valid set
// keeps them all (deleting everything else costs less), so every engine
// stays as it is: a lower bound that reaches keep_weight proves that no
// such set exists, a best set that reaches it is no answer. Twins still
// merge soundly: a smallest set takes both twins or neither whatever their
// weights, and a merged vertex holding a kept one weighs keep_weight or more.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/compact_graph.hpp"
#include "solve/model/answer.hpp"

// Largest total weight allowed in the input graph: a quarter of the 64-bit
// range, so that sums of bounds never come near overflow.
constexpr std::int64_t MOST_TOTAL_WEIGHT = INT64_MAX / 4;

// Gives g's vertices the weights `costs` (one per vertex), kept vertices
// (kept empty: none) keep_weight, and returns keep_weight: 0 when nothing
// is kept, -1 when the total weight would pass MOST_TOTAL_WEIGHT (g is
// then left as it was).
std::int64_t apply_costs_and_keep(CompactGraph& g, const std::vector<std::int64_t>& costs,
                                  const std::vector<char>& kept);

// True when two kept vertices joined by a path of kept vertices are 3 or
// more apart in g: they stay in one component whatever is deleted, at
// least as far apart, so no valid set keeps them all. A quick proof of
// infeasibility, before any engine runs; false says nothing.
bool kept_far_apart(const CompactGraph& g, const std::vector<char>& kept);

// Judges a gathered answer by keep_weight (0: nothing kept): infeasible
// when a component's lower bound reaches it, no set found when a best set
// does; both clear the deletion set.
void judge_kept(Answer& answer, std::int64_t keep_weight);
