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
#include "read/read_watch.hpp"
#include "read/text_lines.hpp"

// Highest cost a vertex may be given (METIS weight or --costs): sums of
// costs over millions of vertices stay far inside 64 bits.
constexpr std::int64_t MOST_COST = 1'000'000'000'000;

struct GraphInput {
  CompactGraph graph;              // weights 1, or the METIS vertex weights
  std::vector<std::string> names;  // the name of each vertex; "1".."n" for the numbered formats
  GraphFormat format = GraphFormat::edges;  // the format read, never automatic
  bool weighted = false;           // graph.weight holds vertex weights of the file
  std::vector<std::string> notes;  // what the reader passed over and the user may want to know, one line each
};

// Why a reading failed.
struct ReadFailure {
  std::uint64_t line = 0;    // the line at fault, from 1, in the inflated text
  std::string message;       // what was expected and what was there; no file name
  bool parse_error = true;   // false: the input could not be read at all
  bool cannot_open = false;  // the file could not be opened (parse_error is false)
  ReadStop stopped = ReadStop::none;  // the watch ended the reading (parse_error is false)
};

// Reads a graph in `format` from `in`; `file_name` helps the automatic
// choice by its extension and may be empty. On failure the input is left
// part read and `failure` says why. Lines are at most MOST_LINE_BYTES long
// (text_lines.hpp), METIS vertex lines 32 bytes more per vertex; a longer
// one fails the reading as unreadable, naming its line. `watch`, when
// given, is looked at once per block of input and before every large
// allocation, and a header declaring more vertices than it lets the
// reader hold is refused.
bool read_graph(std::istream& in, GraphFormat format, std::string_view file_name, GraphInput& input,
                ReadFailure& failure, const ReadWatch& watch = {});

// The format read_graph reads a plain (not gzip) text in when asked for
// `format`: edges only for the solver's own format from the first line
// on, and when it would refuse the text.
GraphFormat format_to_read(std::string_view text, GraphFormat format, std::string_view file_name);

// read_graph on the file `path`, "-" being the standard input.
bool read_graph_file(const std::string& path, GraphFormat format, GraphInput& input, ReadFailure& failure,
                     const ReadWatch& watch = {});

// The failure of a reading cut short by a line past the limit, or by the
// watch at `line` (the line it was reading); shared by the graph reader
// and the vertex lists.
ReadFailure line_too_long(const LineTooLong& e);
ReadFailure stopped_at(ReadStop cause, std::uint64_t line);
