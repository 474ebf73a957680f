// The reduction report printed after the initial reductions.
#pragma once

#include <ostream>

#include "graph/graph.hpp"

// Four lines: a heading, then vertices, edges and permanent vertices left,
// each with its percentage (0 where the denominator is 0).
void print_graph_optimization(Graph& G, std::ostream& out);
