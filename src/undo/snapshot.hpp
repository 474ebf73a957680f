// Snapshots: five list sizes taken before a branch. Restoring one undoes the
// modification stack newest first down to the recorded size and cuts every
// other list back, so the graph is as it was (list orders aside). The budget
// is the caller's to restore.
#pragma once

#include <cstdint>

#include "graph/graph.hpp"

struct graph_snapshot {
  std::uint64_t vds_s_size;        // size of G.VDS.S
  std::uint64_t vds_e_size;        // size of G.VDS.E
  std::uint64_t changes_size;      // size of G.changes before the snapshot's own group
  std::uint64_t constraints_size;  // size of G.constraints
  std::uint64_t permanent_size;    // size of G.permanent_vertices
};

// Records the sizes and pushes a fresh, empty edge-deletion group.
graph_snapshot create_snapshot(Graph& G);

// Brings G back to the state it had when s was taken.
void restore_snapshot(Graph& G, graph_snapshot& s);
