// The solve as Python calls it: the GIL released while the engines run,
// Ctrl-C polled from the waiting thread, progress handed to a callable,
// and the answer as plain Python values over node numbers.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <vector>

#include "python/src/graph_input.hpp"

namespace py = pybind11;

// Solves the graph; `costs` has one entry per vertex (>= 1), `kept` one
// byte per vertex, nonzero for kept. Returns a dict with status, lower,
// upper (None when no set that keeps the kept vertices is known),
// seconds, deleted (vertex numbers), clusters (lists of vertex numbers, largest first) and history
// ((seconds, lower, upper) each time the bounds moved).
//
// The first KeyboardInterrupt ends the run with the best set found
// (status "interrupted"); a second one, or an error raised by `progress`,
// is raised once the engines are stopped. The run's clock starts `spent`
// seconds before the call, when the caller began converting the graph.
py::dict solve_edges(const InputEdges& edges, const std::vector<std::int64_t>& costs, const py::bytes& kept,
                     const py::dict& keywords, const std::vector<std::string>& without, const py::object& progress,
                     double spent);

// (True, clusters) when the deletion set (one byte per vertex, nonzero
// for deleted) leaves only
// 2-clubs, else (False, [a, b, c, d]): a shortest path between two
// vertices at distance 3.
py::tuple check_deleted(const InputEdges& edges, const py::bytes& deleted_flags);

// The names, the edges (vertex pairs, u < v), the METIS vertex weights
// (None when the file has none) and the format read of a graph file in any
// format the command line reads, gzip-compressed or not; names are numbered
// in the order first met. Raises OSError when the file cannot be opened and
// ValueError, with the line, for a malformed one or an unknown format.
py::tuple read_graph_path(const std::string& path, const std::string& format);
