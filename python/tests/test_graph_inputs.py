"""Every kind of graph object solve, check and draw take, each against the
answer on the plain networkx graph, and the kinds they refuse."""

import re
import subprocess
import sys
import warnings

import networkx as nx
import numpy as np
import pytest

import twoclub
from conftest import leaves_two_clubs

# Karate with its nodes 0..33: the plain graph every kind below stands for.
PLAIN = nx.karate_club_graph()
EDGES = sorted(PLAIN.edges())
# Extra nodes and edges that the views below filter away again.
EXTRA_NODES = [100, 101, 102]
EXTRA_EDGES = [(0, 100), (100, 101), (101, 102), (5, 102)]


def bigger():
    graph = nx.Graph(EDGES)
    graph.add_edges_from(EXTRA_EDGES)
    return graph


class TaggedGraph(nx.Graph):
    """A user's subclass of nx.Graph."""


def undirected_view():
    # Every edge one way only: the view joins both directions.
    return nx.DiGraph(EDGES).to_undirected(as_view=True)


def sparse_with_zeros_and_diagonal(kind):
    sparse = pytest.importorskip("scipy.sparse")
    rows = [u for u, v in EDGES] + [v for u, v in EDGES]
    columns = [v for u, v in EDGES] + [u for u, v in EDGES]
    values = [1.0] * len(rows)
    # Stored zeros are no edges, the diagonal is no edge.
    zeros = [(0, 33), (2, 30), (9, 20)]
    assert not any(PLAIN.has_edge(u, v) for u, v in zeros)
    rows += [u for u, _ in zeros] + [3, 4]
    columns += [v for _, v in zeros] + [3, 4]
    values += [0.0] * len(zeros) + [1.0, 5.0]
    return getattr(sparse, kind)((values, (rows, columns)), shape=(34, 34))


def dense(kind):
    array = nx.to_numpy_array(PLAIN, nodelist=range(34))
    np.fill_diagonal(array, 1)
    if kind == "matrix":
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", PendingDeprecationWarning)  # np.matrix is what some users have
            return np.matrix(array)
    return {"array": array, "bool": array != 0, "one-sided": np.triu(array)}[kind]


def data_frame(columns, **names):
    pandas = pytest.importorskip("pandas")
    rows = [(u, v, 1.5) for u, v in EDGES] + [(u, u, 2.0) for u, _ in EDGES[:3]]
    frame = pandas.DataFrame(rows, columns=["u", "v", "weight"])
    return frame[columns], names


def igraph_graph(named):
    igraph = pytest.importorskip("igraph")
    graph = igraph.Graph(n=34, edges=EDGES + [EDGES[0]])  # a repeated edge counts once
    if named:
        graph.vs["name"] = list(range(34))
    return graph


KINDS = {
    "Graph": lambda: (PLAIN, {}),
    "subclass of Graph": lambda: (TaggedGraph(EDGES), {}),
    "MultiGraph": lambda: (nx.MultiGraph(EDGES + EDGES[:5]), {}),
    "frozen": lambda: (nx.freeze(nx.Graph(EDGES)), {}),
    "subgraph view": lambda: (bigger().subgraph(range(34)), {}),
    "subgraph of a subgraph": lambda: (bigger().subgraph(list(range(34)) + [100]).subgraph(range(34)), {}),
    "edge_subgraph": lambda: (bigger().edge_subgraph(EDGES), {}),
    "restricted_view": lambda: (nx.restricted_view(bigger(), EXTRA_NODES, []), {}),
    "subgraph_view": lambda: (nx.subgraph_view(bigger(), filter_node=lambda n: n < 100), {}),
    "MultiGraph subgraph view": lambda: (nx.MultiGraph(bigger()).subgraph(range(34)), {}),
    "undirected view of a DiGraph": lambda: (undirected_view(), {}),
    "igraph": lambda: (igraph_graph(named=False), {}),
    "igraph with names": lambda: (igraph_graph(named=True), {}),
    "csr_matrix": lambda: (sparse_with_zeros_and_diagonal("csr_matrix"), {}),
    "coo_array": lambda: (sparse_with_zeros_and_diagonal("coo_array"), {}),
    "numpy array": lambda: (dense("array"), {}),
    "numpy bool array": lambda: (dense("bool"), {}),
    "np.matrix": lambda: (dense("matrix"), {}),
    "one-sided array": lambda: (dense("one-sided"), {}),
    "DataFrame, first two columns": lambda: data_frame(["u", "v", "weight"]),
    "DataFrame, source and target named": lambda: data_frame(["weight", "u", "v"], source="u", target="v"),
    "list of pairs": lambda: (list(EDGES), {}),
    "set of pairs": lambda: (set(EDGES), {}),
    "numpy pairs as lists": lambda: (np.array(EDGES).tolist(), {}),
}


@pytest.fixture(scope="module")
def reference():
    return twoclub.solve(PLAIN, threads=1)


@pytest.mark.parametrize("kind", KINDS)
def test_every_graph_kind_answers_as_the_plain_graph(kind, reference):
    graph, columns = KINDS[kind]()
    result = twoclub.solve(graph, threads=1, **columns)
    assert (result.status, result.lower, result.upper) == (reference.status, reference.lower, reference.upper)
    assert result.deleted <= set(PLAIN) and leaves_two_clubs(PLAIN, result.deleted)
    assert set().union(*result.clusters) == set(PLAIN) - result.deleted
    clusters = twoclub.check(graph, result.deleted, **columns)
    assert sorted(map(sorted, clusters)) == sorted(map(sorted, result.clusters))


def test_a_dataframe_with_source_and_target_columns_uses_them():
    pandas = pytest.importorskip("pandas")
    frame = pandas.DataFrame({"weight": [1, 1, 1], "source": ["a", "b", "c"], "target": ["b", "c", "d"]})
    assert twoclub.check(frame, ["b"]) == [{"c", "d"}, {"a"}]


def test_numpy_costs_and_settings_are_taken_as_python_numbers():
    graph = nx.path_graph(5)
    reference = twoclub.solve(graph, costs={2: 3}, threads=1)
    costs_kinds = [{2: np.int64(3)}, {2: 3.0}, {2: np.float32(3.0)}, {2: np.uint8(3)}, dict(zip(range(5), np.array([1, 1, 3, 1, 1])))]
    for costs in costs_kinds:
        result = twoclub.solve(graph, costs=costs, threads=np.int64(1), time_limit=np.float32(60))
        assert (result.upper, result.deleted) == (reference.upper, reference.deleted), costs


def one_line_refusal(call, error):
    with pytest.raises(error) as failure:
        call()
    message = str(failure.value)
    assert "\n" not in message and len(message) < 300, message
    assert "incompatible function arguments" not in message
    return message


def data_frame_of(columns):
    pandas = pytest.importorskip("pandas")
    return pandas.DataFrame(columns)


BAD_KINDS = [
    (lambda: 42, {}, TypeError, r"^graph: expected a networkx graph, .* got int$"),
    (lambda: None, {}, TypeError, r"got NoneType$"),
    (lambda: "ab", {}, TypeError, r"got str$"),
    (lambda: {i: list(range(200)) for i in range(200)}, {}, TypeError, r"got dict; for an adjacency mapping"),
    (lambda: PLAIN.adj, {}, TypeError, r"got AdjacencyView; for an adjacency mapping"),
    (lambda: [list(range(1000))], {}, TypeError, r"every edge must be a pair of nodes, got a list of 1000 items$"),
    (lambda: [(1, 2, 3)], {}, TypeError, r"every edge must be a pair of nodes, got \(1, 2, 3\)$"),
    (lambda: np.zeros((40, 2)), {}, ValueError, r"must be square, got shape \(40, 2\)"),
    (lambda: np.zeros(5), {}, ValueError, r"must be square, got shape \(5,\)"),
    (lambda: np.zeros((2, 2, 2)), {}, ValueError, r"must be square, got shape \(2, 2, 2\)"),
    (lambda: pytest.importorskip("scipy.sparse").csr_matrix((3, 4)), {}, ValueError,
     r"must be square, got shape \(3, 4\)"),
    (lambda: nx.DiGraph(EDGES), {}, TypeError, "graph: a directed graph"),
    (lambda: nx.DiGraph(EDGES).subgraph(range(5)), {}, TypeError, "graph: a directed graph"),
    (lambda: nx.MultiDiGraph(EDGES).reverse(copy=False), {}, TypeError, "graph: a directed graph"),
    (lambda: data_frame_of({"a": [1, 2]}), {}, ValueError, "needs two columns, got 1"),
    (lambda: data_frame_of({"a": [1, 2], "b": [2, None]}), {}, ValueError, "row 1 of the DataFrame has no source"),
    (lambda: data_frame_of({"a": [1], "b": [2]}), {"source": "x", "target": "b"}, ValueError,
     "source: the DataFrame has no column 'x'; its columns are 'a', 'b'"),
    (lambda: data_frame_of({"a": [1], "b": [2]}), {"source": "a"}, TypeError, "name both columns"),
    (lambda: EDGES, {"source": "a", "target": "b"}, TypeError, "only for a pandas DataFrame, got list"),
]


@pytest.mark.parametrize("make, columns, error, message", BAD_KINDS)
def test_a_wrong_kind_of_graph_gets_one_line_naming_it(make, columns, error, message):
    graph = make()
    found = one_line_refusal(lambda: twoclub.solve(graph, **columns), error)
    assert re.search(message, found), found


@pytest.mark.parametrize("call", [
    lambda graph: twoclub.check(graph, []),
    lambda graph: twoclub.draw(graph, twoclub.solve(PLAIN)),
])
@pytest.mark.parametrize("graph", [object(), np.ones((3, 5)), PLAIN.subgraph([0, 1]).adj])
def test_check_and_draw_refuse_what_solve_refuses(call, graph):
    with pytest.raises((TypeError, ValueError)) as by_solve:
        twoclub.solve(graph)
    assert one_line_refusal(lambda: call(graph), type(by_solve.value)) == str(by_solve.value)


def test_pandas_is_not_needed_to_import_and_solve():
    script = ("import sys; sys.modules['pandas'] = None; import twoclub, networkx as nx; "
              "print(twoclub.solve(nx.karate_club_graph()).upper, twoclub.solve([(1, 2), (2, 3)]).upper)")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert (done.returncode, done.stdout) == (0, "6 0\n"), done.stderr


@pytest.mark.parametrize("make", [lambda m: m, lambda m: __import__("scipy.sparse").sparse.csr_matrix(m)])
def test_a_matrix_holding_nan_is_refused(make):
    matrix = np.array([[0.0, 1.0, np.nan], [1.0, 0.0, 1.0], [np.nan, 1.0, 0.0]])
    with pytest.raises(ValueError, match=r"holds NaN \(first at \(0, 2\)\)"):
        twoclub.solve(make(matrix))
