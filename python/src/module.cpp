// twoclub._engine: the engine of twoclub-solve for the Python package,
// which turns graphs into numbered edges and the answers back into nodes.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "python/src/graph_input.hpp"
#include "python/src/python_solve.hpp"
#include "python/src/settings_keywords.hpp"
#include "read/graph_format.hpp"
#include "solve/settings/options.hpp"

// Each function here must be passed all its arguments, since no py::arg has a default.
PYBIND11_MODULE(_engine, m) {
  m.doc() = "The engine of twoclub-solve; use the functions of the twoclub package.";
  // No constructor is bound, so Python gets an Edges only from the two edges_from functions and
  // hands it back to solve or check. pairs builds a new list on each call.
  py::class_<InputEdges>(m, "Edges")
      .def_readonly("vertices", &InputEdges::vertices)
      .def("__len__", [](const InputEdges& e) { return e.pairs.size(); })
      .def("pairs", [](const InputEdges& e) { return e.pairs; });
  m.def("edges_from_adjacency", &edges_from_adjacency, py::arg("adjacency"), py::arg("index"),
        py::arg("vertices"));
  // index and nodes are filled in place: the caller passes its own dict and list and finds the new
  // numbering in them afterwards.
  m.def("edges_from_pairs", &edges_from_pairs, py::arg("pairs"), py::arg("index"), py::arg("nodes"));
  m.def("solve", &solve_edges, py::arg("edges"), py::arg("costs"), py::arg("kept"), py::arg("keywords"),
        py::arg("without"), py::arg("progress"), py::arg("spent"));
  m.def("check", &check_deleted, py::arg("edges"), py::arg("deleted"));
  m.def("read_graph", &read_graph_path, py::arg("path"), py::arg("format"));
  m.def("format_names", &graph_format_names);
  m.def("option_table", &option_table);
  m.def("part_table", &part_table);
  m.def("options_markdown", &options_markdown);
}
