// twoclub_core_guided: a plain core-guided solver of 2-club cluster vertex
// deletion, the yardstick for twoclub-solve's lower side. It takes the
// graph whole as it is read: no twins merged, no split into components, no
// bound but the cores'. One variable per vertex (true: deleted); for every
// induced path a-b-c-d the clause "one of a, b, c, d is deleted or a
// common neighbour of a and d is kept", all of them up front; then
// unweighted OLL on one CaDiCaL: every vertex kept is a soft assumption, a
// core raises the bound by one and is relaxed into a totalizer whose "at
// most 1" output becomes a soft assumption, and the totalizer grows one
// output each time that soft is refuted. No stratification, no core
// minimization, no hardening.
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
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "read/read_graph.hpp"

namespace {

using Clock = std::chrono::steady_clock;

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

// Adds the clause of every induced path a-b-c-d (a < d, so each path once);
// returns how many, or -1 when the deadline passed first.
std::int64_t add_path_clauses(const CompactGraph& g, CaDiCaL::Solver& solver, const Deadline& deadline) {
  const VertexId n = g.size();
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
          solver.add(static_cast<int>(a) + 1);
          solver.add(static_cast<int>(b) + 1);
          solver.add(static_cast<int>(c) + 1);
          solver.add(static_cast<int>(d) + 1);
          auto na = g.neighbours(a), nd = g.neighbours(d);
          for (auto i = na.begin(), j = nd.begin(); i != na.end() && j != nd.end();) {
            if (*i < *j) {
              ++i;
            } else if (*j < *i) {
              ++j;
            } else {
              solver.add(-(static_cast<int>(*i) + 1));
              ++i;
              ++j;
            }
          }
          solver.add(0);
          ++clauses;
        }
      }
      // mark_c is stamped again for the next c: clear this c's marks.
      for (VertexId u : g.neighbours(c)) mark_c[u] = 0;
    }
  }
  return clauses;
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
  const std::int64_t clauses = add_path_clauses(g, solver, deadline);
  if (clauses < 0) return out_of_time(0);

  int next_var = n + 1;
  Totalizers totalizers(solver, next_var);
  std::vector<Soft> softs;
  for (int v = 1; v <= n; ++v) softs.push_back({-v, -1, 0});

  int lower = 0;
  std::vector<Soft> kept, core;
  for (;;) {
    for (const Soft& s : softs) solver.assume(s.lit);
    const int result = solver.solve();
    if (result == 0) return out_of_time(lower);
    if (result == 10) break;
    kept.clear();
    core.clear();
    for (const Soft& s : softs) (solver.failed(s.lit) ? core : kept).push_back(s);
    if (core.empty()) {
      std::fprintf(stderr, "the clauses alone are unsatisfiable\n");
      return 3;
    }
    ++lower;
    softs.swap(kept);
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
  }

  std::vector<char> deleted(n, 0);
  int size = 0;
  for (int v = 1; v <= n; ++v)
    if (solver.val(v) > 0) deleted[v - 1] = 1, ++size;
  if (size != lower || !leaves_two_clubs(g, deleted)) {
    std::fprintf(stderr, "the model deletes %d vertices against the bound %d%s\n", size, lower,
                 leaves_two_clubs(g, deleted) ? "" : " and leaves a component of diameter above 2");
    return 3;
  }
  std::fprintf(stderr, "vertices %d, edges %zu, path clauses %lld, cores %d\n", n, g.edge_count(),
               static_cast<long long>(clauses), lower);
  std::printf("optimum %d\nseconds %.3f\n", lower, seconds_since(start));
  return 0;
}
