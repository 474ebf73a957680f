// What the user said about vertices, read by the checker itself: costs
// ("name cost" lines, a positive integer) and vertices to keep (one name a
// line). Fields are separated by spaces and tabs; '#' comment lines and
// blank lines are skipped; names that are no vertex are passed over.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/check/edge_list.hpp"

// Sets costs[v] for each vertex named in `text`. Throws InputError
// "SOURCE:LINE: ..." on a bad line or a name given twice.
void read_vertex_costs(std::string_view text, const std::string& source, const EdgeGraph& g,
                       std::vector<std::int64_t>& costs);

// The vertices named in `text`, flagged by id. Throws InputError on a line
// that is not one name.
std::vector<bool> read_kept_vertices(std::string_view text, const std::string& source, const EdgeGraph& g);
