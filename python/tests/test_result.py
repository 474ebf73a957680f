"""Result as a thing to keep: to_dict and back through JSON, gap and
optimal; the version and the type stubs the package ships."""

import ast
import json
import re
from pathlib import Path

import networkx as nx
import pytest

import twoclub
from conftest import SOURCE

KEYS = ["status", "lower", "upper", "seconds", "deleted", "clusters", "history"]


@pytest.mark.parametrize("graph, settings", [
    (nx.karate_club_graph(), {}),
    (nx.les_miserables_graph(), {}),
    (nx.relabel_nodes(nx.path_graph(6), {0: (0, "a"), 1: (1, "b"), 2: (2, "c")}), {}),
    (nx.path_graph(4), {"keep": [0, 1, 2, 3]}),
])
def test_to_dict_goes_through_json_and_back(graph, settings):
    result = twoclub.solve(graph, threads=1, **settings)
    kept = result.to_dict()
    assert list(kept) == KEYS
    text = json.dumps(kept)
    # JSON has no tuples: tuple nodes come back as lists, and from_dict makes them tuples again.
    if all(not isinstance(node, tuple) for node in graph):
        assert json.loads(text) == kept
    assert twoclub.Result.from_dict(json.loads(text)) == result
    if result.deleted is not None:
        assert kept["deleted"] == sorted(result.deleted)
        assert [set(members) for members in kept["clusters"]] == result.clusters


def test_nodes_that_cannot_be_compared_are_sorted_by_their_text():
    result = twoclub.Result("optimal", 2, 2, 0.1, {"b", 10, 2}, [{("t", 1), "a", 3}], [(0.05, 2, 2)])
    kept = result.to_dict()
    assert kept["deleted"] == [10, 2, "b"]
    assert kept["clusters"] == [[("t", 1), 3, "a"]]
    assert kept["history"] == [[0.05, 2, 2]]


@pytest.mark.parametrize("status, lower, upper, gap, optimal", [
    ("optimal", 6, 6, 0, True),
    ("time limit", 38, 41, 3, False),
    ("interrupted", 5, None, None, False),
    ("infeasible", None, None, None, False),
])
def test_gap_and_optimal(status, lower, upper, gap, optimal):
    result = twoclub.Result(status, lower, upper, 1.0, None, None)
    assert (result.gap, result.optimal) == (gap, optimal)


def test_the_version_is_the_one_of_pyproject():
    found = re.search(r'^version = "([^"]+)"$', (SOURCE / "pyproject.toml").read_text(), re.M)
    assert twoclub.__version__ == found.group(1)


def test_the_package_ships_stubs_for_its_public_api():
    package = Path(twoclub.__file__).parent
    assert (package / "py.typed").exists()
    stub = ast.parse((package / "__init__.pyi").read_text())
    named = {node.name for node in stub.body if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
    named |= {target.id for node in stub.body if isinstance(node, ast.AnnAssign) for target in [node.target]}
    assert set(twoclub.__all__) <= named
    stubbed = {node.name for node in stub.body if isinstance(node, ast.ClassDef)
               for node in node.body if isinstance(node, ast.FunctionDef)}
    assert {"to_dict", "from_dict", "gap", "optimal"} <= stubbed
