// The engine's settings, as the scheduler and every engine read them: the
// parts turned on and the limits and seeds of one solve. The settings
// table (options.hpp) fills them from the user's options; they stand
// below everything else in the engine.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "graph/compact_graph.hpp"

// The parts of the engine that may be turned off, to measure what each
// one contributes. Every part is on by default; none is needed for a
// correct answer, only for a fast one.
struct EngineParts {
  bool twins = true;           // merge twins into weighted vertices
  bool fixed = true;           // fix kept the vertices that some smallest set leaves alone
  bool seed = true;            // seed the lower side with disjoint far paths
  bool disjoint_cores = true;  // keep the literals of a core out until the next model
  bool trim = true;            // shrink each core by solving again under it
  bool minimize = true;        // drop core literals one by one
  bool harden = true;          // fix soft literals that only a heavier set could falsify
  bool last_two = true;        // ask the last two levels of the bound in one call
  bool phases = true;          // start the lower side's solver from the best set
  bool local_search = true;    // walk from the best set on the upper side
  bool linear_search = true;   // "at most best - 1" on the upper side's own solver
  bool lower_side = true;      // run the core-guided lower side at all
  bool cubes = true;           // split a component whose lower side stalls into cubes
  bool cube_cores = true;      // refute a cube by core-guided search under its literals
};

// The worker threads a run gets when none are asked for: the CPUs this
// process may use (the machine's cores, within its affinity mask and its
// cgroup's CPU quota) and its address-space limit leaves room for, at
// least one.
unsigned default_threads();

// The defaults of the settings that the options table offers too.
constexpr std::size_t DEFAULT_CLAUSE_LIMIT = 4'000'000;
constexpr std::size_t DEFAULT_TOTALIZER_LIMIT = 3'000'000;
constexpr std::size_t DEFAULT_SOLVER_MEMORY = 512ull << 20;
constexpr double DEFAULT_CUBE_AFTER = 10;
constexpr double DEFAULT_CUBE_BUDGET = 15;
// Units, binaries and clauses of a few literals are what sharing pays for
// (the solver's learner hook sees sizes, not glue).
constexpr std::size_t DEFAULT_SHARE_LONGEST = 4;

struct EngineSettings {
  unsigned threads = default_threads();    // worker threads, >= 1
  std::size_t clause_limit = DEFAULT_CLAUSE_LIMIT;        // most induced-path clauses added up front
  std::size_t totalizer_limit = DEFAULT_TOTALIZER_LIMIT;  // most clauses of the upper side's totalizer
  EngineParts parts;                       // the parts of the engine turned on
  std::uint64_t seed = 0;                  // where every random choice of the engines starts
  VertexId extra_sides_smallest = 64;      // smaller components get no further sides: they close at once
  std::size_t memory_limit = 0;            // resident bytes the run keeps under (memory.hpp), 0 for none
  std::size_t solver_memory = DEFAULT_SOLVER_MEMORY;  // bytes the lower sides' solvers of one component may take, 0 for any
  double cube_after = DEFAULT_CUBE_AFTER;    // seconds without a rise of a component's lower bound before its cubes
  double cube_budget = DEFAULT_CUBE_BUDGET;  // solver seconds a cube gets before it is split in two
  std::size_t share_longest = DEFAULT_SHARE_LONGEST;  // longest learnt clause the cube workers share, 0 for none
  bool early_cubes = true;    // begin the cube phase at once where a component has threads to spare
  bool core_split = true;     // split a cube on the vertex its cores named most, not the next of one order
  std::chrono::steady_clock::duration first_slice = std::chrono::milliseconds(2);    // length of a task's first step
  std::chrono::steady_clock::duration longest_slice = std::chrono::milliseconds(200); // longest step on a shared thread
  std::chrono::steady_clock::duration unshared_slice = std::chrono::seconds(5);       // longest step on a thread of its own
};
