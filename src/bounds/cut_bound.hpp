// The cut bound (always 0 in this solver) and the size of a largest 2-club
// obtained from an external program through exchange files.
#pragma once

#include "graph/graph.hpp"

// A second lower bound for the search; 0.
long long cut_bound(Graph& G);

// Writes the live graph to "pipe.dimacs" (each vertex of weight w as w
// copies), runs "./2club_wrapper.sh" in the working directory and returns
// the number that follows "2-club:\t" on the first line of "pipe.solution".
// Not used by the solver.
long long maximum_2club(Graph& G);
