// The whole solver run: reduce the input graph, copy what is left into a
// compact working graph, deepen the budget from a lower bound until the
// search succeeds, and print the report with the deleted names.
#pragma once

#include <ostream>

#include "graph/graph.hpp"

struct Workspace;

// Solves G with the settings and scratch of ws and writes the report to out.
void two_club_vertex_delete(Graph& G, Workspace& ws, std::ostream& out);
