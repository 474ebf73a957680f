#include "graph_input.hpp"

#include <algorithm>
#include <limits>

namespace {

// The number `index` gives `node`; the caller made sure every node has one.
VertexId number_of(PyObject* index, PyObject* node) {
  PyObject* number = PyDict_GetItemWithError(index, node);
  if (!number) {
    if (!PyErr_Occurred()) PyErr_Format(PyExc_ValueError, "graph: a neighbour %R is not a node", node);
    throw py::error_already_set();
  }
  return static_cast<VertexId>(PyLong_AsUnsignedLong(number));
}

// The number of `node`, a new one when it has none yet.
VertexId number_or_new(PyObject* index, py::list& nodes, PyObject* node) {
  PyObject* number = PyDict_GetItemWithError(index, node);
  if (number) return static_cast<VertexId>(PyLong_AsUnsignedLong(number));
  if (PyErr_Occurred()) throw py::error_already_set();
  const std::size_t next = py::len(nodes);
  if (next >= std::numeric_limits<VertexId>::max()) throw py::value_error("graph: too many nodes");
  py::int_ fresh(next);
  if (PyDict_SetItem(index, node, fresh.ptr()) != 0) throw py::error_already_set();
  nodes.append(py::handle(node));
  return static_cast<VertexId>(next);
}

}  // namespace

InputEdges edges_from_adjacency(const py::dict& adjacency, const py::dict& index) {
  InputEdges edges;
  edges.vertices = static_cast<VertexId>(py::len(index));
  for (auto [node, neighbours] : adjacency) {
    const VertexId u = number_of(index.ptr(), node.ptr());
    for (py::handle other : neighbours) {
      const VertexId v = number_of(index.ptr(), other.ptr());
      // Both directions are listed: the pair is taken from its smaller end.
      if (u < v) edges.pairs.emplace_back(u, v);
    }
  }
  return edges;
}

InputEdges edges_from_pairs(const py::iterable& pairs, py::dict& index, py::list& nodes) {
  InputEdges edges;
  for (py::handle item : pairs) {
    if (!PySequence_Check(item.ptr()) || PySequence_Size(item.ptr()) != 2)
      throw py::type_error("graph: every edge must be a pair of nodes, got " + py::repr(item).cast<std::string>());
    py::object a = py::reinterpret_steal<py::object>(PySequence_GetItem(item.ptr(), 0));
    py::object b = py::reinterpret_steal<py::object>(PySequence_GetItem(item.ptr(), 1));
    if (!a || !b) throw py::error_already_set();
    VertexId u = number_or_new(index.ptr(), nodes, a.ptr());
    VertexId v = number_or_new(index.ptr(), nodes, b.ptr());
    if (u == v) continue;
    edges.pairs.emplace_back(std::min(u, v), std::max(u, v));
  }
  std::sort(edges.pairs.begin(), edges.pairs.end());
  edges.pairs.erase(std::unique(edges.pairs.begin(), edges.pairs.end()), edges.pairs.end());
  edges.vertices = static_cast<VertexId>(py::len(nodes));
  return edges;
}

CompactGraph compact_graph_of(const InputEdges& edges, std::vector<std::int64_t> weights) {
  return make_compact_graph(edges.vertices, edges.pairs, std::move(weights));
}
