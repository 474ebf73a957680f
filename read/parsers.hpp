// The parser of each format, from the lines of the input to the graph and
// names of `input`. Each returns false at the first bad line, with
// `failure` saying where and what was expected there.
#pragma once

#include "read/read_graph.hpp"
#include "read/table_layout.hpp"
#include "read/text_lines.hpp"

// How the first line of an edge list is taken.
enum class FirstLine { guessed, header, edge };

// edges, snap and konect: names in order of first appearance; the first
// line a header when `first` says so, or when it looks like one.
bool parse_named(TextLines& lines, GraphFormat format, FirstLine first, GraphInput& input, ReadFailure& failure);

// mtx: Matrix Market coordinate matrices.
bool parse_mtx(TextLines& lines, GraphInput& input, ReadFailure& failure);

// metis: one line of neighbours per vertex, maybe with weights.
bool parse_metis(TextLines& lines, GraphInput& input, ReadFailure& failure);

// dimacs ("e u v" lines) and pace (bare "u v" lines) after a "p" line.
bool parse_dimacs(TextLines& lines, GraphFormat format, GraphInput& input, ReadFailure& failure);

// gml: "node [ id N label \"x\" ]" and "edge [ source A target B ]" lists
// inside "graph [ ... ]".
bool parse_gml(TextLines& lines, GraphInput& input, ReadFailure& failure);

// graphml and gexf: the <node id> and <edge source target> elements, read by expat.
bool parse_graphml(TextLines& lines, GraphFormat format, GraphInput& input, ReadFailure& failure);

// pajek: "*Vertices N", vertex lines with labels, "*Edges", "*Arcs" and
// their list forms.
bool parse_pajek(TextLines& lines, GraphInput& input, ReadFailure& failure);

// csv, matrix, adjlist and sif: delimited tables in the decided layout.
bool parse_table(TextLines& lines, const TableLayout& layout, GraphInput& input, ReadFailure& failure);

// json: node-link JSON.
bool parse_json(TextLines& lines, GraphInput& input, ReadFailure& failure);

// dot: Graphviz's DOT, through its cgraph library.
bool parse_dot(TextLines& lines, GraphInput& input, ReadFailure& failure);

// vna: NetDraw's "*node data" and "*tie data" sections.
bool parse_vna(TextLines& lines, GraphInput& input, ReadFailure& failure);

// lgl: igraph's "# NAME" over its neighbours.
bool parse_lgl(TextLines& lines, GraphInput& input, ReadFailure& failure);

// multiline-adjlist: networkx's "NAME COUNT" over COUNT neighbours.
bool parse_multiline(TextLines& lines, GraphInput& input, ReadFailure& failure);

// The names "1".."n" of the numbered formats; `watch` (may be null) is
// looked at as they are made.
std::vector<std::string> numbered_names(std::uint64_t n, const ReadWatch* watch = nullptr);
