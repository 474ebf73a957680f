// The edge-list reader: one edge per line as two names separated by spaces,
// '#' comment lines and empty lines skipped (see graph/tokens.hpp).
//
// Policy for lines that would make the graph other than simple: a line whose
// two names are equal, and a line repeating an earlier pair in either order,
// are skipped silently. A skipped self-loop creates no vertex.
#pragma once

#include <cstdint>
#include <deque>
#include <istream>
#include <string>

#include "graph/graph.hpp"

// Owns the reader's vertex and edge records at stable addresses.
struct GraphStore {
  std::deque<Vertex> vertices;  // in creation (id) order
  std::deque<Edge> edges;       // in creation (id) order
};

// Where the first malformed line is, for a message that says so.
struct ParseFailure {
  std::uint64_t line = 0;  // its number, counting from 1
  std::string text;        // the line without its newline, at most PARSE_FAILURE_TEXT bytes of it
};

// Longest part of a malformed line kept in a ParseFailure.
constexpr std::size_t PARSE_FAILURE_TEXT = 200;

// Reads `in` into G, creating the records in `store`. Returns false at the
// first line that does not hold exactly two names (a parse error), true at
// the end of the input. A read error is not taken for the end: it throws
// std::ios_base::failure whose code() is the cause (an errno value for a
// failed read on a file descriptor), and running out of memory throws
// std::bad_alloc. Either way G holds only part of the input. The stream's
// exception mask must be empty (the default); it is empty again when the
// call returns or throws. On a parse error `failure`, when given, says where.
bool read_edge_list(std::istream& in, Graph& G, GraphStore& store, ParseFailure* failure = nullptr);
