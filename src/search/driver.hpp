// The whole solver run: reduce the input graph, copy what is left into a
// compact working graph, deepen the budget from a lower bound until the
// search succeeds, and print the report with the deleted names.
#pragma once

#include "graph/graph.hpp"

// Solves G and writes the report to standard output.
void two_club_vertex_delete(Graph& G);
