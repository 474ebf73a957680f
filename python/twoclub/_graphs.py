"""Graphs of every accepted kind as numbered edges for the engine.

Every graph reaches the extension module as plain Python values made
here (dicts, lists, ints), so a graph of the wrong kind is refused with a
line that names its type, never with the binding's dump of the arguments.
"""

from collections.abc import Mapping

from . import _engine

ACCEPTED = ("a networkx graph, an igraph Graph, a SciPy sparse matrix, a square numpy array, "
            "a pandas DataFrame of edges or an iterable of node pairs")


def _top_module(value):
    return type(value).__module__.split(".")[0]


def _is_networkx(graph):
    # Every networkx graph class and view has these, whatever its exact type.
    return hasattr(graph, "adj") and hasattr(graph, "is_directed") and hasattr(graph, "nodes") \
        and hasattr(graph, "is_multigraph")


def _is_igraph(graph):
    return _top_module(graph) == "igraph" and hasattr(graph, "get_edgelist")


def _is_sparse(graph):
    return _top_module(graph) == "scipy" and hasattr(graph, "tocoo")


def _is_array(graph):
    return _top_module(graph) == "numpy" and hasattr(graph, "shape") and hasattr(graph, "__array__")


def _is_data_frame(graph):
    return _top_module(graph) == "pandas" and hasattr(graph, "columns") and hasattr(graph, "iloc")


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
    index = None if plain else numbered.index
    adjacency = getattr(graph, "_adj", None)
    if type(adjacency) is dict:
        try:
            numbered.edges = _engine.edges_from_adjacency(adjacency, index, len(nodes))
            return numbered
        except TypeError:
            pass  # inner mappings that are not dicts: taken as a view's below
    # A view (subgraph, edge_subgraph, restricted_view, an undirected view
    # of a directed graph) filters or joins its graph's dicts as it is read.
    adjacency = {node: dict.fromkeys(neighbours) for node, neighbours in graph.adj.items()}
    numbered.edges = _engine.edges_from_adjacency(adjacency, index, len(nodes))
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
    edges = _engine.edges_from_pairs(list(graph.get_edgelist()), dict(zip(numbers, numbers)), numbers)
    return Numbered(nodes, index, edges)


def _square(shape, kind):
    if len(shape) != 2 or shape[0] != shape[1]:
        raise ValueError(f"graph: {kind} is read as an adjacency matrix and must be square, got shape "
                         f"{tuple(shape)}; pass an edge list as a list of pairs (array.tolist())")
    return shape[0]


def _from_matrix(size, rows, columns):
    """Nodes 0..size-1 and an edge for each entry (the diagonal dropped)."""
    import numpy
    # Each pair once, smaller end first, before the pairs become Python ints.
    low = numpy.minimum(rows, columns).astype(numpy.int64)
    high = numpy.maximum(rows, columns).astype(numpy.int64)
    off_diagonal = low != high
    low, high = numpy.divmod(numpy.unique(low[off_diagonal] * size + high[off_diagonal]), max(size, 1))
    nodes = list(range(size))
    edges = _engine.edges_from_pairs(list(zip(low.tolist(), high.tolist())), dict(zip(nodes, nodes)), nodes[:])
    return Numbered(nodes, None, edges)


def _refuse_nan(values, kind, rows=None, columns=None):
    """NaN is no 0: a matrix holding one says nothing sure about that pair.
    `rows` and `columns` place the values of a sparse matrix."""
    import numpy
    values = numpy.asarray(values)
    if values.dtype.kind not in "fc" or not numpy.isnan(values).any():
        return
    first = numpy.argwhere(numpy.isnan(values))[0]
    at = (int(rows[first[0]]), int(columns[first[0]])) if rows is not None else tuple(int(i) for i in first)
    raise ValueError(f"graph: {kind} holds NaN (first at {at}); an adjacency matrix needs 0 for no edge "
                     "(numpy.nan_to_num(matrix) makes NaN 0)")


def _from_sparse(matrix):
    size = _square(matrix.shape, "a sparse matrix")
    coo = matrix.tocoo(copy=True)
    _refuse_nan(coo.data, "the sparse matrix", coo.row, coo.col)
    # Entries given twice add up; stored zeros are no edges.
    coo.sum_duplicates()
    coo.eliminate_zeros()
    return _from_matrix(size, coo.row, coo.col)


def _from_array(array):
    import numpy
    array = numpy.asarray(array)
    size = _square(array.shape, "a numpy array")
    _refuse_nan(array, "the numpy array")
    rows, columns = numpy.nonzero(array)
    return _from_matrix(size, rows, columns)


def _column(frame, name, argument):
    if name not in frame.columns:
        known = ", ".join(repr(column) for column in frame.columns)
        raise ValueError(f"{argument}: the DataFrame has no column {name!r}; its columns are {known}")
    column = frame[name]
    if column.ndim != 1:
        raise ValueError(f"{argument}: the DataFrame has more than one column {name!r}")
    return column


def _from_data_frame(frame, source, target):
    if source is None and target is None and {"source", "target"} <= set(frame.columns):
        source, target = "source", "target"
    if source is None and target is None:
        if frame.shape[1] < 2:
            raise ValueError(f"graph: a DataFrame of edges needs two columns, got {frame.shape[1]}")
        ends = frame.iloc[:, 0], frame.iloc[:, 1]
    elif source is None or target is None:
        raise TypeError("source, target: name both columns of the DataFrame, or neither")
    else:
        ends = _column(frame, source, "source"), _column(frame, target, "target")
    missing = ends[0].isna() | ends[1].isna()
    if missing.any():
        raise ValueError(f"graph: row {missing.idxmax()!r} of the DataFrame has no source or no target")
    return _from_pairs(zip(ends[0].tolist(), ends[1].tolist()))


def _from_pairs(pairs):
    index = {}
    nodes = []
    edges = _engine.edges_from_pairs(pairs, index, nodes)
    return Numbered(nodes, index, edges)


def numbered(graph, source=None, target=None):
    """The graph as numbered edges: a networkx graph (not directed) or view,
    an igraph Graph, a SciPy sparse or numpy adjacency matrix (nonzero
    entries are edges), a pandas DataFrame of edges (the columns `source`
    and `target`, else its first two), or an iterable of node pairs."""
    if _is_data_frame(graph):
        return _from_data_frame(graph, source, target)
    if source is not None or target is not None:
        raise TypeError(f"source, target: only for a pandas DataFrame, got {type(graph).__name__}")
    if _is_igraph(graph):
        return _from_igraph(graph)
    if _is_networkx(graph):
        return _from_networkx(graph)
    if _is_sparse(graph):
        return _from_sparse(graph)
    if _is_array(graph):
        return _from_array(graph)
    if isinstance(graph, Mapping):
        raise TypeError(f"graph: expected {ACCEPTED}, got {type(graph).__name__}; for an adjacency "
                        "mapping pass networkx.Graph(mapping)")
    if isinstance(graph, (str, bytes, bytearray)) or not hasattr(graph, "__iter__"):
        raise TypeError(f"graph: expected {ACCEPTED}, got {type(graph).__name__}")
    try:
        pairs = iter(graph)
    except TypeError:
        raise TypeError(f"graph: expected {ACCEPTED}, got {type(graph).__name__}") from None
    return _from_pairs(pairs)


def networkx_graph(graph, source=None, target=None):
    """The simple networkx graph of any accepted graph, nodes in its order."""
    import networkx
    numbers = numbered(graph, source, target)
    simple = networkx.Graph()
    simple.add_nodes_from(numbers.nodes)
    nodes = numbers.nodes
    simple.add_edges_from((nodes[u], nodes[v]) for u, v in numbers.edges.pairs())
    return simple
