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

struct KeptWeights {
  std::vector<std::int64_t> weights;  // the engine's weight of every vertex
  std::int64_t kept_weight = 0;       // weight of a kept vertex; no set that keeps them all reaches it
  bool any_kept = false;
};

// The weights for `costs` (each >= 1) with the vertices flagged in `kept`
// made heavy; nullopt when the total would overflow the engine's weights.
std::optional<KeptWeights> kept_weights(const std::vector<std::int64_t>& costs, const std::vector<char>& kept);

// What the answer says about the sets that keep every kept vertex.
struct KeptAnswer {
  std::string status;                 // the run's status, or "infeasible"
  std::int64_t lower = 0;             // proven lower bound, when not infeasible
  std::optional<std::int64_t> upper;  // cost of the set, when one that keeps them all was found
};

KeptAnswer kept_answer(const Answer& answer, const KeptWeights& weights);
