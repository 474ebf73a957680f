// Microbenchmarks of the solver's hot operations.
//
// Rule passes change the graph, so each timed pass runs inside a snapshot
// that is restored with the timer paused; every iteration sees the same
// graph (its list orders aside).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "bounds/disjoint_bound.hpp"
#include "flow/flow.hpp"
#include "instances.hpp"
#include "rules/kplus_disjoint.hpp"
#include "rules/permanent_club.hpp"
#include "rules/purge.hpp"
#include "rules/simple.hpp"
#include "rules/twin.hpp"
#include "search/path_search.hpp"
#include "search/workspace.hpp"
#include "undo/constraints.hpp"
#include "undo/snapshot.hpp"

namespace {

// Graph families, chosen by the first benchmark argument.
enum Family : int { SPARSE = 0, CLUSTERS = 1, GRID = 2 };

const char* family_name(int family) {
  switch (family) {
    case SPARSE:
      return "sparse";
    case CLUSTERS:
      return "clusters";
    default:
      return "grid";
  }
}

// About n vertices of the family.
bench::EdgeList make_family(int family, std::uint64_t n) {
  switch (family) {
    case SPARSE:
      return bench::random_sparse(n, 4.0, 42 + n);
    case CLUSTERS:
      return bench::planted_clusters(n / 16, 16, 0.3, n / 8, 7 + n);
    default: {
      std::uint64_t side = 1;
      while (side * side < n) ++side;
      return bench::grid(side, side);
    }
  }
}

void label(benchmark::State& state, const Graph& G) {
  state.SetLabel(std::string(family_name(static_cast<int>(state.range(0)))) + " n=" +
                 std::to_string(G.V.size()) + " m=" + std::to_string(G.E.size()));
}

void BM_FindP4(benchmark::State& state) {
  auto inst = bench::load(make_family(static_cast<int>(state.range(0)), state.range(1)));
  Workspace ws;
  Vertex *a, *b, *c, *d;
  for (auto _ : state) {
    find_p4(inst->G, ws, a, b, c, d);
    benchmark::DoNotOptimize(a);
  }
  label(state, inst->G);
}

void BM_DisjointBound(benchmark::State& state) {
  auto inst = bench::load(make_family(static_cast<int>(state.range(0)), state.range(1)));
  Workspace ws;
  long long lb = 0;
  for (auto _ : state) {
    lb = disjoint_bound(inst->G, ws);
    benchmark::DoNotOptimize(lb);
  }
  state.counters["bound"] = static_cast<double>(lb);
  label(state, inst->G);
}

// One pass of a rule, `budget` being the k it gets on every pass. With
// `permanent_every` > 0, every such vertex is made permanent beforehand
// (outside the snapshot, so it stays).
template <typename Pass>
void run_rule_pass(benchmark::State& state, Pass pass, long long budget, int permanent_every = 0) {
  auto inst = bench::load(make_family(static_cast<int>(state.range(0)), state.range(1)));
  Graph& G = inst->G;
  if (permanent_every > 0)
    for (std::size_t i = 0; i < G.V.size(); i += static_cast<std::size_t>(permanent_every))
      mark_permanent(G, G.V[i]);
  const std::size_t live_edges = G.E.size();
  std::size_t edges_left = 0;
  Workspace ws;
  for (auto _ : state) {
    graph_snapshot s = create_snapshot(G);
    long long k = budget;
    benchmark::DoNotOptimize(pass(G, ws, k));
    state.PauseTiming();
    edges_left = G.E.size();
    restore_snapshot(G, s);
    state.ResumeTiming();
  }
  state.counters["edges_removed"] = static_cast<double>(live_edges - edges_left);
  label(state, G);
}

void BM_TwinPass(benchmark::State& state) {
  run_rule_pass(state, [](Graph& G, Workspace& ws, long long&) { return tc_twin(G, ws); }, 0);
}

void BM_KplusDisjointPass(benchmark::State& state) {
  // A budget near the typical degree: a larger one lets most vertices out
  // before any network is built (a layer lighter than k), a smaller one is
  // used up by the first deletions and ends the pass early.
  run_rule_pass(state, [](Graph& G, Workspace& ws, long long& k) { return tc_kplus_disjoint(G, ws, k); }, 4);
}

void BM_PermanentClubPass(benchmark::State& state) {
  run_rule_pass(state, [](Graph& G, Workspace& ws, long long& k) { return tc_permanent_club(G, ws, k); },
                static_cast<long long>(state.range(1)));
}

void BM_SimpleChoicePass(benchmark::State& state) {
  run_rule_pass(state, [](Graph& G, Workspace& ws, long long& k) { return tc_simple_choice(G, ws, k); },
                static_cast<long long>(state.range(1)), 3);
}

void BM_PurgePass(benchmark::State& state) {
  run_rule_pass(state, [](Graph& G, Workspace& ws, long long&) { return tc_2club_purge(G, ws); }, 0);
}

// A layered network: source, `layers` layers of `width` nodes, sink; every
// node has three random arcs into the next layer, capacities 1..10.
void build_layered(F_Graph& FG, F_Vertex*& s, F_Vertex*& t, int layers, int width, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> pick(0, width - 1);
  std::uniform_int_distribution<long> cap(1, 10);
  s = create_vertex(FG);
  std::vector<F_Vertex*> prev, cur;
  for (int l = 0; l < layers; ++l) {
    cur.clear();
    for (int i = 0; i < width; ++i) cur.push_back(create_vertex(FG));
    if (l == 0) {
      for (F_Vertex* v : cur) create_edge(FG, s, v, cap(rng), nullptr);
    } else {
      for (F_Vertex* u : prev)
        for (int j = 0; j < 3; ++j) create_edge(FG, u, cur[pick(rng)], cap(rng), nullptr);
    }
    prev.swap(cur);
  }
  t = create_vertex(FG);
  for (F_Vertex* v : prev) create_edge(FG, v, t, cap(rng), nullptr);
}

void BM_MaxFlow(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int layers = 8;
  FlowPools pools;
  F_Graph FG(pools);
  F_Vertex *s = nullptr, *t = nullptr;
  long flow = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FG.clear();
    build_layered(FG, s, t, layers, width, 99);
    state.ResumeTiming();
    flow = compute_max_flow(FG, s, t);
    benchmark::DoNotOptimize(flow);
  }
  state.counters["flow"] = static_cast<double>(flow);
  state.SetLabel("nodes=" + std::to_string(FG.V.size()) + " arcs=" + std::to_string(FG.E.size() / 2));
}

// A large generated edge-list file of n vertices and 3n edges, written once
// per size and removed at exit.
struct EdgeFile {
  explicit EdgeFile(std::uint64_t n) {
    path = (std::filesystem::temp_directory_path() /
            ("twoclub_bench_edges_" + std::to_string(::getpid()) + "_" + std::to_string(n) + ".txt"))
               .string();
    std::ofstream out(path, std::ios::binary);
    out << bench::to_text(bench::random_sparse(n, 6.0, 2024));
    bytes = static_cast<std::int64_t>(out.tellp());
  }
  ~EdgeFile() { std::remove(path.c_str()); }
  EdgeFile(const EdgeFile&) = delete;
  EdgeFile& operator=(const EdgeFile&) = delete;
  std::string path;
  std::int64_t bytes = 0;
};

const EdgeFile& edge_file(std::uint64_t n) {
  static std::map<std::uint64_t, std::unique_ptr<EdgeFile>> files;
  auto& file = files[n];
  if (!file) file = std::make_unique<EdgeFile>(n);
  return *file;
}

void BM_ReadEdgeList(benchmark::State& state) {
  const EdgeFile& file = edge_file(static_cast<std::uint64_t>(state.range(0)));
  std::uint64_t edges = 0;
  for (auto _ : state) {
    std::ifstream in(file.path, std::ios::binary);
    auto inst = std::make_unique<bench::Instance>();
    bool ok = read_edge_list(in, inst->G, inst->store);
    benchmark::DoNotOptimize(ok);
    edges = inst->G.m;
    state.PauseTiming();  // freeing the graph is not reading
    inst.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * file.bytes);
  state.counters["edges"] = static_cast<double>(edges);
}

// The floor for the reader: the same file through a bare getline loop.
void BM_GetlineLoop(benchmark::State& state) {
  const EdgeFile& file = edge_file(static_cast<std::uint64_t>(state.range(0)));
  std::uint64_t lines = 0;
  for (auto _ : state) {
    std::ifstream in(file.path, std::ios::binary);
    std::string line;
    lines = 0;
    while (std::getline(in, line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * file.bytes);
  state.counters["edges"] = static_cast<double>(lines);
}

void graph_args(benchmark::internal::Benchmark* b) {
  for (int family : {SPARSE, CLUSTERS, GRID})
    for (int n : {256, 2048}) b->Args({family, n});
}

}  // namespace

BENCHMARK(BM_FindP4)->Apply(graph_args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisjointBound)->Apply(graph_args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwinPass)->Apply(graph_args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KplusDisjointPass)->Apply(graph_args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PermanentClubPass)->Apply(graph_args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimpleChoicePass)->Apply(graph_args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PurgePass)->Apply(graph_args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaxFlow)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);
// 333334 vertices: the 1,000,000-edge edge list.
BENCHMARK(BM_ReadEdgeList)->Arg(20000)->Arg(50000)->Arg(100000)->Arg(200000)->Arg(333334)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetlineLoop)->Arg(20000)->Arg(200000)->Arg(333334)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
