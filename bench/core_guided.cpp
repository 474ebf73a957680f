// twoclub_core_guided: a plain core-guided solver of 2-club cluster vertex
// deletion, the yardstick for twoclub-solve on one thread. It takes the
// graph whole as it is read: no split into components, no bound but the
// cores'. One variable per vertex (true: deleted); for every induced path
// a-b-c-d the clause "one of a, b, c, d is deleted or a common neighbour of
// a and d is kept", all of them up front; then unweighted OLL on one
// CaDiCaL: every vertex kept is a soft assumption, a core raises the bound
// by one and is relaxed into a totalizer whose "at most 1" output becomes a
// soft assumption, and the totalizer grows one output each time that soft
// is refuted. Besides the clauses, three plain preparations:
//   - the first cores are a greedy packing of disjoint paths whose ends are
//     3 apart (their clauses have no common neighbour, so the four kept
//     vertices are a core with no solver call);
//   - twins (equal open or closed neighbourhoods) are tied, x_u = x_v: a
//     smallest set takes both or neither;
//   - a vertex on no induced path of four vertices is fixed kept: putting
//     it back into a valid set leaves a valid set.
// An iterated local search gives the first upper bound, and a linear
// search takes turns with OLL in slices of conflicts on the same solver:
// "fewer than upper vertices deleted" through a totalizer over every
// vertex, each model lowering the upper bound, a refutation proving it.
// No stratification, no core minimization, no hardening.
//
//   twoclub_core_guided GRAPH [--time-limit SECONDS]
//
// GRAPH is read as twoclub-solve reads it ("-" for standard input). Prints
// "optimum N" and "seconds S" (wall, from the start of reading) and exits
// 0; past the time limit prints "lower L" and "seconds S" and exits 1.
// Exit 2 for bad arguments or an unreadable graph, 3 if the model's set
// failed its own check (which would be a bug here). The clause and core
// counts go to standard error.
#include <cadical.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "read/read_graph.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Rounds of the local search for the first upper bound.
constexpr int LOCAL_SEARCH_ROUNDS = 300;
// Conflicts of OLL's first slice; each slice after is half as long again,
// and the linear search's slice beside it a tenth as long (longer linear
// slices cost OLL more than their models pay: three times as long on
// polbooks with equal slices).
constexpr int FIRST_SLICE_CONFLICTS = 1000;
constexpr int LINEAR_SLICE_SHARE = 10;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Stops CaDiCaL at the deadline; a run without a limit has none.
struct Deadline : CaDiCaL::Terminator {
  bool limited = false;
  Clock::time_point at;
  bool passed() const { return limited && Clock::now() >= at; }
  bool terminate() override { return passed(); }
};

// A totalizer whose outputs are built on demand: out[j - 1] is implied by
// "at least j of the inputs are true", for j up to the outputs built so far.
class Totalizers {
 public:
  Totalizers(CaDiCaL::Solver& solver, int& next_var) : solver_(solver), next_var_(next_var) {}

  // A totalizer over the literals, with its outputs up to `bound` built;
  // returns its root.
  int make(const std::vector<int>& inputs, int bound) {
    int root = build(inputs, 0, inputs.size());
    extend(root, bound);
    return root;
  }

  int size(int node) const { return nodes_[node].size; }

  // Output j (1-based) of `node`, building the outputs up to j first.
  int output(int node, int j) {
    extend(node, j);
    return nodes_[node].out[j - 1];
  }

 private:
  struct Node {
    int left = -1, right = -1;  // children; -1 for a leaf, whose one output is its input
    int size = 0;               // inputs below
    std::vector<int> out;
  };

  int build(const std::vector<int>& inputs, std::size_t from, std::size_t to) {
    Node node;
    node.size = static_cast<int>(to - from);
    if (to - from == 1) {
      node.out.push_back(inputs[from]);
    } else {
      std::size_t mid = from + (to - from) / 2;
      node.left = build(inputs, from, mid);
      node.right = build(inputs, mid, to);
    }
    nodes_.push_back(std::move(node));
    return static_cast<int>(nodes_.size()) - 1;
  }

  // Builds the outputs of `node` up to min(bound, size): output j follows
  // from left output a and right output b for every a + b = j.
  void extend(int node, int bound) {
    bound = std::min(bound, nodes_[node].size);
    if (static_cast<int>(nodes_[node].out.size()) >= bound) return;
    const int left = nodes_[node].left, right = nodes_[node].right;
    extend(left, bound);
    extend(right, bound);
    for (int j = static_cast<int>(nodes_[node].out.size()) + 1; j <= bound; ++j) {
      const int o = next_var_++;
      for (int a = 0; a <= std::min(j, nodes_[left].size); ++a) {
        const int b = j - a;
        if (b > nodes_[right].size) continue;
        if (a > 0) solver_.add(-nodes_[left].out[a - 1]);
        if (b > 0) solver_.add(-nodes_[right].out[b - 1]);
        solver_.add(o);
        solver_.add(0);
      }
      nodes_[node].out.push_back(o);
    }
  }

  CaDiCaL::Solver& solver_;
  int& next_var_;
  std::vector<Node> nodes_;
};

// A soft assumption: `lit` is wanted true. A vertex kept (tot = -1), or
// "fewer than k inputs of totalizer tot are true".
struct Soft {
  int lit;
  int tot;
  int k;
};

// What the path clauses tell besides: which vertices lie on an induced
// path of four, and the paths whose ends have no common neighbour (ends 3
// apart in the graph), in the order found.
struct PathFacts {
  std::vector<char> on_path;
  std::vector<std::array<VertexId, 4>> far;
};

// Adds the clause of every induced path a-b-c-d (a < d, so each path once);
// returns how many, or -1 when the deadline passed first.
std::int64_t add_path_clauses(const CompactGraph& g, CaDiCaL::Solver& solver, const Deadline& deadline,
                              PathFacts& facts) {
  const VertexId n = g.size();
  facts.on_path.assign(n, 0);
  std::vector<std::uint32_t> mark_b(n, 0), mark_c(n, 0);
  std::uint32_t stamp = 0;
  std::int64_t clauses = 0;
  for (VertexId b = 0; b < n; ++b) {
    if (deadline.passed()) return -1;
    ++stamp;
    for (VertexId u : g.neighbours(b)) mark_b[u] = stamp;
    for (VertexId c : g.neighbours(b)) {
      for (VertexId u : g.neighbours(c)) mark_c[u] = stamp;
      for (VertexId a : g.neighbours(b)) {
        if (a == c || mark_c[a] == stamp) continue;
        for (VertexId d : g.neighbours(c)) {
          if (d == b || d <= a || mark_b[d] == stamp || g.adjacent(a, d)) continue;
          for (VertexId v : {a, b, c, d}) {
            solver.add(static_cast<int>(v) + 1);
            facts.on_path[v] = 1;
          }
          bool common = false;
          auto na = g.neighbours(a), nd = g.neighbours(d);
          for (auto i = na.begin(), j = nd.begin(); i != na.end() && j != nd.end();) {
            if (*i < *j) {
              ++i;
            } else if (*j < *i) {
              ++j;
            } else {
              solver.add(-(static_cast<int>(*i) + 1));
              common = true;
              ++i;
              ++j;
            }
          }
          solver.add(0);
          if (!common) facts.far.push_back({a, b, c, d});
          ++clauses;
        }
      }
      // mark_c is stamped again for the next c: clear this c's marks.
      for (VertexId u : g.neighbours(c)) mark_c[u] = 0;
    }
  }
  return clauses;
}

// Ties every vertex to the first vertex with the same open or the same
// closed neighbourhood; returns how many were tied.
int tie_twins(const CompactGraph& g, CaDiCaL::Solver& solver) {
  std::map<std::vector<VertexId>, VertexId> open, closed;
  int tied = 0;
  for (VertexId v = 0; v < g.size(); ++v) {
    std::vector<VertexId> list(g.neighbours(v).begin(), g.neighbours(v).end());
    VertexId first = open.emplace(list, v).first->second;
    if (first == v) {
      list.insert(std::upper_bound(list.begin(), list.end(), v), v);
      first = closed.emplace(std::move(list), v).first->second;
    }
    if (first == v) continue;
    const int x = static_cast<int>(v) + 1, y = static_cast<int>(first) + 1;
    solver.add(-x), solver.add(y), solver.add(0);
    solver.add(x), solver.add(-y), solver.add(0);
    ++tied;
  }
  return tied;
}

// True when every component left after deleting `deleted` has diameter at
// most 2: each kept vertex reaches its whole component within two steps.
bool leaves_two_clubs(const CompactGraph& g, const std::vector<char>& deleted) {
  const VertexId n = g.size();
  std::vector<std::uint32_t> component(n, 0), component_size(1, 0);
  std::vector<VertexId> queue;
  for (VertexId s = 0; s < n; ++s) {
    if (deleted[s] || component[s]) continue;
    const std::uint32_t id = static_cast<std::uint32_t>(component_size.size());
    component_size.push_back(0);
    queue.assign(1, s);
    component[s] = id;
    while (!queue.empty()) {
      VertexId v = queue.back();
      queue.pop_back();
      ++component_size[id];
      for (VertexId u : g.neighbours(v))
        if (!deleted[u] && !component[u]) {
          component[u] = id;
          queue.push_back(u);
        }
    }
  }
  std::vector<VertexId> seen(n, n);
  for (VertexId v = 0; v < n; ++v) {
    if (deleted[v]) continue;
    std::uint32_t reached = 1;
    seen[v] = v;
    for (VertexId u : g.neighbours(v)) {
      if (deleted[u]) continue;
      if (seen[u] != v) seen[u] = v, ++reached;
      for (VertexId w : g.neighbours(u))
        if (!deleted[w] && seen[w] != v) seen[w] = v, ++reached;
    }
    if (reached != component_size[component[v]]) return false;
  }
  return true;
}

// A far path of g minus `deleted` (ends 3 apart), searched from the
// vertices in `order`; false when every component has diameter at most 2.
bool find_far_path(const CompactGraph& g, const std::vector<char>& deleted, const std::vector<VertexId>& order,
                   std::array<VertexId, 4>& path) {
  const VertexId n = g.size();
  std::vector<VertexId> parent(n);
  std::vector<int> depth(n, -1);
  std::vector<VertexId> queue, touched;
  for (VertexId s : order) {
    if (deleted[s]) continue;
    for (VertexId v : touched) depth[v] = -1;
    touched.assign(1, s);
    queue.assign(1, s);
    depth[s] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const VertexId v = queue[head];
      for (VertexId u : g.neighbours(v)) {
        if (deleted[u] || depth[u] >= 0) continue;
        depth[u] = depth[v] + 1;
        parent[u] = v;
        touched.push_back(u);
        if (depth[u] == 3) {
          path = {s, parent[parent[u]], parent[u], u};
          return true;
        }
        queue.push_back(u);
      }
    }
  }
  return false;
}

// Iterated local search for a small valid set: a greedy set (while a far
// path is left, its vertex with the most neighbours left goes) made
// minimal, then rounds that put a few random deleted vertices back,
// repair and minimize again, keeping the new set when it is no larger.
// Runs `rounds` rounds; returns the smallest set met.
std::vector<char> local_search_set(const CompactGraph& g, const std::vector<char>& fixed_kept, int rounds,
                                   const Deadline& deadline) {
  const VertexId n = g.size();
  std::mt19937_64 rng(1);
  std::vector<VertexId> order(n);
  std::iota(order.begin(), order.end(), 0);
  auto live_degree = [&](const std::vector<char>& deleted, VertexId v) {
    int d = 0;
    for (VertexId u : g.neighbours(v)) d += !deleted[u];
    return d;
  };
  auto repair = [&](std::vector<char>& deleted) {
    std::array<VertexId, 4> path;
    std::shuffle(order.begin(), order.end(), rng);
    while (find_far_path(g, deleted, order, path)) {
      VertexId pick = n;
      for (VertexId v : path)
        if (!fixed_kept[v] && (pick == n || live_degree(deleted, v) > live_degree(deleted, pick))) pick = v;
      deleted[pick] = 1;
    }
  };
  auto minimize = [&](std::vector<char>& deleted) {
    std::shuffle(order.begin(), order.end(), rng);
    for (VertexId v : order) {
      if (!deleted[v]) continue;
      deleted[v] = 0;
      if (!leaves_two_clubs(g, deleted)) deleted[v] = 1;
    }
  };
  auto size = [](const std::vector<char>& deleted) { return std::count(deleted.begin(), deleted.end(), 1); };
  std::vector<char> current(n, 0);
  repair(current);
  minimize(current);
  std::vector<char> best = current;
  for (int round = 0; round < rounds && !deadline.passed(); ++round) {
    std::vector<char> next = current;
    std::vector<VertexId> in;
    for (VertexId v = 0; v < n; ++v)
      if (next[v]) in.push_back(v);
    if (in.empty()) break;
    std::shuffle(in.begin(), in.end(), rng);
    const std::size_t back = std::min<std::size_t>(in.size(), 1 + rng() % 3);
    for (std::size_t i = 0; i < back; ++i) next[in[i]] = 0;
    repair(next);
    minimize(next);
    if (size(next) <= size(current)) current = next;
    if (size(current) < size(best)) best = current;
  }
  return best;
}

int usage() {
  std::fprintf(stderr, "usage: twoclub_core_guided GRAPH [--time-limit SECONDS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point start = Clock::now();
  Deadline deadline;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--time-limit") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const double limit = std::strtod(argv[++i], &end);
      if (end == argv[i] || *end != '\0' || !(limit >= 0)) return usage();
      deadline.limited = true;
      deadline.at = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
    } else if (path.empty()) {
      path = argv[i];
    } else {
      return usage();
    }
  }
  if (path.empty()) return usage();

  GraphInput input;
  ReadFailure failure;
  if (!read_graph_file(path, GraphFormat::edges, input, failure)) {
    std::fprintf(stderr, "cannot read %s: line %llu: %s\n", path.c_str(),
                 static_cast<unsigned long long>(failure.line), failure.message.c_str());
    return 2;
  }
  const CompactGraph& g = input.graph;
  const int n = static_cast<int>(g.size());

  auto out_of_time = [&](int lower) {
    std::printf("lower %d\nseconds %.3f\n", lower, seconds_since(start));
    return 1;
  };

  CaDiCaL::Solver solver;
  solver.connect_terminator(&deadline);
  PathFacts facts;
  const std::int64_t clauses = add_path_clauses(g, solver, deadline, facts);
  if (clauses < 0) return out_of_time(0);
  const int tied = tie_twins(g, solver);

  int next_var = n + 1;
  Totalizers totalizers(solver, next_var);
  std::vector<Soft> softs;
  int fixed = 0;
  for (int v = 1; v <= n; ++v) {
    if (facts.on_path[v - 1]) {
      softs.push_back({-v, -1, 0});
    } else {
      solver.add(-v), solver.add(0);
      ++fixed;
    }
  }

  int lower = 0;
  std::vector<Soft> kept, core;
  // Relaxes a core that `softs` no longer holds.
  auto relax = [&] {
    ++lower;
    // Each totalizer soft of the core now allows one more true input.
    for (const Soft& s : core)
      if (s.tot >= 0 && s.k + 1 <= totalizers.size(s.tot))
        softs.push_back({-totalizers.output(s.tot, s.k + 1), s.tot, s.k + 1});
    // At most one of the core's softs may be violated beyond the one paid.
    if (core.size() >= 2) {
      std::vector<int> violated;
      for (const Soft& s : core) violated.push_back(-s.lit);
      const int tot = totalizers.make(violated, 2);
      softs.push_back({-totalizers.output(tot, 2), tot, 2});
    }
  };
  // The first cores: far paths no two of which share a vertex.
  std::vector<char> used(n, 0);
  int seeded = 0;
  for (const auto& path : facts.far) {
    if (std::any_of(path.begin(), path.end(), [&](VertexId v) { return used[v]; })) continue;
    core.clear();
    for (VertexId v : path) used[v] = 1, core.push_back({-static_cast<int>(v + 1), -1, 0});
    std::erase_if(softs, [&](const Soft& s) { return s.tot < 0 && used[-s.lit - 1]; });
    relax();
    ++seeded;
  }
  // The upper bound and its set, from the local search and then from the
  // linear search: models of "fewer than `upper` vertices deleted".
  std::vector<char> fixed_kept(n);
  for (int v = 0; v < n; ++v) fixed_kept[v] = !facts.on_path[v];
  std::vector<char> best = local_search_set(g, fixed_kept, LOCAL_SEARCH_ROUNDS, deadline);
  int upper = static_cast<int>(std::count(best.begin(), best.end(), 1));
  std::vector<int> vertex_lits;
  for (int v = 1; v <= n; ++v)
    if (facts.on_path[v - 1]) vertex_lits.push_back(v);
  int count_root = -1;  // totalizer over all vertex variables, made once needed
  int slice = FIRST_SLICE_CONFLICTS, linear_steps = 0;
  bool oll_turn = true;
  while (lower < upper) {
    solver.limit("conflicts", oll_turn ? slice : std::max(1, slice / LINEAR_SLICE_SHARE));
    if (oll_turn) {
      for (const Soft& s : softs) solver.assume(s.lit);
      const int result = solver.solve();
      if (result == 10) {
        // Every soft held: the model is optimal at the bound.
        std::vector<char> model(n, 0);
        for (int v = 1; v <= n; ++v) model[v - 1] = solver.val(v) > 0;
        best = model;
        upper = lower;
        break;
      }
      if (result == 20) {
        kept.clear();
        core.clear();
        for (const Soft& s : softs) (solver.failed(s.lit) ? core : kept).push_back(s);
        if (core.empty()) {
          std::fprintf(stderr, "the clauses alone are unsatisfiable\n");
          return 3;
        }
        softs.swap(kept);
        relax();
        continue;
      }
    } else {
      if (count_root < 0) count_root = totalizers.make(vertex_lits, upper);
      solver.assume(-totalizers.output(count_root, upper));
      const int result = solver.solve();
      ++linear_steps;
      if (result == 20) {
        lower = upper;
        break;
      }
      if (result == 10) {
        std::vector<char> model(n, 0);
        for (int v = 1; v <= n; ++v) model[v - 1] = solver.val(v) > 0;
        best = model;
        upper = static_cast<int>(std::count(best.begin(), best.end(), 1));
        continue;
      }
    }
    if (deadline.passed()) return out_of_time(lower);
    // The slice ran out: the other search takes the next one, a longer one.
    oll_turn = !oll_turn;
    if (oll_turn) slice = slice + slice / 2;
  }

  const std::vector<char>& deleted = best;
  const int size = static_cast<int>(std::count(deleted.begin(), deleted.end(), 1));
  if (size != lower || !leaves_two_clubs(g, deleted)) {
    std::fprintf(stderr, "the set deletes %d vertices against the bound %d%s\n", size, lower,
                 leaves_two_clubs(g, deleted) ? "" : " and leaves a component of diameter above 2");
    return 3;
  }
  std::fprintf(stderr, "vertices %d, edges %zu, path clauses %lld, twins tied %d, fixed kept %d, "
               "first cores %d, cores and linear steps to %d, linear steps %d\n", n, g.edge_count(),
               static_cast<long long>(clauses), tied, fixed, seeded, lower, linear_steps);
  std::printf("optimum %d\nseconds %.3f\n", lower, seconds_since(start));
  return 0;
}
