// Files that say something about vertices by name: their costs ("name
// cost" lines) and the vertices to keep (one name a line). Fields are
// separated by spaces and tabs; '#' comment lines and blank lines are
// skipped. A name that is no vertex of the graph is passed over: it can be
// in no deletion set anyway. Lines are bounded as in the graph reader, and
// `watch`, when given, is looked at as there.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

#include "read/read_graph.hpp"

// Sets costs[v] for every vertex the file names (each at most once), to an
// integer from 1 to MOST_COST; the other entries are left as they are.
bool read_costs(std::istream& in, const GraphInput& input, std::vector<std::int64_t>& costs, ReadFailure& failure,
                const ReadWatch& watch = {});

// Sets kept[v] = 1 for every vertex the file names.
bool read_kept(std::istream& in, const GraphInput& input, std::vector<char>& kept, ReadFailure& failure,
               const ReadWatch& watch = {});

// The two readers on a file `path`; a file that cannot be opened fails
// with parse_error false.
bool read_costs_file(const std::string& path, const GraphInput& input, std::vector<std::int64_t>& costs,
                     ReadFailure& failure, const ReadWatch& watch = {});
bool read_kept_file(const std::string& path, const GraphInput& input, std::vector<char>& kept,
                    ReadFailure& failure, const ReadWatch& watch = {});
