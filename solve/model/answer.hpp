// The answer of a run: the deletion set over the input graph with its
// bounds and the line of each component, its check, and the clusters it
// leaves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/compact_graph.hpp"
#include "solve/model/compact_model.hpp"

// Which engine settled a component.
enum class ClosedBy { open, lower_side, upper_side, cubes };

// How the run ended.
enum class RunStatus { optimal, time_limit, interrupted, memory_limit, infeasible };

// One component's line of the answer.
struct ComponentAnswer {
  std::size_t vertices = 0;  // input vertices of the component
  std::size_t edges = 0;     // input edges of the component
  std::size_t kernel_vertices = 0;  // vertices the engines saw, twins merged
  std::size_t kernel_edges = 0;     // their edges
  std::size_t fixed_kept = 0;       // of them fixed kept before any clause was made
  std::int64_t lower = 0;    // proven lower bound
  std::int64_t upper = 0;    // size of the deletion set found
  ClosedBy closed_by = ClosedBy::open;  // the engine that proved it, open when unproven
  bool cube_phase = false;   // its cube phase began: the cube figures below mean something
  std::size_t cubes_open = 0;      // cubes not refuted when the run ended
  std::size_t cubes_refuted = 0;   // cubes refuted
  double cubes_refuted_share = 0;  // part of the space they cover, in [0, 1]
  ModelChoice model;               // the form of its clauses and the counts it was chosen by
};

struct Answer {
  RunStatus status = RunStatus::optimal;
  std::int64_t lower = 0;                  // proven lower bound on the optimum
  std::int64_t upper = 0;                  // size of the deletion set
  double seconds = 0;                      // wall time of the run
  std::vector<char> deleted;               // one flag per input vertex
  std::vector<ComponentAnswer> components; // the components that needed deletions
  bool found = true;                       // false: no set keeping the kept vertices, deleted all 0
};

// True when the answer's deletion set leaves only 2-clubs in the input graph.
bool answer_is_valid(const CompactGraph& input, const Answer& answer);

// The components left by the deletion set: largest first, equal sizes in
// order of their first vertex, members in input order.
std::vector<std::vector<VertexId>> ordered_clusters(const CompactGraph& input, const std::vector<char>& deleted);

// The status as the report and JSON spell it.
const char* status_text(RunStatus status);
