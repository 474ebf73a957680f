// Costs and kept nodes on an engine that knows only vertex weights.
//
// A kept vertex weighs more than all the others together, so that a
// lightest set deletes one only when no valid set avoids them all: the
// engine's own optimum then decides feasibility exactly, and its bounds
// below that weight are bounds on the sets that keep every kept vertex.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "answer.hpp"
#include "compact_graph.hpp"

// True when the costs (each >= 1), with the kept vertices made heavy, add
// up to a total the engine's weights hold.
bool costs_fit(const std::vector<std::int64_t>& costs, const std::vector<char>& kept);

// Sets g.weight to the costs and gives every kept vertex the weight
// keep_weight = (sum of the costs of vertices not kept) + 1, so that a set
// of weight < keep_weight deletes no kept vertex and exists exactly when
// one keeping them all does. Returns keep_weight (0 when nothing is kept).
std::int64_t apply_costs_and_keep(CompactGraph& g, const std::vector<std::int64_t>& costs,
                                  const std::vector<char>& kept);

// What the answer says about the sets that keep every kept vertex.
struct KeptAnswer {
  std::string status;                 // the run's status, or "infeasible"
  std::int64_t lower = 0;             // proven lower bound, when not infeasible
  std::optional<std::int64_t> upper;  // cost of the set, when one that keeps them all was found
};

KeptAnswer kept_answer(const Answer& answer, std::int64_t keep_weight);
