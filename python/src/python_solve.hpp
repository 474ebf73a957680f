// The solve as Python calls it: the GIL released while the engines run,
// Ctrl-C polled from the waiting thread, progress handed to a callable,
// and the answer as plain Python values over node numbers.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graph_input.hpp"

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

// The names and the edges of an edge-list file, numbered in the order the
// names are first met; raises OSError when it cannot be read and
// ValueError, with the line, for a malformed one.
py::tuple read_edges_file(const std::string& path);
