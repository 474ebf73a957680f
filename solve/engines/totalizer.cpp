/*
 * Builds a binary tree of unary counters over weighted literals and emits the clauses that carry
 * sums from the leaves to the root. Building lays out the tree first, then extends it from bound
 * 0; a later extension runs the same recursion, and each node adds only the sums past the outputs
 * it already has. The recorded bound moves only once that recursion finishes, which is how a
 * caller can tell a stopped build.
 */
#include "solve/engines/totalizer.hpp"

#include <algorithm>
#include <cadical.hpp>

namespace {

// Clauses added between two looks at the stop test.
constexpr std::size_t CLAUSES_PER_LOOK = 1 << 16;

void add_clause(CaDiCaL::Solver& solver, std::initializer_list<int> lits) {
  for (int l : lits) solver.add(l);
  solver.add(0);
}

// Builds outputs of node i from its current count up to `bound`; false
// when stopped, with the clauses of the node and above left out.
bool grow(CaDiCaL::Solver& solver, VariablePool& vars, std::vector<TotalizerNode>& nodes, int i,
          std::int64_t bound, StopPoll& poll) {
  TotalizerNode& node = nodes[i];
  std::int64_t target = std::min(bound, node.size);
  std::int64_t have = static_cast<std::int64_t>(node.outputs.size());
  if (target <= have) return true;
  if (node.left < 0) {
    // A leaf of weight 3 repeats its literal three times: "at least 1", "2" and "3" all hold as
    // soon as it does, so no variable or clause is needed.
    node.outputs.resize(target, node.literal);
    return true;
  }
  // Children grow first, because the loops below read their outputs up to the new bound.
  if (!grow(solver, vars, nodes, node.left, bound, poll) || !grow(solver, vars, nodes, node.right, bound, poll))
    return false;
  TotalizerNode& n = nodes[i];
  for (std::int64_t j = have; j < target; ++j) n.outputs.push_back(vars.fresh());
  const std::vector<int>& l = nodes[n.left].outputs;
  const std::vector<int>& r = nodes[n.right].outputs;
  const std::int64_t nl = static_cast<std::int64_t>(l.size()), nr = static_cast<std::int64_t>(r.size());
  // Sums a + b (a from the left, b from the right) with have < a + b <= target.
  for (std::int64_t a = 0; a <= nl; ++a) {
    // Starting at have + 1 - a skips sums that already have clauses. With have = 2, target = 4 and
    // three outputs on each side, a = 1 takes b = 2 and 3, and a = 3 takes b = 0 and 1.
    for (std::int64_t b = std::max<std::int64_t>(0, have + 1 - a); b <= nr && a + b <= target; ++b) {
      if (a + b == 0) continue;
      int out = n.outputs[a + b - 1];
      if (a == 0)
        add_clause(solver, {-r[b - 1], out});
      else if (b == 0)
        add_clause(solver, {-l[a - 1], out});
      else
        add_clause(solver, {-l[a - 1], -r[b - 1], out});
      if (stop_after(poll, 1)) return false;
    }
  }
  return true;
}

// Needs at least one input, since an empty range would split into itself forever. Children are
// pushed before their parent, so the root ends up last.
int build_tree(std::vector<TotalizerNode>& nodes, const std::vector<std::pair<int, std::int64_t>>& inputs,
               std::size_t from, std::size_t to) {
  TotalizerNode node;
  if (to - from == 1) {
    node.literal = inputs[from].first;
    node.size = inputs[from].second;
  } else {
    std::size_t mid = from + (to - from) / 2;
    node.left = build_tree(nodes, inputs, from, mid);
    node.right = build_tree(nodes, inputs, mid, to);
    node.size = nodes[node.left].size + nodes[node.right].size;
  }
  nodes.push_back(std::move(node));
  return static_cast<int>(nodes.size()) - 1;
}

}  // namespace

namespace {

void extend_until(CaDiCaL::Solver& solver, VariablePool& vars, Totalizer& t, std::int64_t bound, StopPoll& poll) {
  bound = std::min(bound, totalizer_size(t));
  if (bound <= t.bound) return;
  if (grow(solver, vars, t.nodes, static_cast<int>(t.nodes.size()) - 1, bound, poll)) t.bound = bound;
}

}  // namespace

Totalizer build_totalizer(CaDiCaL::Solver& solver, VariablePool& vars,
                          const std::vector<std::pair<int, std::int64_t>>& inputs, std::int64_t bound,
                          const StopTest& stop) {
  Totalizer t;
  // A tree with n leaves has 2n - 1 nodes, so this reservation suffices.
  t.nodes.reserve(2 * inputs.size());
  build_tree(t.nodes, inputs, 0, inputs.size());
  StopPoll poll = poll_every(stop, CLAUSES_PER_LOOK);
  extend_until(solver, vars, t, bound, poll);
  return t;
}

void extend_totalizer(CaDiCaL::Solver& solver, VariablePool& vars, Totalizer& t, std::int64_t bound) {
  StopPoll never;
  extend_until(solver, vars, t, bound, never);
}

std::int64_t totalizer_size(const Totalizer& t) { return t.nodes.back().size; }

int totalizer_output(const Totalizer& t, std::int64_t j) { return t.nodes.back().outputs[j - 1]; }

// Pairs neighbours level by level and counts pairs beyond the bound too, hence only an estimate.
// Weights 1, 2, 3 with bound 2 cost 2 * 3 = 6, then 3 * 3 = 9, so 15.
std::size_t totalizer_cost(const std::vector<std::pair<int, std::int64_t>>& inputs, std::int64_t bound) {
  // Each internal node pairs up to min(size, bound) outputs of each child.
  std::vector<std::int64_t> sizes;
  for (auto& [lit, w] : inputs) sizes.push_back(w);
  std::size_t cost = 0;
  while (sizes.size() > 1) {
    std::vector<std::int64_t> next;
    for (std::size_t i = 0; i + 1 < sizes.size(); i += 2) {
      std::int64_t a = std::min(sizes[i], bound), b = std::min(sizes[i + 1], bound);
      cost += static_cast<std::size_t>((a + 1) * (b + 1));
      next.push_back(sizes[i] + sizes[i + 1]);
    }
    if (sizes.size() % 2) next.push_back(sizes.back());
    sizes.swap(next);
  }
  return cost;
}
