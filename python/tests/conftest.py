"""Shared fixtures: the built CLI, the repository, a brute-force optimum."""

import itertools
import os
from pathlib import Path

import networkx as nx
import pytest

SOURCE = Path(os.environ.get("TWOCLUB_SOURCE", Path(__file__).resolve().parents[2]))


@pytest.fixture
def solve_binary():
    binary = os.environ.get("TWOCLUB_SOLVE")
    if not binary:
        pytest.skip("TWOCLUB_SOLVE names no twoclub-solve binary (ctest sets it)")
    return binary


def leaves_two_clubs(graph, deleted):
    rest = graph.subgraph(set(graph) - set(deleted))
    return all(nx.diameter(rest.subgraph(part)) <= 2 for part in nx.connected_components(rest))


def brute_force(graph, costs=None, keep=()):
    """The least cost of a valid set that deletes nothing of `keep`, or None."""
    costs = costs or {}
    free = [node for node in graph if node not in set(keep)]
    best = None
    for size in range(len(free) + 1):
        for chosen in itertools.combinations(free, size):
            cost = sum(costs.get(node, 1) for node in chosen)
            if (best is None or cost < best) and leaves_two_clubs(graph, chosen):
                best = cost
    return best
