#include "python/src/graph_input.hpp"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// The number of `node`: its value when `index` is None (the nodes are the
// ints 0..vertices-1, in order), else what `index` gives it.
VertexId number_of(PyObject* index, VertexId vertices, PyObject* node) {
  if (index == Py_None) {
    if (PyLong_CheckExact(node)) {
      // A negative or oversized int gives the largest unsigned long with an error set, so the
      // range test fails and that error is cleared to make way for the ValueError.
      const unsigned long value = PyLong_AsUnsignedLong(node);
      if (value < vertices) return static_cast<VertexId>(value);
      PyErr_Clear();
    }
    PyErr_Format(PyExc_ValueError, "graph: a neighbour %R is not a node", node);
    throw py::error_already_set();
  }
  PyObject* number = PyDict_GetItemWithError(index, node);
  if (!number) {
    // Null without an error means the key is absent; with one, the lookup itself failed (an
    // unhashable node, say) and that exception is passed on.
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
  // Stopping here keeps the node count itself, not just the last number, within VertexId.
  if (next >= std::numeric_limits<VertexId>::max()) throw py::value_error("graph: too many nodes");
  py::int_ fresh(next);
  // The number stored must be the position in nodes that the append below fills.
  if (PyDict_SetItem(index, node, fresh.ptr()) != 0) throw py::error_already_set();
  nodes.append(py::handle(node));
  return static_cast<VertexId>(next);
}

// What an item that is no pair is, in a few words: its repr when short,
// else its type, so that a long list in place of a pair prints one line.
std::string described(py::handle item) {
  const std::string text = py::repr(item).cast<std::string>();
  if (text.size() <= 60) return text;
  std::string kind = Py_TYPE(item.ptr())->tp_name;
  const Py_ssize_t size = PyObject_Length(item.ptr());
  if (size < 0) {
    PyErr_Clear();
    return "a " + kind;
  }
  return "a " + kind + " of " + std::to_string(size) + " items";
}

}  // namespace

InputEdges edges_from_adjacency(const py::dict& adjacency, const py::object& index, VertexId vertices) {
  InputEdges edges;
  edges.vertices = vertices;
  Py_ssize_t at = 0;
  PyObject* node = nullptr;
  PyObject* neighbours = nullptr;
  while (PyDict_Next(adjacency.ptr(), &at, &node, &neighbours)) {
    const VertexId u = number_of(index.ptr(), vertices, node);
    if (!PyDict_Check(neighbours)) throw py::type_error("graph: the adjacency of a node must be a dict");
    Py_ssize_t next = 0;
    PyObject* other = nullptr;
    PyObject* data = nullptr;
    while (PyDict_Next(neighbours, &next, &other, &data)) {
      const VertexId v = number_of(index.ptr(), vertices, other);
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
      throw py::type_error("graph: every edge must be a pair of nodes, got " + described(item));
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
