// The graph file formats that twoclub-solve and twoclub-check read, by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class GraphFormat {
  automatic, edges, snap, konect, mtx, metis, dimacs, pace, gml, graphml, pajek, csv,
  matrix, adjlist, multiline, lgl, sif, gexf, json, dot, vna
};

// Sets `format` from its command-line name ("auto", "edges", ...); false
// for an unknown name.
bool parse_graph_format(std::string_view text, GraphFormat& format);

// The command-line names of all formats, "auto" first: the one list that
// the command lines and the Python package offer.
std::vector<std::string> graph_format_names();

// The command-line name of `format`.
const char* graph_format_name(GraphFormat format);

// True for the formats whose vertices are the numbers 1..n.
bool is_numbered(GraphFormat format);
