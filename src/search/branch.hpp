// The exact search: branching on the four vertices of a distance-3 path,
// pruned by the lower bounds, reduced by the rule pipeline after every
// deletion, and split into independent components when the graph falls
// apart. Failed branches are undone by snapshot restore; a success leaves
// the solution in G.VDS.S and G.changes for the read-out.
#pragma once

#include "graph/graph.hpp"

struct Workspace;

// True when deleting vertices of total weight at most k makes every
// component a 2-club under G's permanence and constraints. On false, G is
// back as it was (list orders aside).
bool vds_branch(Graph& G, Workspace& ws, long long k);

// Solves the `count` labelled components of G one after another from the
// shared budget k, smallest first. On true G.V and G.E are empty.
bool vds_branch_split(Graph& G, Workspace& ws, unsigned long count, long long k);
