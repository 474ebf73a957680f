"""draw and plot_history write pictures under the Agg backend, and show
what they must: labels, the deleted nodes and their count, one colour per
cluster, the status; a summary of large graphs; bounds over time."""

import matplotlib

matplotlib.use("Agg")

import matplotlib.pyplot as plt  # noqa: E402
import networkx as nx  # noqa: E402
import numpy as np  # noqa: E402
import pytest  # noqa: E402
from matplotlib.collections import EllipseCollection, LineCollection, PathCollection, PolyCollection  # noqa: E402
from matplotlib.colors import to_rgb  # noqa: E402

import twoclub  # noqa: E402
from twoclub._pictures import cluster_colours  # noqa: E402

PNG_MAGIC = b"\x89PNG\r\n\x1a\n"


@pytest.fixture(scope="module")
def karate():
    graph = nx.karate_club_graph()
    return graph, twoclub.solve(graph)


@pytest.fixture(autouse=True)
def close_figures():
    yield
    plt.close("all")


def saved(ax, path):
    ax.figure.savefig(path)
    assert path.read_bytes().startswith(PNG_MAGIC)


def texts_of(ax):
    return {text.get_text() for text in ax.texts}


def legend_texts(ax):
    return [text.get_text() for text in ax.get_legend().get_texts()]


def node_scatter(ax, label):
    """The positions and face colours of the nodes drawn as `label` (_clusters or _deleted)."""
    found = [c for c in ax.collections if isinstance(c, PathCollection) and c.get_label() == label]
    assert len(found) == 1
    return found[0].get_offsets(), found[0].get_facecolors()


def test_draw_shows_clusters_deleted_nodes_labels_and_status(karate, tmp_path):
    graph, result = karate
    ax = twoclub.draw(graph, result)
    saved(ax, tmp_path / "karate.png")
    assert texts_of(ax) == {str(node) for node in graph}
    assert "deleted (6)" in legend_texts(ax)
    assert "optimal" in ax.get_title() and "lower bound 6, upper bound 6" in ax.get_title()
    gone, gone_faces = node_scatter(ax, "_deleted")
    assert len(gone) == len(result.deleted) and all(tuple(face[:3]) == (1, 1, 1) for face in gone_faces)
    kept, kept_faces = node_scatter(ax, "_clusters")
    assert len(kept) == len(graph) - len(result.deleted)
    # One colour per cluster, each cluster's nodes nearer to each other than to the other clusters'.
    colour_of = {tuple(face) for face in kept_faces}
    assert len(colour_of) == len(result.clusters)
    members = {colour: np.array([p for p, f in zip(kept, kept_faces) if tuple(f) == colour]) for colour in colour_of}
    spread = {colour: np.ptp(points, axis=0).max() for colour, points in members.items()}
    for colour, points in members.items():
        middle = points.mean(axis=0)
        for other, others in members.items():
            if other != colour:
                assert np.linalg.norm(others - middle, axis=1).min() > spread[colour] / 2


@pytest.mark.parametrize("graph, labels, shown", [
    (nx.path_graph(120), None, set()),
    (nx.path_graph(120), True, {str(node) for node in range(120)}),
    (nx.karate_club_graph(), False, set()),
    (nx.karate_club_graph(), {0: "Mr. Hi", 33: "Officer"}, {"Mr. Hi", "Officer"}),
])
def test_labels_are_chosen_by_size_or_by_hand(graph, labels, shown):
    ax = twoclub.draw(graph, twoclub.solve(graph), labels=labels)
    assert texts_of(ax) == shown


def test_colours_stay_distinct_for_any_number_of_clusters():
    colours = cluster_colours(300)
    assert len(set(colours)) == 300
    deleted = to_rgb(twoclub._pictures.DELETED_FACE)
    for red, green, blue in colours:
        assert max(red, green, blue) - min(red, green, blue) > 0.05  # no grey, no white
        assert (red, green, blue) != deleted


def ring_of_stars(stars=25, leaves=99, first_leaves=999):
    """Stars whose centres a deleted node joins round a ring, the first two
    by two of them, and one deleted hub beside every centre; the result
    that deletes the joining nodes, made up so that no solve is needed.
    The first star is the largest."""
    graph = nx.Graph()
    centre = [("star", number) for number in range(stars)]
    sizes = [first_leaves] + [leaves] * (stars - 1)
    for number in range(stars):
        graph.add_edges_from((centre[number], ("leaf", number, leaf)) for leaf in range(sizes[number]))
    joins = [("join", number, 0) for number in range(stars)] + [("join", 0, 1)]
    for join in joins:
        graph.add_edges_from([(join, centre[join[1]]), (join, centre[(join[1] + 1) % stars])])
    graph.add_edges_from(("hub", other) for other in centre)
    clusters = [{centre[number]} | {("leaf", number, leaf) for leaf in range(sizes[number])} for number in range(stars)]
    deleted = set(joins) | {"hub"}
    return graph, twoclub.Result("optimal", len(deleted), len(deleted), 0.0, deleted, clusters)


def test_a_large_graph_is_drawn_as_the_graph_of_its_clusters(tmp_path):
    graph, result = ring_of_stars()
    ax = twoclub.draw(graph, result)
    saved(ax, tmp_path / "clusters.png")
    discs = [c for c in ax.collections if isinstance(c, EllipseCollection) and c.get_label() == "_clusters"]
    assert len(discs) == 1 and len(discs[0].get_offsets()) == len(result.clusters)
    centres, radii = np.array(discs[0].get_offsets()), np.array(discs[0]._widths)  # half the widths given
    apart = np.linalg.norm(centres[:, None] - centres[None], axis=2) - (radii[:, None] + radii[None])
    assert (apart[~np.eye(len(radii), dtype=bool)] > 0).all()
    # A line for each two clusters a deleted node joins; the one joined twice the widest.
    links = [c for c in ax.collections if c.get_label() == "_links"]
    assert len(links) == 1 and len(links[0].get_segments()) == 25
    widths = links[0].get_linewidths()
    assert sorted(widths)[-1] > sorted(widths)[-2]
    # The hub touches every cluster: joined to each, not a line for each pair.
    spokes = [c for c in ax.collections if c.get_label() == "_hubs"]
    assert len(spokes) == 1 and len(spokes[0].get_segments()) == 25
    marks, _ = node_scatter(ax, "_deleted")
    assert len(marks) == len(result.deleted)
    assert any(text.startswith("deleted (27)") for text in legend_texts(ax))
    assert "27 deleted · 25 clusters · 3427 nodes" in ax.get_title()
    assert not [c for c in ax.collections if isinstance(c, PathCollection) and c.get_label() == "_clusters"]


def label_boxes(ax):
    renderer = ax.figure.canvas.get_renderer()
    return [text.get_window_extent(renderer) for text in ax.texts]


@pytest.mark.parametrize("graph", [nx.karate_club_graph(), nx.les_miserables_graph()], ids=["karate", "lesmis"])
@pytest.mark.parametrize("own", [True, False], ids=["own figure", "given axes"])
def test_labels_do_not_overlap_and_every_deleted_node_is_named(graph, own):
    result = twoclub.solve(graph)
    ax = None if own else plt.subplots(1, 2, figsize=(10, 5), layout="constrained")[1][0]
    ax = twoclub.draw(graph, result, ax=ax)
    ax.figure.canvas.draw()
    boxes = label_boxes(ax)
    assert len(boxes) >= 0.8 * len(graph)
    for index, box in enumerate(boxes):
        for other in boxes[index + 1:]:
            assert not box.overlaps(other)
    frame = ax.get_window_extent()
    assert all(frame.x0 <= box.x0 and box.x1 <= frame.x1 and frame.y0 <= box.y0 and box.y1 <= frame.y1
               for box in boxes)
    named = texts_of(ax)
    for node in result.deleted:
        assert str(node) in named or any(text.endswith("\u2026") and str(node).startswith(text[:-1])
                                         for text in named)


def test_a_label_is_shortened_so_that_no_other_starts_alike():
    shorter = twoclub._pictures._abbreviations(["SouthernMississippi", "SouthernMethodist", "Rice", "Kentucky"])
    assert shorter["SouthernMississippi"] == ["SouthernMi\u2026"]
    assert shorter["Kentucky"] == ["Kentu\u2026"]
    assert shorter["Rice"] == []


def grid_in_a_square(side):
    graph = nx.grid_2d_graph(side, side)
    pos = {node: np.array(node, dtype=float) / side for node in graph}
    return graph, pos, twoclub.Result("optimal", 0, 0, 0.0, set(), [set(graph)])


def karate_spring():
    graph = nx.karate_club_graph()
    return graph, nx.spring_layout(graph, seed=1), twoclub.solve(graph)


@pytest.mark.parametrize("picture", [karate_spring, lambda: grid_in_a_square(40)], ids=["karate", "grid"])
def test_nodes_at_given_positions_are_sized_to_their_room_and_the_margins_are_tight(picture):
    graph, given, result = picture()
    sizes = []
    for scale, shift in ((1.0, 0.0), (1000.0, 5e4)):
        pos = {node: point * scale + shift for node, point in given.items()}
        ax = twoclub.draw(graph, result, pos=pos, labels=False)
        size = [c for c in ax.collections if c.get_label() == "_clusters"][0].get_sizes()[0]
        sizes.append(size)
        points = np.array(list(pos.values()))
        span = np.ptp(points, axis=0)
        (left, right), (bottom, top) = ax.get_xlim(), ax.get_ylim()
        assert right - left < 1.25 * span[0] and top - bottom < 1.25 * span[1]
        # Two nodes their median nearest distance apart do not overlap.
        nearest = np.median(np.sort(np.linalg.norm(points[:, None] - points[None], axis=2), axis=1)[:, 1])
        ax.figure.canvas.draw()
        per_point = (ax.transData.transform((nearest, 0)) - ax.transData.transform((0, 0)))[0] * 72 / ax.figure.dpi
        assert np.sqrt(size) < per_point
    assert sizes[0] == pytest.approx(sizes[1])


def test_a_result_with_no_set_is_drawn_with_the_reason():
    graph = nx.path_graph(4)
    result = twoclub.solve(graph, keep=list(graph))
    ax = twoclub.draw(graph, result)
    assert "infeasible: no valid set keeps every node of keep" in texts_of(ax)


@pytest.mark.parametrize("result, message", [
    ("not a result", "result: expected a twoclub Result, got str"),
    (twoclub.Result("optimal", 0, 0, 0.0, set(), [{0, 1}]), "result: the node 2 is in no cluster"),
    (twoclub.Result("optimal", 1, 1, 0.0, {9}, [{0, 1, 2}]), "result: 9 is not a node of the graph"),
])
def test_draw_refuses_a_result_of_another_graph(result, message):
    with pytest.raises((TypeError, ValueError), match=message):
        twoclub.draw(nx.path_graph(3), result)


def test_plot_history_draws_both_bounds(karate, tmp_path):
    _, result = karate
    figure, ax = plt.subplots()
    assert twoclub.plot_history(result, ax) is ax
    assert [line.get_label() for line in ax.get_lines()] == ["lower bound", "upper bound (set found)"]
    figure.savefig(tmp_path / "history.png")
    assert (tmp_path / "history.png").read_bytes().startswith(PNG_MAGIC)


def test_plot_history_of_a_run_of_milliseconds_marks_the_meeting_and_shades_the_gap(tmp_path):
    result = twoclub.Result("optimal", 5, 5, 0.0042, set(), [], [(0.0021, 0, 7), (0.0025, 3, 7), (0.0031, 5, 5)])
    ax = twoclub.plot_history(result)
    saved(ax, tmp_path / "quick.png")
    assert ax.get_xlabel() == "milliseconds"
    left, right = ax.get_xlim()
    assert 0 <= left < 2.1 and 4.2 < right < 4.5
    lower = ax.get_lines()[0]
    assert list(lower.get_xdata()) == pytest.approx([2.1, 2.5, 3.1, 4.2])
    assert [c.get_label() for c in ax.collections if isinstance(c, PolyCollection)] == ["gap"]
    assert "bounds met at 3.1 ms" in legend_texts(ax)


@pytest.mark.parametrize("result, message", [
    (twoclub.Result("infeasible", None, None, 0.001, None, None), "infeasible: no valid set keeps every node of keep"),
    (twoclub.Result("time limit", None, None, 1.0, None, None), "no bound was found"),
    (twoclub.Result("optimal", 0, 0, 0.0, set(), [{0}]), "the bounds were found at once: lower 0, upper 0"),
])
def test_plot_history_without_bounds_says_why(result, message):
    ax = twoclub.plot_history(result)
    assert message in texts_of(ax)
    assert result.status in ax.get_title()


def test_a_result_read_back_from_the_command_lines_json_is_drawn_with_its_clusters():
    # twoclub-solve --json lists components, not clusters.
    graph = nx.path_graph(5)
    result = twoclub.Result.from_dict({"status": "optimal", "lower": 1, "upper": 1, "seconds": 0.0,
                                       "components": [], "deleted": [2]})
    ax = twoclub.draw(graph, result)
    assert "1 deleted · 2 clusters · 5 nodes" in ax.get_title()


def test_one_cluster_is_said_so():
    ax = twoclub.draw(nx.complete_graph(3), twoclub.solve(nx.complete_graph(3)))
    assert "0 deleted · 1 cluster · 3 nodes" in ax.get_title()


def test_the_legend_stands_outside_the_callers_axes(karate):
    graph, result = karate
    figure, ax = plt.subplots(figsize=(6, 6))
    twoclub.draw(graph, result, ax=ax)
    figure.canvas.draw()
    legend = ax.get_legend().get_window_extent()
    axes = ax.get_window_extent()
    assert legend.x0 >= axes.x1 - 1


def test_the_more_clusters_entry_takes_no_clusters_colour():
    graph = nx.disjoint_union_all([nx.path_graph(2) for _ in range(9)])
    result = twoclub.solve(graph)
    ax = twoclub.draw(graph, result)
    handles = ax.get_legend().legend_handles if hasattr(ax.get_legend(), "legend_handles") else ax.get_legend().legendHandles
    more = [h for h in handles if "more clusters" in h.get_label()]
    assert len(more) == 1
    assert to_rgb(more[0].get_markerfacecolor()) not in {to_rgb(c) for c in cluster_colours(9)}
