// The totalizer: a tree of unary counters over weighted literals, built on
// a SAT solver, whose root outputs o_j (j = 1..) are implied true when the
// inputs add up to at least j. Only that direction is encoded, which is all
// that "at most j - 1" (assume !o_j) needs. The outputs are built up to a
// bound and the bound can be raised later: outputs and clauses already
// added stay valid.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "solve/model/stop_poll.hpp"

namespace CaDiCaL {
class Solver;
}

struct TotalizerNode {
  int left = -1;              // child nodes, -1 at a leaf
  int right = -1;
  int literal = 0;            // the input literal of a leaf
  std::int64_t size = 0;      // largest sum below this node
  std::vector<int> outputs;   // outputs[j - 1] implied by a sum >= j; up to min(size, bound)
};

struct Totalizer {
  std::vector<TotalizerNode> nodes;  // the tree, root last
  std::int64_t bound = 0;            // outputs are built up to this sum
};

// Source of fresh variables for one solver.
struct VariablePool {
  int next = 1;  // the next free variable
  int fresh() { return next++; }
};

// A totalizer over `inputs` (literal, weight >= 1) with outputs up to
// `bound`. Once `stop` says so the build ends early: the totalizer's
// bound is then below min(bound, total weight), and the solver holds part
// of its clauses only and is fit for nothing more.
Totalizer build_totalizer(CaDiCaL::Solver& solver, VariablePool& vars,
                          const std::vector<std::pair<int, std::int64_t>>& inputs, std::int64_t bound,
                          const StopTest& stop = {});

// Raises the bound to `bound` (capped at the total weight).
void extend_totalizer(CaDiCaL::Solver& solver, VariablePool& vars, Totalizer& t, std::int64_t bound);

// The total weight of the inputs.
std::int64_t totalizer_size(const Totalizer& t);

// The root output that is true when the inputs add up to at least j
// (1 <= j <= bound).
int totalizer_output(const Totalizer& t, std::int64_t j);

// An estimate of the clauses that a bound of `bound` costs over `inputs`.
std::size_t totalizer_cost(const std::vector<std::pair<int, std::int64_t>>& inputs, std::int64_t bound);
