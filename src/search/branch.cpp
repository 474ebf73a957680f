/*
 * Searches for a deletion set within budget k by recursion. Each node picks a distance-3 path and
 * tries deleting its non-permanent vertices in turn, or passes a disconnected graph to the split,
 * which calls the same search on the components. All of this happens in place on G, so an attempt
 * opens a snapshot first and a failed one is restored before the next starts.
 */
#include "search/branch.hpp"

#include <algorithm>
#include <cassert>
#include <vector>

#include "bounds/cut_bound.hpp"
#include "bounds/disjoint_bound.hpp"
#include "graph/traversal.hpp"
#include "rules/optimize.hpp"
#include "search/path_search.hpp"
#include "search/workspace.hpp"
#include "undo/constraints.hpp"
#include "undo/edge_deletion.hpp"
#include "undo/snapshot.hpp"

namespace {

// One connected component, moved out of G while the split works.
struct Component {
  std::vector<Vertex*> V;
  std::vector<Edge*> E;

  bool operator<(const Component& other) const { return V.size() < other.V.size(); }
};

bool constraints_hold(Graph& G) {
  for (Constraint* c : G.constraints) {
    if (!c->check(G)) return false;
  }
  return true;
}

// Positions are rewritten because removal from G.E finds an edge through iterE, and the old values
// refer to the lists before the split.
void append_component(Graph& G, const Component& c) {
  for (Vertex* v : c.V) {
    v->iterV = G.V.size();
    G.V.push_back(v);
  }
  for (Edge* e : c.E) {
    e->iterE = G.E.size();
    G.E.push_back(e);
  }
}

template <typename T>
void move_append(std::vector<T>& from, std::vector<T>& to) {
  to.insert(to.end(), from.begin(), from.end());
  from.clear();
}

// Solves the component now alone in G with the least budget from its own
// lower bound (or one attempt with all of r for the last one). Returns the
// budget used, or r + 1 on failure.
long long solve_component(Graph& G, Workspace& ws, long long r, bool last) {
  // Spending the least here leaves the most for later components; the last has none after it, so
  // any solution within r will do. With r = 5 and a bound of 1, budgets 1 to 5 are tried until one
  // succeeds.
  long long t = last ? r : disjoint_bound(G, ws);
  while (t <= r) {
    if (vds_branch(G, ws, t)) break;
    ++t;
  }
  return t;
}

}  // namespace

bool vds_branch(Graph& G, Workspace& ws, long long k) {
  Vertex* P[4];
  find_p4(G, ws, P[0], P[1], P[2], P[3]);
  long long lower_bound = disjoint_bound(G, ws);
  if (k < 0) return false;
  G.steps++;
  // Comes before the success test because a graph without a distance-3 path is still no solution
  // while a constraint fails. The check may also make path vertices permanent, which the loop
  // below then skips.
  if (!constraints_hold(G)) return false;
  if (P[0] == nullptr) return true;
  assert(lower_bound >= 1);
  if (lower_bound > k) return false;

  if (!G.V.empty()) {
    unsigned long count = label_components(G);
    if (count > 1) return vds_branch_split(G, ws, count, k);
  }
  if (std::max(lower_bound, cut_bound(G)) > k) return false;

  const long long k0 = k;
  for (int j = 0; j < 4; ++j) {
    if (P[j]->permanent) continue;
    graph_snapshot snapshot = create_snapshot(G);
    const std::size_t old_vds_s = G.VDS.S.size();
    const std::size_t old_vds_e = G.VDS.E.size();
    const std::size_t old_e = G.E.size();
    const std::size_t old_v = G.V.size();
    const std::size_t old_constraints = G.constraints.size();
    const std::size_t old_changes = G.changes.size() - 1;

    // Earlier branches covered the solutions that delete P[0] to P[j-1], so this one keeps them:
    // at j = 2, P[2] is deleted while P[0] and P[1] are permanent.
    for (int t = 0; t < j; ++t) mark_permanent(G, P[t]);
    add_to_vds(G, k, P[j]);
    graph_optimize(G, ws, k);
    if (vds_branch(G, ws, k)) return true;

    k = k0;
    restore_snapshot(G, snapshot);
    assert(G.VDS.S.size() == old_vds_s);
    assert(G.VDS.E.size() == old_vds_e);
    assert(G.E.size() == old_e);
    assert(G.V.size() == old_v);
    assert(G.constraints.size() == old_constraints);
    assert(G.changes.size() == old_changes);
  }
  // Reached without a single attempt when all four vertices are permanent.
  return false;
}

bool vds_branch_split(Graph& G, Workspace& ws, unsigned long count, long long k) {
  if (k < 0) return false;
  G.cuts++;

  graph_snapshot S0 = create_snapshot(G);
  for (Vertex* v : G.V) assert(v->component != 0);
  const std::size_t old_v_size = G.V.size();
  const std::size_t old_e_size = G.E.size();

  // The records so far, S0's marker included, are set aside so that each component starts from
  // empty lists. G.constraints stays, so checks in a later component still cover deletions made in
  // earlier ones.
  std::vector<GraphModification*> saved_changes = std::move(G.changes);
  std::vector<Vertex*> saved_vds = std::move(G.VDS.S);
  G.changes.clear();
  G.VDS.S.clear();

  std::vector<Component> C(count + 1);
  for (Vertex* v : G.V) C[v->component].V.push_back(v);
  for (Edge* e : G.E) C[e->end[0]->component].E.push_back(e);
  G.V.clear();
  G.E.clear();
  std::sort(C.begin() + 1, C.end());

  long long r = k;
  bool result = true;
  for (unsigned long i = 1; i <= count; ++i) {
    append_component(G, C[i]);
    assert(G.V.size() != 0);
    assert(G.VDS.S.size() == 0);
    assert(G.changes.size() == 0);
    graph_snapshot S1 = create_snapshot(G);

    long long t = solve_component(G, ws, r, i == count);
    // The leftover edges of a solved component are deleted through G.changes, so the next
    // component stands alone and S0 can still bring them back if it fails.
    if (t <= r) {
      while (!G.V.empty()) delete_vertex(G, G.V.front());
    } else {
      assert(G.VDS.S.size() == 0);
      assert(G.changes.size() == 1);
      restore_snapshot(G, S1);
      assert(G.changes.size() == 0);
      assert(G.V.size() == C[i].V.size());
      assert(G.E.size() == C[i].E.size());
      result = false;
    }

    r = r - t;
    // Appending keeps the records in the order they were made, which undoing from the back depends
    // on.
    move_append(G.changes, saved_changes);
    move_append(G.VDS.S, saved_vds);

    if (!result) {
      // The failed component is already back in G.V and the solved ones return through S0, so only
      // the untried ones are added. Their positions date from before the split, hence the
      // renumbering.
      for (unsigned long rest = i + 1; rest <= count; ++rest) {
        G.V.insert(G.V.end(), C[rest].V.begin(), C[rest].V.end());
        G.E.insert(G.E.end(), C[rest].E.begin(), C[rest].E.end());
      }
      for (std::size_t idx = 0; idx < G.V.size(); ++idx) G.V[idx]->iterV = idx;
      for (std::size_t idx = 0; idx < G.E.size(); ++idx) G.E[idx]->iterE = idx;
      break;
    }
  }

  assert(G.changes.size() == 0);
  assert(G.VDS.S.size() == 0);
  if (result) {
    assert(G.V.size() == 0);
    assert(G.E.size() == 0);
  }
  G.changes = std::move(saved_changes);
  G.VDS.S = std::move(saved_vds);

  if (!result) {
    restore_snapshot(G, S0);
    for (Vertex* v : G.V) v->marked = true;
    for (unsigned long i = 1; i <= count; ++i) {
      for (Vertex* v : C[i].V) assert(v->marked);
    }
    for (Vertex* v : G.V) v->marked = false;
    assert(old_v_size == G.V.size());
    assert(old_e_size == G.E.size());
  }
  return result;
}
