"""2-club cluster vertex deletion for Python graphs.

``solve(G)`` finds a smallest (or, with costs, a cheapest) set of nodes
whose deletion leaves every connected component with diameter at most 2,
with twoclub-solve's engine: with a time limit or Ctrl-C it returns the
best set found and a proven lower bound. ``check`` verifies a set,
``read`` reads a graph file in any format twoclub-solve reads, ``draw``
and ``plot_history`` picture an answer.

Graphs are networkx graphs and views, igraph Graphs, SciPy sparse and
numpy adjacency matrices, pandas DataFrames of edges or iterables of node
pairs.
"""

import gc
import io
import numbers
import os
import tempfile
import time
from dataclasses import dataclass, field

from . import _engine
from ._graphs import numbered
from ._progress import ProgressLine

__version__ = "0.1.0"

__all__ = ["Result", "solve", "check", "read", "draw", "plot_history", "options", "parts", "formats",
           "__version__"]

# The formats whose vertices are numbers: read() names their nodes by ints.
NUMBERED_FORMATS = frozenset({"snap", "konect", "mtx", "metis", "dimacs", "pace"})

# The most a single cost may be: the engine adds costs up in 64 bits.
MOST_COST = 2**63 - 1


def _sorted_nodes(nodes):
    """Nodes in order, or in the order of their text when they cannot be compared."""
    nodes = list(nodes)
    try:
        return sorted(nodes)
    except TypeError:
        return sorted(nodes, key=lambda node: (str(node), type(node).__name__))


def _node_of(value):
    # JSON gives tuples back as lists, which cannot be nodes.
    return tuple(_node_of(item) for item in value) if isinstance(value, list) else value


@dataclass
class Result:
    """The answer of a solve. ``status`` is "optimal", "time limit",
    "interrupted", "memory limit" or "infeasible" (no valid set keeps every
    node of ``keep``). ``lower`` is a proven lower bound on the cost of the
    best set, ``upper`` the cost of ``deleted``; both None when infeasible,
    and ``upper``, ``deleted`` and ``clusters`` None when the run stopped
    before it found a set that keeps every node of ``keep``."""
    status: str
    lower: object
    upper: object
    seconds: float
    deleted: object
    clusters: object
    history: list = field(default_factory=list)  # (seconds, lower, upper) each time a bound moved

    @property
    def optimal(self):
        """True when ``deleted`` is proven best: the bounds met."""
        return self.status == "optimal"

    @property
    def gap(self):
        """upper - lower: how much cheaper than ``deleted`` the best set may
        still be (0 when optimal), or None when a bound is missing."""
        if self.lower is None or self.upper is None:
            return None
        return self.upper - self.lower

    def to_dict(self):
        """The result as plain values under the keys of twoclub-solve's JSON
        (status, lower, upper, seconds, deleted, clusters, history): sets
        as sorted lists (by text when the nodes cannot be compared), the
        clusters largest first, the history as [seconds, lower, upper]
        lists. ``json.dumps`` takes it when the nodes are strings, numbers
        or tuples of them."""
        return {
            "status": self.status,
            "lower": self.lower,
            "upper": self.upper,
            "seconds": self.seconds,
            "deleted": None if self.deleted is None else _sorted_nodes(self.deleted),
            "clusters": None if self.clusters is None else [_sorted_nodes(c) for c in self.clusters],
            "history": [list(moment) for moment in self.history],
        }

    @classmethod
    def from_dict(cls, data):
        """The Result of a ``to_dict()``, as read back by ``json.load``
        (lists that were tuple nodes become tuples again)."""
        deleted = data.get("deleted")
        clusters = data.get("clusters")
        return cls(
            status=data["status"], lower=data.get("lower"), upper=data.get("upper"),
            seconds=data.get("seconds", 0.0),
            deleted=None if deleted is None else {_node_of(node) for node in deleted},
            clusters=None if clusters is None else [{_node_of(node) for node in c} for c in clusters],
            history=[tuple(moment) for moment in data.get("history", [])])


def options():
    """The engine's settings as ``solve`` keywords: a list of dicts with
    name (the command line's), keyword, kind, default, least, most, help."""
    return _engine.option_table()


def parts():
    """The engine parts that ``without`` may turn off, as (name, help) pairs."""
    return _engine.part_table()


def formats():
    """The names of the graph file formats ``read`` takes, "auto" first."""
    return _engine.format_names()


def _whole(node, cost):
    """`cost` as an int: ints of any kind, and floats that are whole numbers."""
    if isinstance(cost, numbers.Integral) and not isinstance(cost, bool):
        return int(cost)
    if isinstance(cost, numbers.Real) and not isinstance(cost, bool):
        if float(cost).is_integer():
            return int(cost)
        raise TypeError(f"costs: the cost of {node!r} must be a whole number, got {float(cost)!r}")
    raise TypeError(f"costs: the cost of {node!r} must be an int, got {type(cost).__name__}")


def _costs(costs, numbers_of_graph, graph):
    if costs is None:
        return [1] * len(numbers_of_graph.nodes)
    if isinstance(costs, str):
        values = _attribute_costs(graph, numbers_of_graph, costs)
    elif hasattr(costs, "items"):
        values = [1] * len(numbers_of_graph.nodes)
        for node, cost in costs.items():
            values[numbers_of_graph.numbers_of([node], "costs")[0]] = cost
    else:
        raise TypeError(f"costs: expected a node attribute name or a mapping node -> cost, "
                        f"got {type(costs).__name__}")
    nodes = numbers_of_graph.nodes
    whole = []
    for number, cost in enumerate(values):
        cost = _whole(nodes[number], cost)
        if not 1 <= cost <= MOST_COST:
            raise ValueError(f"costs: the cost of {nodes[number]!r} must lie in 1..{MOST_COST}, got {cost}")
        whole.append(cost)
    return whole


def _attribute_costs(graph, numbers_of_graph, name):
    if numbers_of_graph.attributes is not None:
        found = [numbers_of_graph.attributes[node].get(name) for node in numbers_of_graph.nodes]
    elif hasattr(graph, "vs") and name in graph.vs.attributes():
        found = list(graph.vs[name])
    else:
        raise TypeError("costs: a node attribute name needs a networkx graph or an igraph Graph; "
                        "pass a mapping node -> cost instead")
    if numbers_of_graph.nodes and all(cost is None for cost in found):
        raise ValueError(f"costs: no node has the attribute {name!r}")
    return [1 if cost is None else cost for cost in found]


def _flags(nodes, numbers_of_graph, argument):
    """One byte per node, 1 for those of `nodes`."""
    if isinstance(nodes, (str, bytes)) or not hasattr(nodes, "__iter__"):
        raise TypeError(f"{argument}: expected an iterable of nodes, got {type(nodes).__name__}")
    flags = bytearray(len(numbers_of_graph.nodes))
    for number in numbers_of_graph.numbers_of(nodes, argument):
        flags[number] = 1
    return bytes(flags)


def _without(without):
    if isinstance(without, str):
        return [name for name in without.split(",") if name]
    if not hasattr(without, "__iter__"):
        raise TypeError(f"without: expected part names, got {type(without).__name__}")
    names = list(without)
    for name in names:
        if not isinstance(name, str):
            raise TypeError(f"without: part names are strings, got {type(name).__name__}")
    return names


def _settings(settings):
    """numpy numbers as Python's, which the engine's keywords take."""
    plain = {}
    for key, value in settings.items():
        if isinstance(value, numbers.Integral) and not isinstance(value, (bool, int)):
            value = int(value)
        elif isinstance(value, numbers.Real) and not isinstance(value, (bool, int, float)):
            value = float(value)
        plain[key] = value
    return plain


def _progress(progress):
    if progress is None or progress is False:
        return None
    if progress is True:
        return ProgressLine()
    if not callable(progress):
        raise TypeError(f"progress: expected True or a callable (seconds, lower, upper), "
                        f"got {type(progress).__name__}")
    return progress


def solve(graph, *, costs=None, keep=(), progress=None, without=(), source=None, target=None, **settings):
    """Solves ``graph`` and returns a Result with the nodes to delete.

    graph: an undirected networkx graph or view (multigraph edges count
    once, self-loops are dropped), an igraph Graph, a SciPy sparse or numpy
    adjacency matrix (nonzero entries are edges, the diagonal is ignored),
    a pandas DataFrame of edges (the columns ``source`` and ``target``, or
    those named by source= and target=, else the first two), or an iterable
    of node pairs; nodes of any hashable type.
    costs: a node attribute name or a mapping node -> positive whole number
    (nodes without one cost 1); the set found is then a cheapest one.
    keep: nodes that are never deleted.
    progress: True for a progress line on standard error, or a callable
    (seconds, lower, upper) called each time a bound moves.
    without: engine parts to turn off (see parts()).
    Further keywords are the engine's settings (see options()): time_limit
    (seconds), threads (default the CPUs the process may use), seed, memory_limit,
    solver_memory, clause_limit, totalizer_limit.

    The first Ctrl-C ends the run with the best set found (status
    "interrupted"); a second one raises KeyboardInterrupt.
    """
    start = time.monotonic()
    # The collector would walk the whole graph again and again while the
    # answer's many small lists and sets are made.
    collecting = gc.isenabled()
    gc.disable()
    try:
        return _solve(graph, costs, keep, progress, without, (source, target), settings, start)
    finally:
        if collecting:
            gc.enable()


def _solve(graph, costs, keep, progress, without, columns, settings, start):
    numbers_of_graph = numbered(graph, *columns)
    values = _costs(costs, numbers_of_graph, graph)
    flags = _flags(keep, numbers_of_graph, "keep")
    callback = _progress(progress)
    # The time limit and the seconds count from the call, conversion included.
    answer = _engine.solve(numbers_of_graph.edges, values, flags, _settings(settings), _without(without),
                           callback, time.monotonic() - start)
    if isinstance(callback, ProgressLine):
        callback.end()
    nodes = numbers_of_graph.nodes
    deleted = answer["deleted"]
    clusters = answer["clusters"]
    return Result(
        status=answer["status"], lower=answer["lower"], upper=answer["upper"], seconds=answer["seconds"],
        deleted=None if deleted is None else {nodes[v] for v in deleted},
        clusters=None if clusters is None else [{nodes[v] for v in members} for members in clusters],
        history=answer["history"])


def check(graph, deleted, *, source=None, target=None):
    """The clusters that deleting ``deleted`` (nodes, or a Result) leaves in
    ``graph`` (any graph ``solve`` takes), largest first; ValueError naming
    two nodes at distance 3 and a shortest path between them when one of
    them is not a 2-club."""
    numbers_of_graph = numbered(graph, source, target)
    if isinstance(deleted, Result):
        if deleted.deleted is None:
            raise ValueError(f"deleted: the result ({deleted.status}) has no set to check")
        deleted = deleted.deleted
    valid, found = _engine.check(numbers_of_graph.edges, _flags(deleted, numbers_of_graph, "deleted"))
    nodes = numbers_of_graph.nodes
    if valid:
        return [{nodes[v] for v in members} for members in found]
    path = [nodes[v] for v in found]
    raise ValueError(f"{path[0]!r} and {path[-1]!r} are at distance 3 in what is left: "
                     + " - ".join(repr(node) for node in path))


def _same_file(handle, name):
    """True when the open file `handle` is the file at path `name`."""
    try:
        opened = os.fstat(handle.fileno())
        named = os.stat(name)
    except (OSError, AttributeError, TypeError, ValueError, io.UnsupportedOperation):
        return False
    return (opened.st_dev, opened.st_ino) == (named.st_dev, named.st_ino)


def _read_open_file(handle, format_name):
    """Reads an open file: through its path when it has one, else its
    bytes through a temporary file of the same base name, which "auto"
    goes by."""
    name = getattr(handle, "name", None)
    if isinstance(name, (str, bytes)) and _same_file(handle, name):
        return _engine.read_graph(os.fsencode(name), format_name)
    data = handle.read()
    if isinstance(data, str):
        data = data.encode("utf-8", "surrogateescape")
    elif not isinstance(data, bytes):
        data = bytes(data)
    shown = os.fsdecode(name) if isinstance(name, (str, bytes)) else f"<{type(handle).__name__}>"
    with tempfile.TemporaryDirectory(prefix="twoclub-read-") as folder:
        path = os.path.join(folder, os.path.basename(shown).strip("<>") or "graph")
        with open(path, "wb") as copy:
            copy.write(data)
        try:
            return _engine.read_graph(os.fsencode(path), format_name)
        except ValueError as error:
            raise ValueError(str(error).replace(path, shown)) from None


def read(path, format="auto"):
    """The networkx graph of a graph file in any format twoclub-solve reads
    (``format``: one of ``formats()``, in any case; gzip-compressed or
    not), read by the engine's reader. ``path`` is a str, bytes or
    os.PathLike path, or a file open for reading (binary or text). Nodes
    are ints in the numbered formats (snap, konect, mtx, metis, dimacs,
    pace), else the file's names as strings, in the order first met. METIS
    vertex weights become the node attribute "cost", which
    ``solve(G, costs="cost")`` uses."""
    import networkx
    if not isinstance(format, str):
        raise TypeError(f"format: expected a string, got {type(format).__name__}")
    format_name = format.lower()
    known = formats()
    if format_name not in known:
        raise ValueError(f"format: unknown format {format!r}; the formats are {', '.join(known)}")
    if isinstance(path, (str, bytes, os.PathLike)):
        names, pairs, weights, read_as = _engine.read_graph(os.fsencode(path), format_name)
    elif hasattr(path, "read"):
        names, pairs, weights, read_as = _read_open_file(path, format_name)
    else:
        raise TypeError(f"path: expected a path (str, bytes, os.PathLike) or an open file, "
                        f"got {type(path).__name__}")
    if read_as in NUMBERED_FORMATS and all(name.isascii() and name.isdecimal() for name in names):
        names = [int(name) for name in names]
    graph = networkx.Graph()
    graph.add_nodes_from(names)
    graph.add_edges_from((names[u], names[v]) for u, v in pairs)
    if weights is not None:
        networkx.set_node_attributes(graph, dict(zip(names, weights)), "cost")
    return graph


def draw(graph, result, ax=None, *, labels=None, summary=None, pos=None, seed=1, source=None, target=None,
         **layout):
    """Draws ``graph`` (any graph ``solve`` takes) as ``result`` splits it,
    on ``ax`` (a new figure's when None), and returns ax.

    Each cluster is laid out on its own and the clusters are placed apart,
    largest first, each in its own colour; deleted nodes are hollow with a
    dark outline, and the legend counts them. The title gives the status
    and the bounds. labels: None names the nodes up to 100 of them, True
    always, False never, a mapping node -> text names those it lists;
    each is placed where it meets no node and no other label, shortened or
    left out where there is no room. summary: None draws the graph of
    clusters over 2,000 nodes (one disc per cluster, its area the members,
    lines as wide as the deleted nodes and edges joining two clusters),
    True or False to choose. pos: node -> (x, y) to use instead of the
    layout, the nodes sized to the room between them. Further keywords go
    to networkx.spring_layout for each cluster."""
    from ._pictures import draw as draw_clusters
    return draw_clusters(graph, result, ax, labels=labels, summary=summary, pos=pos, seed=seed,
                         columns=(source, target), layout=layout)


def plot_history(result, ax=None):
    """Both bounds of ``result`` over time with the gap between them shaded
    and the moment they met marked, on ``ax`` (a new figure's when None);
    returns ax."""
    from ._pictures import plot_history as plot
    return plot(result, ax)
