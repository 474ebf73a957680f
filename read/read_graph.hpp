// Reading a graph file of any known format straight into the compact graph
// of twoclub-solve, with the vertices' names. Gzip input is recognised by
// its magic bytes and inflated on the way.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "graph/compact_graph.hpp"
#include "read/graph_format.hpp"

// Highest cost a vertex may be given (METIS weight or --costs): sums of
// costs over millions of vertices stay far inside 64 bits.
constexpr std::int64_t MOST_COST = 1'000'000'000'000;

struct GraphInput {
  CompactGraph graph;              // weights 1, or the METIS vertex weights
  std::vector<std::string> names;  // the name of each vertex; "1".."n" for the numbered formats
  GraphFormat format = GraphFormat::edges;  // the format read, never automatic
  bool weighted = false;           // graph.weight holds vertex weights of the file
};

// Why a reading failed.
struct ReadFailure {
  std::uint64_t line = 0;    // the line at fault, from 1, in the inflated text
  std::string message;       // what was expected and what was there; no file name
  bool parse_error = true;   // false: the input could not be read at all
  bool cannot_open = false;  // the file could not be opened (parse_error is false)
};

// Reads a graph in `format` from `in`; `file_name` helps the automatic
// choice by its extension and may be empty. On failure the input is left
// part read and `failure` says why.
bool read_graph(std::istream& in, GraphFormat format, std::string_view file_name, GraphInput& input,
                ReadFailure& failure);

// read_graph on the file `path`, "-" being the standard input.
bool read_graph_file(const std::string& path, GraphFormat format, GraphInput& input, ReadFailure& failure);
