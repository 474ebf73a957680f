// The parser of each format, from the lines of the input to the graph and
// names of `input`. Each returns false at the first bad line, with
// `failure` saying where and what was expected there.
#pragma once

#include "read/read_graph.hpp"
#include "read/text_lines.hpp"

// edges, snap and konect: names in order of first appearance.
bool parse_named(TextLines& lines, GraphFormat format, GraphInput& input, ReadFailure& failure);

// mtx: Matrix Market coordinate matrices.
bool parse_mtx(TextLines& lines, GraphInput& input, ReadFailure& failure);

// metis: one line of neighbours per vertex, maybe with weights.
bool parse_metis(TextLines& lines, GraphInput& input, ReadFailure& failure);

// dimacs ("e u v" lines) and pace (bare "u v" lines) after a "p" line.
bool parse_dimacs(TextLines& lines, GraphFormat format, GraphInput& input, ReadFailure& failure);

// gml: "node [ id N label \"x\" ]" and "edge [ source A target B ]" lists
// inside "graph [ ... ]".
bool parse_gml(TextLines& lines, GraphInput& input, ReadFailure& failure);

// graphml: the <node id> and <edge source target> elements, read by expat.
bool parse_graphml(TextLines& lines, GraphInput& input, ReadFailure& failure);

// pajek: "*Vertices N", vertex lines with labels, "*Edges", "*Arcs" and
// their list forms.
bool parse_pajek(TextLines& lines, GraphInput& input, ReadFailure& failure);

// csv: two columns separated by commas, semicolons or tabs, maybe under a header.
bool parse_csv(TextLines& lines, GraphInput& input, ReadFailure& failure);

// The names "1".."n" of the numbered formats; `watch` (may be null) is
// looked at as they are made.
std::vector<std::string> numbered_names(std::uint64_t n, const ReadWatch* watch = nullptr);
