"""draw and plot_history write pictures under the Agg backend."""

import matplotlib

matplotlib.use("Agg")

import matplotlib.pyplot as plt  # noqa: E402
import networkx as nx  # noqa: E402
import pytest  # noqa: E402

import twoclub  # noqa: E402

PNG_MAGIC = b"\x89PNG\r\n\x1a\n"


@pytest.fixture(scope="module")
def karate():
    graph = nx.karate_club_graph()
    return graph, twoclub.solve(graph)


def test_draw_colours_clusters_and_greys_deleted_nodes(karate, tmp_path):
    graph, result = karate
    ax = twoclub.draw(graph, result)
    colours = ax.collections[-1].get_facecolors()
    grey = matplotlib.colors.to_rgba("lightgrey")
    nodes = list(graph)
    for node, colour in zip(nodes, colours):
        assert (tuple(colour) == grey) == (node in result.deleted)
    first = {tuple(colours[nodes.index(node)]) for node in result.clusters[0]}
    assert len(first) == 1
    ax.figure.savefig(tmp_path / "karate.png")
    assert (tmp_path / "karate.png").read_bytes().startswith(PNG_MAGIC)


def test_plot_history_draws_both_bounds(karate, tmp_path):
    _, result = karate
    figure, ax = plt.subplots()
    assert twoclub.plot_history(result, ax) is ax
    assert [line.get_label() for line in ax.get_lines()] == ["lower bound", "upper bound (set found)"]
    figure.savefig(tmp_path / "history.png")
    assert (tmp_path / "history.png").read_bytes().startswith(PNG_MAGIC)
