"""check: the clusters of a valid set, a far pair and its path otherwise."""

import networkx as nx
import pytest

import twoclub

P5 = nx.path_graph(["a", "b", "c", "d", "e"])

GOOD = [
    (P5, {"c"}, [{"a", "b"}, {"d", "e"}]),
    (P5, {"a", "e"}, [{"b", "c", "d"}]),
    (P5, {"a", "b", "c", "d", "e"}, []),
    (nx.cycle_graph(5), set(), [set(range(5))]),
    (nx.Graph([(1, 2), (3, 4), (4, 5)]), set(), [{3, 4, 5}, {1, 2}]),
]


@pytest.mark.parametrize("graph, deleted, clusters", GOOD)
def test_a_valid_set_gives_its_clusters_largest_first(graph, deleted, clusters):
    assert twoclub.check(graph, deleted) == clusters


BAD = [
    (P5, set(), "'a' and 'd' are at distance 3 in what is left: 'a' - 'b' - 'c' - 'd'"),
    (P5, {"a"}, "'b' and 'e' are at distance 3 in what is left: 'b' - 'c' - 'd' - 'e'"),
    (nx.cycle_graph(6), set(), "0 and 3 are at distance 3 in what is left: 0 - 1 - 2 - 3"),
]


@pytest.mark.parametrize("graph, deleted, message", BAD)
def test_an_invalid_set_names_a_far_pair_and_its_path(graph, deleted, message):
    with pytest.raises(ValueError) as failure:
        twoclub.check(graph, deleted)
    assert str(failure.value) == message


def test_deleting_a_node_not_in_the_graph_is_refused():
    with pytest.raises(ValueError, match="deleted: 'z' is not a node"):
        twoclub.check(P5, {"z"})
