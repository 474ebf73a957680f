"""2-club cluster vertex deletion for Python graphs.

``solve(G)`` finds a smallest (or, with costs, a cheapest) set of nodes
whose deletion leaves every connected component with diameter at most 2,
with twoclub-solve's engine: with a time limit or Ctrl-C it returns the
best set found and a proven lower bound. ``check`` verifies a set,
``read`` reads an edge-list file, ``draw`` and ``plot_history`` picture
an answer.
"""

import gc
import time
from dataclasses import dataclass, field

from . import _engine
from ._graphs import numbered
from ._progress import ProgressLine

__all__ = ["Result", "solve", "check", "read", "draw", "plot_history", "options", "parts", "formats"]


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


def _costs(graph, costs, numbers, graph_object):
    if costs is None:
        return [1] * len(numbers.nodes)
    if isinstance(costs, str):
        values = _attribute_costs(graph_object, numbers, costs)
    elif hasattr(costs, "items"):
        values = [1] * len(numbers.nodes)
        for node, cost in costs.items():
            values[numbers.numbers_of([node], "costs")[0]] = cost
    else:
        raise TypeError(f"costs: expected a node attribute name or a mapping node -> cost, "
                        f"got {type(costs).__name__}")
    for number, cost in enumerate(values):
        if isinstance(cost, bool) or not isinstance(cost, int):
            raise TypeError(f"costs: the cost of {numbers.nodes[number]!r} must be an int, got {cost!r}")
        if cost < 1:
            raise ValueError(f"costs: the cost of {numbers.nodes[number]!r} must be at least 1, got {cost}")
    return values


def _attribute_costs(graph, numbers, name):
    if numbers.attributes is not None:
        found = [numbers.attributes[node].get(name) for node in numbers.nodes]
    elif hasattr(graph, "vs") and name in graph.vs.attributes():
        found = list(graph.vs[name])
    else:
        raise TypeError("costs: a node attribute name needs a networkx graph or an igraph Graph; "
                        "pass a mapping node -> cost instead")
    if numbers.nodes and all(cost is None for cost in found):
        raise ValueError(f"costs: no node has the attribute {name!r}")
    return [1 if cost is None else cost for cost in found]


def _kept(keep, numbers):
    if isinstance(keep, (str, bytes)) or not hasattr(keep, "__iter__"):
        raise TypeError(f"keep: expected an iterable of nodes, got {type(keep).__name__}")
    flags = bytearray(len(numbers.nodes))
    for number in numbers.numbers_of(keep, "keep"):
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
            raise TypeError(f"without: part names are strings, got {name!r}")
    return names


def _progress(progress):
    if progress is None or progress is False:
        return None
    if progress is True:
        return ProgressLine()
    if not callable(progress):
        raise TypeError(f"progress: expected True or a callable (seconds, lower, upper), got {progress!r}")
    return progress


def solve(graph, *, costs=None, keep=(), progress=None, without=(), **settings):
    """Solves ``graph`` and returns a Result with the nodes to delete.

    graph: an undirected networkx graph (multigraph edges count once,
    self-loops are dropped), an igraph Graph, a SciPy sparse adjacency
    matrix, or an iterable of node pairs; nodes of any hashable type.
    costs: a node attribute name or a mapping node -> positive int (nodes
    without one cost 1); the set found is then a cheapest one.
    keep: nodes that are never deleted.
    progress: True for a progress line on standard error, or a callable
    (seconds, lower, upper) called each time a bound moves.
    without: engine parts to turn off (see parts()).
    Further keywords are the engine's settings (see options()): time_limit
    (seconds), threads (default the machine's cores), seed, memory_limit,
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
        return _solve(graph, costs, keep, progress, without, settings, start)
    finally:
        if collecting:
            gc.enable()


def _solve(graph, costs, keep, progress, without, settings, start):
    numbers = numbered(graph)
    values = _costs(graph, costs, numbers, graph)
    flags = _kept(keep, numbers)
    callback = _progress(progress)
    # The time limit and the seconds count from the call, conversion included.
    answer = _engine.solve(numbers.edges, values, flags, settings, _without(without), callback,
                           time.monotonic() - start)
    if isinstance(callback, ProgressLine):
        callback.end()
    nodes = numbers.nodes
    deleted = answer["deleted"]
    clusters = answer["clusters"]
    return Result(
        status=answer["status"], lower=answer["lower"], upper=answer["upper"], seconds=answer["seconds"],
        deleted=None if deleted is None else {nodes[v] for v in deleted},
        clusters=None if clusters is None else [{nodes[v] for v in members} for members in clusters],
        history=answer["history"])


def check(graph, deleted):
    """The clusters that deleting ``deleted`` leaves in ``graph``, largest
    first; ValueError naming two nodes at distance 3 and a shortest path
    between them when one of them is not a 2-club."""
    numbers = numbered(graph)
    if isinstance(deleted, (str, bytes)) or not hasattr(deleted, "__iter__"):
        raise TypeError(f"deleted: expected an iterable of nodes, got {type(deleted).__name__}")
    flags = bytearray(len(numbers.nodes))
    for number in numbers.numbers_of(deleted, "deleted"):
        flags[number] = 1
    valid, found = _engine.check(numbers.edges, bytes(flags))
    nodes = numbers.nodes
    if valid:
        return [{nodes[v] for v in members} for members in found]
    path = [nodes[v] for v in found]
    raise ValueError(f"{path[0]!r} and {path[-1]!r} are at distance 3 in what is left: "
                     + " - ".join(repr(node) for node in path))


def read(path, format="auto"):
    """The networkx graph of a graph file in any format twoclub-solve reads
    (``format``: one of ``formats()``; gzip-compressed or not), read by the engine's
    reader, nodes named as in the file (strings) and in the order first
    met. METIS vertex weights become the node attribute "cost", which
    ``solve(G, costs="cost")`` uses."""
    import networkx
    if not isinstance(format, str):
        raise TypeError(f"format: expected a string, got {type(format).__name__}")
    names, pairs, weights, _ = _engine.read_graph(str(path), format)
    graph = networkx.Graph()
    graph.add_nodes_from(names)
    graph.add_edges_from((names[u], names[v]) for u, v in pairs)
    if weights is not None:
        networkx.set_node_attributes(graph, dict(zip(names, weights)), "cost")
    return graph


def draw(graph, result, ax=None, **layout):
    """Draws ``graph`` with each cluster of ``result`` in its own colour and
    the deleted nodes grey, on ``ax`` (a new figure's when None); returns ax."""
    from ._pictures import draw as draw_clusters
    return draw_clusters(graph, result, ax, **layout)


def plot_history(result, ax=None):
    """Both bounds of ``result`` over time, on ``ax`` (a new figure's when None); returns ax."""
    from ._pictures import plot_history as plot
    return plot(result, ax)
