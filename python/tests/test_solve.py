"""solve: answers against brute force, every node type and graph kind,
and the settings table's keywords."""

import random

import networkx as nx
import pytest

import twoclub
from conftest import brute_force, leaves_two_clubs


def random_case(seed):
    rng = random.Random(seed)
    n = rng.randint(4, 9)
    graph = nx.gnp_random_graph(n, rng.uniform(0.2, 0.6), seed=seed)
    costs = {node: rng.randint(1, 4) for node in graph if rng.random() < 0.6}
    keep = [node for node in graph if rng.random() < 0.2]
    return graph, costs, keep


@pytest.mark.parametrize("seed", range(60))
def test_matches_brute_force_with_costs_and_keep(seed):
    graph, costs, keep = random_case(seed)
    result = twoclub.solve(graph, costs=costs, keep=keep, threads=1)
    best = brute_force(graph, costs, keep)
    if best is None:
        assert (result.status, result.lower, result.upper, result.deleted) == ("infeasible", None, None, None)
        return
    assert (result.status, result.lower, result.upper) == ("optimal", best, best)
    assert not result.deleted & set(keep)
    assert sum(costs.get(node, 1) for node in result.deleted) == best
    assert leaves_two_clubs(graph, result.deleted)


def test_costs_from_a_node_attribute_equal_costs_from_a_mapping():
    graph = nx.cycle_graph(7)
    weights = {node: 1 + node % 3 for node in graph}
    nx.set_node_attributes(graph, weights, "price")
    by_attribute = twoclub.solve(graph, costs="price", threads=1)
    by_mapping = twoclub.solve(graph, costs=weights, threads=1)
    assert by_attribute.upper == by_mapping.upper == brute_force(graph, weights)


def test_the_karate_club_example():
    graph = nx.karate_club_graph()
    result = twoclub.solve(graph)
    assert (result.status, result.lower, result.upper) == ("optimal", 6, 6)
    clusters = twoclub.check(graph, result.deleted)
    assert result.clusters == clusters
    assert [len(c) for c in clusters] == sorted((len(c) for c in clusters), reverse=True)
    assert set().union(*clusters) == set(graph) - result.deleted
    assert result.history[-1][1:] == (6, 6)
    assert result.seconds >= result.history[-1][0]


# The path a-b-c-d-e with a triangle c-d-x: the same shape under every node type.
SHAPE = [(0, 1), (1, 2), (2, 3), (3, 4), (2, 5), (3, 5), (4, 6), (6, 7)]
NODE_TYPES = {
    "ints": [10, 20, 30, 40, 50, 60, 70, 80],
    "strings": ["a", "b", "c", "d", "e", "x", "é", "with space"],
    "tuples": [(0, 0), (0, 1), (1, 0), (1, 1), (2, 0), (2, 1), (3, 0), ("t", 3)],
    "mixed": [1, "1", (1,), 1.5, 2j, frozenset({1}), "b", b"bytes"],
}


@pytest.mark.parametrize("kind", NODE_TYPES)
def test_any_hashable_node_type(kind):
    names = NODE_TYPES[kind]
    graph = nx.Graph((names[u], names[v]) for u, v in SHAPE)
    reference = twoclub.solve(nx.Graph(SHAPE), threads=1)
    result = twoclub.solve(graph, threads=1)
    assert (result.status, result.upper) == (reference.status, reference.upper)
    assert result.deleted == {names[v] for v in reference.deleted}
    assert all(node in graph for cluster in result.clusters for node in cluster)


def graph_kinds():
    graph = nx.les_miserables_graph()
    nodes = list(graph)
    kinds = {
        "networkx": lambda: graph,
        "multigraph": lambda: nx.MultiGraph(list(graph.edges()) * 2 + [(nodes[0], nodes[0])]),
        "pairs": lambda: list(graph.edges()),
        "generator": lambda: ((u, v) for u, v in graph.edges()),
        "pairs with loops and repeats": lambda: list(graph.edges()) + [(v, u) for u, v in graph.edges()]
        + [(nodes[3], nodes[3])],
    }
    return graph, kinds


@pytest.mark.parametrize("kind", graph_kinds()[1])
def test_every_graph_kind_gives_the_same_answer(kind):
    graph, kinds = graph_kinds()
    reference = twoclub.solve(graph, threads=1)
    result = twoclub.solve(kinds[kind](), threads=1)
    assert (result.status, result.lower, result.upper) == (reference.status, reference.lower, reference.upper)
    assert leaves_two_clubs(graph, result.deleted)


def test_a_sparse_adjacency_matrix():
    scipy_sparse = pytest.importorskip("scipy.sparse")
    graph = nx.convert_node_labels_to_integers(nx.les_miserables_graph())
    matrix = nx.to_scipy_sparse_array(graph)
    result = twoclub.solve(scipy_sparse.csr_matrix(matrix), threads=1)
    assert (result.status, result.upper) == ("optimal", twoclub.solve(graph, threads=1).upper)
    assert leaves_two_clubs(graph, result.deleted)
    one_sided = scipy_sparse.triu(matrix)
    assert twoclub.solve(one_sided, threads=1).upper == result.upper


def test_an_igraph_graph():
    try:
        import igraph
    except ImportError:
        pytest.skip("python3-igraph is not installed")
    graph = nx.les_miserables_graph()
    nodes = list(graph)
    named = igraph.Graph(n=len(nodes), edges=[(nodes.index(u), nodes.index(v)) for u, v in graph.edges()])
    named.vs["name"] = nodes
    result = twoclub.solve(named, threads=1)
    assert result.upper == twoclub.solve(graph, threads=1).upper
    assert leaves_two_clubs(graph, result.deleted)
    with pytest.raises(TypeError, match="directed"):
        twoclub.solve(igraph.Graph(n=3, edges=[(0, 1)], directed=True))


def test_isolated_nodes_and_empty_graphs():
    graph = nx.path_graph(4)
    graph.add_nodes_from(["alone", "also alone"])
    result = twoclub.solve(graph, threads=1)
    assert result.upper == 1
    assert result.clusters[1:] == [{"alone"}, {"also alone"}]
    empty = twoclub.solve(nx.Graph(), threads=1)
    assert (empty.status, empty.lower, empty.upper, empty.deleted, empty.clusters) == ("optimal", 0, 0, set(), [])


BAD_ARGUMENTS = [
    ({"graph": nx.DiGraph([(1, 2)])}, TypeError, "graph: a directed graph"),
    ({"graph": 42}, TypeError, "graph: expected"),
    ({"graph": "ab"}, TypeError, "graph: expected"),
    ({"graph": [(1, 2, 3)]}, TypeError, "graph: every edge must be a pair"),
    ({"time_limit": -1}, ValueError, "time_limit"),
    ({"time_limit": "soon"}, TypeError, "time_limit"),
    ({"threads": 0}, ValueError, "threads"),
    ({"threads": 2.5}, TypeError, "threads"),
    ({"threads": True}, TypeError, "threads"),
    ({"seed": -1}, ValueError, "seed"),
    ({"clause_limit": 1.0}, TypeError, "clause_limit"),
    ({"frobnicate": 1}, TypeError, "frobnicate"),
    ({"without": ["wings"]}, ValueError, "without: no engine part is called 'wings'"),
    ({"without": [3]}, TypeError, "without"),
    ({"costs": {1: 0}}, ValueError, "costs: the cost of 1"),
    ({"costs": {1: 1.5}}, TypeError, "costs: the cost of 1"),
    ({"costs": {1: 2.5}}, TypeError, "costs: the cost of 1 must be a whole number, got 2.5"),
    ({"costs": {1: True}}, TypeError, "costs: the cost of 1 must be an int, got bool"),
    ({"costs": {1: "3"}}, TypeError, "costs: the cost of 1 must be an int, got str"),
    ({"costs": {1: 2**70}}, ValueError, "costs: the cost of 1 must lie in 1..9223372036854775807"),
    ({"costs": {"nowhere": 2}}, ValueError, "costs: 'nowhere' is not a node"),
    ({"costs": "missing"}, ValueError, "costs: no node has the attribute 'missing'"),
    ({"costs": [1, 2]}, TypeError, "costs"),
    ({"keep": ["nowhere"]}, ValueError, "keep: 'nowhere' is not a node"),
    ({"keep": 1}, TypeError, "keep"),
    ({"progress": "yes"}, TypeError, "progress"),
]


@pytest.mark.parametrize("arguments, error, message", BAD_ARGUMENTS)
def test_bad_arguments_are_refused_by_name(arguments, error, message):
    arguments = dict(arguments)
    graph = arguments.pop("graph", nx.path_graph([1, 2, 3, 4]))
    with pytest.raises(error, match=message):
        twoclub.solve(graph, **arguments)


def test_every_table_option_is_a_keyword():
    graph = nx.les_miserables_graph()
    reference = twoclub.solve(graph, threads=1)
    for row in twoclub.options():
        value = row["default"]
        if value is None:
            value = row["least"] + 1 if row["kind"] == "int" else 60.0
        result = twoclub.solve(graph, **{"threads": 1, row["keyword"]: value})
        assert result.upper == reference.upper, row


@pytest.mark.parametrize("part", [name for name, _ in twoclub.parts()])
def test_without_each_part_the_answer_stays_optimal(part):
    graph = nx.les_miserables_graph()
    result = twoclub.solve(graph, threads=1, without=[part])
    assert (result.status, result.upper) == ("optimal", 12)
    assert leaves_two_clubs(graph, result.deleted)


def test_progress_calls_and_history_follow_the_bounds():
    calls = []
    graph = nx.les_miserables_graph()
    result = twoclub.solve(graph, threads=1, progress=lambda *bounds: calls.append(bounds))
    assert calls == result.history
    assert all(lower <= upper for _, lower, upper in calls)
    assert [seconds for seconds, _, _ in calls] == sorted(seconds for seconds, _, _ in calls)


def test_an_error_in_progress_is_raised():
    def fail(seconds, lower, upper):
        raise RuntimeError("from the callback")
    with pytest.raises(RuntimeError, match="from the callback"):
        twoclub.solve(nx.les_miserables_graph(), progress=fail)


def test_progress_true_writes_one_line(capsys):
    twoclub.solve(nx.les_miserables_graph(), progress=True)
    err = capsys.readouterr().err
    assert err.startswith("\r[") and err.endswith("\n") and "lower 12  upper 12" in err
