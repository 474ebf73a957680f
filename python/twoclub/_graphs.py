"""Graphs of every accepted kind as numbered edges for the engine."""

from . import _engine


def _is_networkx(graph):
    return hasattr(graph, "adj") and hasattr(graph, "is_directed") and hasattr(graph, "nodes") \
        and hasattr(graph, "_adj")


def _is_igraph(graph):
    return type(graph).__module__.split(".")[0] == "igraph" and hasattr(graph, "get_edgelist")


def _is_sparse(graph):
    return type(graph).__module__.split(".")[0] == "scipy" and hasattr(graph, "tocoo")


class Numbered:
    """A graph's nodes in order, their numbers, and the numbered edges."""

    def __init__(self, nodes, index, edges, attributes=None):
        self.nodes = nodes            # node objects, nodes[i] numbered i
        self._index = index           # node -> number, or None until asked for
        self.edges = edges            # the engine's numbered edges
        self.attributes = attributes  # node -> attribute dict, for graphs that keep them

    @property
    def index(self):
        """node -> number, made when first needed (costs, keep, check)."""
        if self._index is None:
            self._index = dict(zip(self.nodes, range(len(self.nodes))))
        return self._index

    def numbers_of(self, nodes, argument):
        """The numbers of `nodes`; ValueError naming `argument` for one not in the graph."""
        numbers = []
        for node in nodes:
            try:
                numbers.append(self.index[node])
            except (KeyError, TypeError):
                raise ValueError(f"{argument}: {node!r} is not a node of the graph") from None
        return numbers


def _from_networkx(graph):
    if graph.is_directed():
        raise TypeError("graph: a directed graph has no 2-clubs to find; "
                        "pass graph.to_undirected() to solve its undirected form")
    nodes = list(graph)
    numbered = Numbered(nodes, None, None, graph.nodes)
    # Nodes 0..n-1 in order, as generators make them, are their own numbers.
    plain = all(type(node) is int for node in nodes) and nodes == list(range(len(nodes)))
    numbered.edges = _engine.edges_from_adjacency(graph._adj, None if plain else numbered.index, len(nodes))
    return numbered


def _from_igraph(graph):
    if graph.is_directed():
        raise TypeError("graph: a directed igraph Graph has no 2-clubs to find; "
                        "pass graph.as_undirected() to solve its undirected form")
    count = graph.vcount()
    names = graph.vs["name"] if "name" in graph.vs.attributes() else list(range(count))
    nodes = list(names)
    index = dict(zip(nodes, range(count)))
    if len(index) != count:
        raise ValueError("graph: the igraph Graph's vertex names are not distinct")
    numbers = list(range(count))
    edges = _engine.edges_from_pairs(graph.get_edgelist(), dict(zip(numbers, numbers)), numbers)
    return Numbered(nodes, index, edges)


def _from_sparse(matrix):
    rows, columns = matrix.shape
    if rows != columns:
        raise ValueError(f"graph: an adjacency matrix must be square, got shape {matrix.shape}")
    coo = matrix.tocoo()
    nodes = list(range(rows))
    index = dict(zip(nodes, nodes))
    pairs = zip(coo.row.tolist(), coo.col.tolist())
    edges = _engine.edges_from_pairs(pairs, dict(index), nodes[:])
    return Numbered(nodes, index, edges)


def _from_pairs(pairs):
    index = {}
    nodes = []
    edges = _engine.edges_from_pairs(pairs, index, nodes)
    return Numbered(nodes, index, edges)


def numbered(graph):
    """The graph as numbered edges: a networkx graph (not directed), an
    igraph Graph, a SciPy sparse adjacency matrix, or an iterable of node pairs."""
    if _is_networkx(graph):
        return _from_networkx(graph)
    if _is_igraph(graph):
        return _from_igraph(graph)
    if _is_sparse(graph):
        return _from_sparse(graph)
    if isinstance(graph, (str, bytes)) or not hasattr(graph, "__iter__"):
        raise TypeError("graph: expected a networkx graph, an igraph Graph, a SciPy sparse matrix "
                        f"or an iterable of node pairs, got {type(graph).__name__}")
    return _from_pairs(graph)
