// The edge-list reader: one edge per line as two names separated by spaces,
// '#' comment lines and empty lines skipped (see graph/tokens.hpp).
//
// Policy for lines that would make the graph other than simple: a line whose
// two names are equal, and a line repeating an earlier pair in either order,
// are skipped silently. A skipped self-loop creates no vertex.
#pragma once

#include <deque>
#include <istream>

#include "graph/graph.hpp"

// Owns the reader's vertex and edge records at stable addresses.
struct GraphStore {
  std::deque<Vertex> vertices;  // in creation (id) order
  std::deque<Edge> edges;       // in creation (id) order
};

// Reads `in` into G, creating the records in `store`. Returns false at the
// first line that does not hold exactly two names (a parse error), true at
// the end of the input. A read error is not taken for the end: it throws
// std::ios_base::failure whose code() is the cause (an errno value for a
// failed read on a file descriptor), and running out of memory throws
// std::bad_alloc. Either way G holds only part of the input. The stream's
// exception mask must be empty (the default); it is empty again when the
// call returns or throws.
bool read_edge_list(std::istream& in, Graph& G, GraphStore& store);
