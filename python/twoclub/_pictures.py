"""Pictures of an answer; matplotlib is imported only when one is drawn.

draw() lays each cluster out on its own (by its distances, or a spring
layout, scaled to a disc whose area grows with its members) and packs the
discs in rows, largest first, so that a cluster reads as one group; the
deleted nodes are then put in the room between the discs, near the nodes
they touch; the labels go one by one where their boxes meet no node and
no label before them. Over a few thousand nodes it draws the graph of
clusters instead: each cluster one disc, joined where deleted nodes or
edges join them, each connected part laid out on its own.
"""

import colorsys
import math
import os
from collections.abc import Mapping

from ._graphs import networkx_graph

LABELS_UP_TO = 100      # nodes named by default up to this many
SUMMARY_OVER = 2000     # the graph of clusters drawn over this many nodes
DELETED_FACE = "white"
DELETED_EDGE = "#1a1a1a"
EDGE_GREY = "#9a9a9a"
LIGHTNESS = (0.32, 0.68, 0.45, 0.58, 0.26, 0.74)  # of the colours past the palettes, round by round
EVEN_LAYOUT_UP_TO = 60   # clusters up to this many laid out by their distances
SPACING = 1.0           # the distance between two nodes of a cluster, in layout units
GAP = 1.5               # the room between two cluster discs
DISC_ROOM = 0.45        # the disc drawn behind a cluster reaches this far past its nodes
APART_UP_TO = 1500      # discs of parts up to this many nodes pushed apart
HUB_OVER = 12           # a deleted node touching more clusters is drawn joined to each, not linking each pair
LABEL_GAP = 1.0         # points kept between a label and the other labels


def _axes(ax, size=(8.0, 6.0)):
    if ax is not None:
        return ax
    import matplotlib.pyplot as plt
    return plt.figure(figsize=size, layout="constrained").add_subplot()


def cluster_colours(count):
    """`count` colours, distinct as far as a palette goes: matplotlib's
    qualitative palettes without their greys, then the same hues darker
    and lighter in turn; none is white or grey, the deleted nodes' style."""
    from matplotlib import colormaps
    from matplotlib.colors import to_rgb
    base = []
    for name, skip in (("tab10", {7}), ("Dark2", {7}), ("tab20", {15}), ("Set1", {5, 8})):
        palette = colormaps[name]
        indices = range(1, palette.N, 2) if name == "tab20" else range(palette.N)
        base += [to_rgb(palette(i)) for i in indices if i not in skip]
    colours = []
    for number in range(count):
        red, green, blue = base[number % len(base)]
        turn = number // len(base)
        if turn:
            hue, _, saturation = colorsys.rgb_to_hls(red, green, blue)
            # Darker, lighter, ... and the hue turned a little each round:
            # kept off white and black, and no two alike.
            lightness = LIGHTNESS[(turn - 1) % len(LIGHTNESS)]
            hue = (hue + 0.047 * turn) % 1.0
            red, green, blue = colorsys.hls_to_rgb(hue, lightness, max(saturation, 0.45))
        colours.append((red, green, blue))
    return colours


def _ink(colour):
    """Black or white, whichever reads on `colour`."""
    red, green, blue = colour[:3]
    return "black" if 0.299 * red + 0.587 * green + 0.114 * blue > 0.55 else "white"


def _radius(size):
    """The radius of the disc of a cluster of `size` nodes."""
    return 0.0 if size <= 1 else SPACING * 0.62 * math.sqrt(size)


def _pack(radii, aspect=1.35):
    """Centres for discs of the given radii, in the order given (largest
    first): in rows, the whole about `aspect` times as wide as high, the
    smaller discs stacked in columns beside the large ones of their row."""
    sizes = [2 * r + GAP for r in radii]
    if not sizes:
        return []
    width = max(max(sizes), math.sqrt(sum(d * d for d in sizes) * aspect))
    centres = []
    top = 0.0
    row_height = None
    column_x = column_width = column_used = 0.0
    for d in sizes:
        if row_height is None:
            row_height, column_x, column_width, column_used = d, 0.0, d, 0.0
        elif column_used + d <= row_height + 1e-9 and d <= column_width + 1e-9:
            pass  # below the last disc of the column
        elif column_x + column_width + d <= width + 1e-9:
            column_x, column_width, column_used = column_x + column_width, d, 0.0
        else:
            top -= row_height
            row_height, column_x, column_width, column_used = d, 0.0, d, 0.0
        centres.append((column_x + column_width / 2, top - column_used - d / 2))
        column_used += d
    return centres


def _cluster_positions(graph, clusters, seed, layout):
    """Node positions with each cluster in its disc; the discs' centres and radii."""
    import networkx
    import numpy
    radii = [_radius(len(members)) for members in clusters]
    centres = _pack(radii)
    position = {}
    for members, (cx, cy), radius in zip(clusters, centres, radii):
        if len(members) == 1:
            position[next(iter(members))] = numpy.array([cx, cy])
            continue
        order = sorted(members, key=_order_key)
        if len(order) == 2:
            spread = {order[0]: numpy.array([-1.0, 0.0]), order[1]: numpy.array([1.0, 0.0])}
        else:
            spread = _spread(networkx, graph.subgraph(order), order, seed, layout)
        position.update(_in_disc(spread, order, (cx, cy), radius))
    return position, centres, radii


def _in_disc(spread, order, centre, radius):
    """The positions `spread` of the nodes of `order`, centred on `centre`
    and scaled so that the farthest lies `radius` from it."""
    import numpy
    points = numpy.array([spread[node] for node in order], dtype=float)
    points -= points.mean(axis=0)
    far = numpy.sqrt((points ** 2).sum(axis=1)).max()
    points *= radius / far if far > 0 else 0.0
    return {node: point + centre for node, point in zip(order, points)}


def _spread(networkx, cluster, order, seed, layout):
    if len(order) <= EVEN_LAYOUT_UP_TO and not layout:
        # Spaced by their distances, 1 or 2 in a cluster: evenly, where a
        # spring layout would crowd the dense middle of a cluster.
        try:
            return networkx.kamada_kawai_layout(cluster, pos=networkx.circular_layout(order))
        except ImportError:
            pass  # it needs SciPy
    return networkx.spring_layout(cluster, seed=seed, **layout)


def _order_key(node):
    return (type(node).__name__, str(node))


def _free_slots(discs, wanted):
    """Points of a hexagonal lattice a node's room apart that lie in no
    disc, over the discs' box widened until there are `wanted` of them."""
    import numpy
    step = SPACING
    centres = numpy.array([centre for centre, _ in discs], dtype=float).reshape(-1, 2)
    reach = numpy.array([radius for _, radius in discs], dtype=float) + 0.5 * SPACING
    low = (centres - reach[:, None]).min(axis=0) if len(discs) else numpy.zeros(2)
    high = (centres + reach[:, None]).max(axis=0) if len(discs) else numpy.zeros(2)
    margin = step
    while True:
        ys = numpy.arange(low[1] - margin, high[1] + margin + 1e-9, step * math.sqrt(3) / 2)
        xs = numpy.arange(low[0] - margin, high[0] + margin + 1e-9, step)
        grid = numpy.array([(x + (row % 2) * step / 2, y) for row, y in enumerate(ys) for x in xs], dtype=float)
        free = numpy.ones(len(grid), dtype=bool)
        for centre, radius in zip(centres, reach):
            free &= ((grid - centre) ** 2).sum(axis=1) > radius ** 2
        slots = grid[free]
        if len(slots) >= wanted:
            return slots
        margin += 2 * step


def _place_deleted(graph, position, deleted, discs):
    """Puts each deleted node on the free spot nearest to the centre of the
    nodes it touches: between the clusters' discs, apart from the others,
    those with the most neighbours drawn placed first."""
    import numpy
    if not deleted:
        return position
    target = {}
    waiting = sorted(deleted, key=_order_key)
    for _ in range(3):
        still = []
        for node in waiting:
            near = [position.get(other, target.get(other)) for other in graph[node]]
            near = [point for point in near if point is not None]
            if near:
                target[node] = numpy.mean(near, axis=0)
            else:
                still.append(node)
        waiting = still
    middle = numpy.mean(list(position.values()), axis=0) if position else numpy.zeros(2)
    for node in waiting:
        target[node] = middle  # touching nothing drawn
    slots = _free_slots(discs, 2 * len(deleted))
    taken = numpy.zeros(len(slots), dtype=bool)
    placed = dict(position)
    order = sorted(deleted, key=lambda node: (-sum(other in position for other in graph[node]), _order_key(node)))
    for node in order:
        distance = ((slots - target[node]) ** 2).sum(axis=1)
        distance[taken] = numpy.inf
        best = int(numpy.argmin(distance))
        taken[best] = True
        placed[node] = slots[best]
    return placed


def _lay_out(figure):
    """Places the axes, title and legend as the figure will be drawn."""
    if hasattr(figure, "draw_without_rendering"):
        figure.draw_without_rendering()
    else:
        figure.canvas.draw()


def _points_per_unit(ax, xs, ys, unit=SPACING):
    """Points per layout unit once the limits fit xs and ys, aspect equal,
    with the figure laid out (title and legend in place)."""
    figure = ax.figure
    _lay_out(figure)
    box = ax.get_position()
    width = figure.get_figwidth() * box.width * 72
    height = figure.get_figheight() * box.height * 72
    span_x = max(max(xs) - min(xs), unit)
    span_y = max(max(ys) - min(ys), unit)
    return min(width / span_x, height / span_y)


def _nearest_distance(points):
    """The median distance from a point to its nearest other point, that is
    the room a node has in a picture of these points; 1 for fewer than two
    apart."""
    import numpy
    points = numpy.unique(numpy.asarray(points, dtype=float).reshape(-1, 2), axis=0)
    if len(points) < 2:
        return 1.0
    nearest = numpy.empty(len(points))
    for start in range(0, len(points), 512):
        block = points[start:start + 512]
        squares = ((block[:, None, :] - points[None, :, :]) ** 2).sum(axis=2)
        squares[numpy.arange(len(block)), numpy.arange(start, start + len(block))] = numpy.inf
        nearest[start:start + len(block)] = squares.min(axis=1)
    return float(numpy.sqrt(numpy.median(nearest)))


def _set_limits(ax, xs, ys, margin):
    ax.set_xlim(min(xs) - margin, max(xs) + margin)
    ax.set_ylim(min(ys) - margin, max(ys) + margin)
    ax.set_aspect("equal", adjustable="box")
    ax.set_axis_off()


def _title(result, nodes):
    parts = [result.status]
    if result.lower is not None or result.upper is not None:
        bounds = f"lower bound {result.lower}, upper bound {result.upper}"
        if result.gap:
            bounds += f" (gap {result.gap})"
        parts.append(bounds)
    first = " · ".join(parts)
    if result.deleted is None:
        return f"{first}\n{nodes} nodes; no set found"
    count = len(result.clusters)
    return f"{first}\n{len(result.deleted)} deleted · {count} cluster{'' if count == 1 else 's'} · {nodes} nodes"


def _check_result(graph, result):
    from . import Result
    if not isinstance(result, Result):
        raise TypeError(f"result: expected a twoclub Result, got {type(result).__name__}")
    if result.clusters is None:
        return
    seen = set(result.deleted)
    for members in result.clusters:
        seen |= members
    for node in seen:
        if node not in graph:
            raise ValueError(f"result: {node!r} is not a node of the graph; is it the result of another graph?")
    for node in graph:
        if node not in seen:
            raise ValueError(f"result: the node {node!r} is in no cluster and not deleted; "
                             "is it the result of another graph?")


def _nodes(count):
    return "1 node" if count == 1 else f"{count} nodes"


def _legend_handles(colours, clusters, deleted, marker_size):
    from matplotlib.lines import Line2D
    handles = []
    shown = len(clusters) if len(clusters) <= 7 else 6  # "1 more cluster" would name no fewer
    for number in range(shown):
        handles.append(Line2D([], [], linestyle="", marker="o", markersize=marker_size, markeredgecolor="white",
                              markerfacecolor=colours[number], label=f"cluster {number + 1}: {_nodes(len(clusters[number]))}"))
    if len(clusters) > shown:
        rest = sum(len(members) for members in clusters[shown:])
        # Grey and small: the clusters it stands for have colours of their own.
        handles.append(Line2D([], [], linestyle="", marker="o", markersize=marker_size * 0.6, markeredgecolor="white",
                              markerfacecolor=EDGE_GREY,
                              label=f"{len(clusters) - shown} more clusters: {_nodes(rest)}"))
    handles.append(Line2D([], [], linestyle="", marker="o", markersize=marker_size, markeredgewidth=1.6,
                          markerfacecolor=DELETED_FACE, markeredgecolor=DELETED_EDGE,
                          label=f"deleted ({len(deleted)})"))
    return handles


def _legend(ax, handles, own):
    """Beside the axes, never over the nodes: on a figure of draw's own its
    layout makes room; on the caller's axes it stands to their right."""
    ax.legend(handles=handles, loc="upper left", bbox_to_anchor=(1.0, 1.0), frameon=False, fontsize=9 if own else 8,
              borderaxespad=0.3)


def _label_texts(labels, nodes, summary):
    if labels is None:
        return {} if summary or len(nodes) > LABELS_UP_TO else {node: str(node) for node in nodes}
    if labels is True:
        return {} if summary else {node: str(node) for node in nodes}
    if labels is False:
        return {}
    if isinstance(labels, Mapping):
        return {node: str(text) for node, text in labels.items()}
    raise TypeError(f"labels: expected None, True, False or a mapping node -> text, got {type(labels).__name__}")


def _with_clusters(graph, result):
    """A result read back without its clusters (twoclub-solve's --json
    lists components, not clusters): the clusters its deleted set leaves."""
    import dataclasses
    import networkx
    if result.clusters is not None or result.deleted is None:
        return result
    rest = graph.subgraph(node for node in graph if node not in result.deleted)
    clusters = sorted((set(members) for members in networkx.connected_components(rest)), key=lambda c: -len(c))
    return dataclasses.replace(result, clusters=clusters)


def draw(graph, result, ax, *, labels, summary, pos, seed, columns, layout):
    graph = networkx_graph(graph, *columns)
    from . import Result
    if isinstance(result, Result):
        result = _with_clusters(graph, result)
    _check_result(graph, result)
    if summary is None:
        summary = len(graph) > SUMMARY_OVER
    texts = _label_texts(labels, list(graph), summary and pos is None)
    if result.clusters is None:
        return _draw_unsplit(graph, result, ax, texts, pos, seed, layout)
    if summary and pos is None:
        return _draw_cluster_graph(graph, result, ax, seed)
    return _draw_nodes(graph, result, ax, texts, pos, seed, layout)


def _figure_size(xs, ys, nodes):
    width = min(16.0, 7.0 + math.sqrt(nodes) / 4)
    span_x = max(max(xs) - min(xs), 1.0)
    span_y = max(max(ys) - min(ys), 1.0)
    height = min(16.0, max(4.5, (width - 2.5) * span_y / span_x + 0.9))
    return width, height


def _draw_nodes(graph, result, ax, texts, pos, seed, layout):
    import numpy
    from matplotlib.collections import LineCollection
    from matplotlib.patches import Circle
    clusters = result.clusters
    deleted = result.deleted
    colours = cluster_colours(len(clusters))
    discs = None
    if pos is not None:
        missing = [node for node in graph if node not in pos]
        if missing:
            raise ValueError(f"pos: no position for the node {missing[0]!r}")
        position = {node: numpy.asarray(pos[node], dtype=float) for node in graph}
        unit = _nearest_distance(list(position.values()))
    else:
        unit = SPACING
        layout = dict(layout)
        for name in ("pos", "fixed", "scale", "center", "dim"):
            if name in layout:
                raise TypeError(f"draw: {name}= is chosen by draw itself")
        position, centres, radii = _cluster_positions(graph, clusters, seed, layout)
        discs = [(centre, radius + DISC_ROOM if len(members) > 1 else 0.3 * SPACING)
                 for centre, radius, members in zip(centres, radii, clusters)]
        position = _place_deleted(graph, position, deleted, discs)
        discs = [disc for disc, members in zip(discs, clusters) if len(members) > 1]
    nodes = list(graph)
    xs = [position[node][0] for node in nodes] or [0.0]
    ys = [position[node][1] for node in nodes] or [0.0]
    for (x, y), radius in discs or []:
        xs += [x - radius, x + radius]
        ys += [y - radius, y + radius]
    own = ax is None
    ax = _axes(ax, _figure_size(xs, ys, len(nodes)))
    _set_limits(ax, xs, ys, unit * 0.6)
    _legend(ax, _legend_handles(colours, clusters, deleted, 8), own)
    ax.set_title(_title(result, len(nodes)), fontsize=10)
    per_unit = _points_per_unit(ax, xs, ys, unit)
    diameter = min(22.0, max(3.0, 0.5 * unit * per_unit))
    cluster_of = {}
    for number, members in enumerate(clusters):
        for node in members:
            cluster_of[node] = number
    if discs:
        for (centre, radius), number in zip(discs, (n for n, m in enumerate(clusters) if len(m) > 1)):
            ax.add_patch(Circle(centre, radius, facecolor=colours[number], alpha=0.09,
                                edgecolor=colours[number], linewidth=1.0, zorder=0))
    inside, touching, inside_colours = [], [], []
    for u, v in graph.edges():
        segment = (position[u], position[v])
        if u in cluster_of and v in cluster_of:
            inside.append(segment)
            inside_colours.append(colours[cluster_of[u]])
        else:
            touching.append(segment)
    width = min(1.2, max(0.3, diameter / 14))
    ax.add_collection(LineCollection(touching, colors=EDGE_GREY, linewidths=width * 0.8,
                                     alpha=0.55 if len(touching) < 300 else 0.35,
                                     linestyles=(0, (3, 2)), zorder=1))
    ax.add_collection(LineCollection(inside, colors=inside_colours, linewidths=width, alpha=0.6, zorder=1))
    kept = [node for node in nodes if node in cluster_of]
    if kept:
        ax.scatter([position[n][0] for n in kept], [position[n][1] for n in kept], s=diameter ** 2,
                   c=[colours[cluster_of[n]] for n in kept], edgecolors="white", linewidths=0.6, zorder=2,
                   label="_clusters")
    gone = [node for node in nodes if node in deleted]
    if gone:
        ax.scatter([position[n][0] for n in gone], [position[n][1] for n in gone], s=diameter ** 2,
                   facecolors=DELETED_FACE, edgecolors=DELETED_EDGE, linewidths=max(1.0, diameter / 10),
                   zorder=3, label="_deleted")
    font = min(9.0, max(6.0, diameter * 0.5))
    # The deleted nodes named first, then the nodes with the most neighbours.
    order = sorted(texts, key=lambda node: (node not in deleted, -graph.degree(node) if node in graph else 0,
                                            _order_key(node)))
    _place_labels(ax, [(node, texts[node]) for node in order if node in position], position, diameter, font,
                  deleted)
    return ax


def _renderer(figure):
    canvas = figure.canvas
    return canvas.get_renderer() if hasattr(canvas, "get_renderer") else figure._get_renderer()


def _abbreviations(texts):
    """Each text's shorter forms, longest first: its first 8 or 5
    characters and an ellipsis, kept long enough that no other text starts
    the same way."""
    ordered = sorted(set(texts))
    shorter = {}
    for index, text in enumerate(ordered):
        # A text's longest common start with another is with a neighbour in sorted order.
        common = max((len(os.path.commonprefix([text, other]))
                      for other in ordered[max(0, index - 1):index] + ordered[index + 1:index + 2]), default=0)
        keeps = sorted({max(keep, common + 1) for keep in (8, 5)}, reverse=True)
        shorter[text] = [text[:keep] + "\u2026" for keep in keeps if keep + 1 < len(text)]
    return shorter


def _place_labels(ax, labelled, position, diameter, font, deleted):
    """Names each node of `labelled` (pairs node, text, the first placed
    first) beside its node where its box meets no node and no label placed
    before it, inside the axes: above, below, beside or at a corner, then
    in shorter forms; a label with no room anywhere is left out, but for
    those of the deleted nodes, which may cover other nodes."""
    import matplotlib.patheffects as effects
    import numpy
    if not labelled:
        return
    _lay_out(ax.figure)
    renderer = _renderer(ax.figure)
    pixels = ax.figure.dpi / 72
    points = numpy.array(list(position.values()), dtype=float).reshape(-1, 2)
    centres = ax.transData.transform(points)
    reach = 0.5 * diameter * pixels
    nodes = numpy.hstack([centres - reach, centres + reach])
    placed = numpy.empty((0, 4))
    frame = ax.get_window_extent(renderer)
    gap = LABEL_GAP * pixels
    halo = [effects.withStroke(linewidth=2.2, foreground="white")]
    shorter = _abbreviations([text for _, text in labelled])
    for node, full in labelled:
        x, y = ax.transData.transform(numpy.asarray(position[node], dtype=float))
        label = ax.annotate(full, position[node], xytext=(0, 0), textcoords="offset points", ha="left",
                            va="bottom", fontsize=font, zorder=4, path_effects=halo, annotation_clip=False)
        label.set_in_layout(False)  # placed for the layout as it stands
        box = None
        # Near the node, then a line farther, then in shorter forms; a
        # deleted node's name over other nodes rather than not at all.
        tries = [(text, away, nodes) for text in [full] + shorter[full] for away in (reach + gap, 2 * reach + 3 * gap)]
        if node in deleted:
            tries.append((min([full] + shorter[full], key=len), reach + gap, nodes[:0]))
        for text, away, obstacles in tries:
            label.set_text(text)
            extent = label.get_window_extent(renderer)
            box = _free_box(extent.width, extent.height, x, y, away, gap, obstacles, placed, frame)
            if box is not None:
                break
        if box is None:
            label.remove()
            continue
        label.xyann = ((box[0] - x) / pixels, (box[1] - y) / pixels)
        placed = numpy.vstack([placed, box])


def _free_box(width, height, x, y, away, gap, nodes, placed, frame):
    """The first of the candidate boxes around (x, y) that stays in the
    frame and keeps `gap` from every box of nodes and placed, or None."""
    import numpy
    corner = away * 0.72
    lefts = (x - width / 2, x - width / 2, x + away, x - away - width, x + corner, x - corner - width,
             x + corner, x - corner - width, x - width * 0.15, x - width * 0.85, x - width * 0.15, x - width * 0.85)
    bottoms = (y + away, y - away - height, y - height / 2, y - height / 2, y + corner, y + corner,
               y - corner - height, y - corner - height, y + away, y + away, y - away - height, y - away - height)
    for left, bottom in zip(lefts, bottoms):
        box = numpy.array([left, bottom, left + width, bottom + height])
        if box[0] < frame.x0 or box[1] < frame.y0 or box[2] > frame.x1 or box[3] > frame.y1:
            continue
        if _meets(box, nodes, 0.0) or _meets(box, placed, gap):
            continue
        return box
    return None


def _meets(box, boxes, gap):
    return bool(((box[0] < boxes[:, 2] + gap) & (box[2] > boxes[:, 0] - gap)
                 & (box[1] < boxes[:, 3] + gap) & (box[3] > boxes[:, 1] - gap)).any())


def _cluster_links(graph, clusters, deleted):
    """The graph of clusters, on their numbers: an edge between two clusters
    weighs the input's edges between them and the deleted nodes that touch
    both. The deleted nodes that touch more than HUB_OVER clusters link no
    pair: they are nodes of it themselves, ("deleted", node), joined to
    each cluster they touch. With each deleted node, the clusters it touches."""
    import networkx
    cluster_of = {node: number for number, members in enumerate(clusters) for node in members}
    links = networkx.Graph()
    links.add_nodes_from(range(len(clusters)))

    def link(first, second):
        if links.has_edge(first, second):
            links[first][second]["weight"] += 1
        else:
            links.add_edge(first, second, weight=1)

    for u, v in graph.edges():
        if u in cluster_of and v in cluster_of and cluster_of[u] != cluster_of[v]:
            link(cluster_of[u], cluster_of[v])
    touched = {}
    for node in sorted(deleted, key=_order_key):
        touched[node] = sorted({cluster_of[other] for other in graph[node] if other in cluster_of})
        if len(touched[node]) > HUB_OVER:
            for number in touched[node]:
                link(("deleted", node), number)
            continue
        for index, first in enumerate(touched[node]):
            for second in touched[node][index + 1:]:
                link(first, second)
    return links, touched


def _component_positions(networkx, graph, seed, room):
    """Each connected part of the graph laid out on its own, in a disc
    whose area grows with its nodes, its nodes' discs (radii `room`, none
    for those it lacks) then pushed apart; the parts packed in rows,
    largest first."""
    import numpy
    parts = sorted((sorted(part, key=_order_key) for part in networkx.connected_components(graph)),
                   key=lambda part: (-len(part), _order_key(part[0])))
    laid = []
    for part in parts:
        radii = numpy.array([room.get(node, 0.0) for node in part])
        if len(part) == 1:
            points = numpy.zeros((1, 2))
        else:
            # Each round costs the square of the nodes: fewer of them for the largest parts.
            rounds = int(min(80, max(10, 80 * (1500 / len(part)) ** 2)))
            spread = networkx.spring_layout(graph.subgraph(part), seed=seed, iterations=rounds)
            placed = _in_disc(spread, part, (0.0, 0.0), _radius(len(part)))
            points = _apart(numpy.array([placed[node] for node in part]), radii)
        laid.append((part, points, float((numpy.sqrt((points ** 2).sum(axis=1)) + radii).max())))
    laid.sort(key=lambda one: -one[2])
    position = {}
    for (part, points, _), centre in zip(laid, _pack([extent for _, _, extent in laid])):
        position.update(zip(part, points + centre))
    return position


def _apart(points, radii, rounds=25):
    """The points moved, a few rounds, until the discs of these radii
    around them overlap no more (or hardly); more than APART_UP_TO points
    are left as they are."""
    import numpy
    if len(points) > APART_UP_TO or not radii.any():
        return points
    points = points.copy()
    need = radii[:, None] + radii[None, :] + 0.1 * SPACING
    numpy.fill_diagonal(need, 0.0)
    # Two points at one place are told apart by their order.
    points += numpy.arange(len(points))[:, None] * 1e-9
    for _ in range(rounds):
        delta = points[:, None, :] - points[None, :, :]
        distance = numpy.sqrt((delta ** 2).sum(axis=2))
        overlap = need - distance
        overlap[overlap < 0] = 0.0
        if not overlap.any():
            break
        numpy.fill_diagonal(distance, 1.0)
        points += (delta * (0.5 * overlap / distance)[:, :, None]).sum(axis=1) * 0.5
    return points


def _draw_cluster_graph(graph, result, ax, seed):
    """One disc per cluster, its area its members, the largest in their
    colours and the rest grey; a line between two clusters as wide as the
    links between them; a small hollow mark for each deleted node that
    joins clusters, between those it joins."""
    import networkx
    import numpy
    from matplotlib.collections import EllipseCollection, LineCollection
    from matplotlib.colors import to_rgb
    from matplotlib.lines import Line2D
    clusters = result.clusters
    deleted = result.deleted
    links, touched = _cluster_links(graph, clusters, deleted)
    shown = len(clusters) if len(clusters) <= 7 else 6
    colours = cluster_colours(shown) + [to_rgb(EDGE_GREY)] * (len(clusters) - shown)
    sizes = numpy.array([len(members) for members in clusters], dtype=float)
    # The typical cluster's disc fills half the room of a node of the layout.
    scale = 0.25 * SPACING / math.sqrt(numpy.median(sizes)) if len(sizes) else 1.0
    radii = scale * numpy.sqrt(sizes)
    position = _component_positions(networkx, links, seed, dict(enumerate(radii)))
    points = numpy.array([position[number] for number in range(len(clusters))], dtype=float).reshape(-1, 2)
    joining = [node for node in touched if len(touched[node]) > 1]
    marks = numpy.array([position[("deleted", node)] if ("deleted", node) in position
                         else points[touched[node]].mean(axis=0) for node in joining], dtype=float).reshape(-1, 2)
    edge = numpy.vstack([points - radii[:, None], points + radii[:, None], marks]) if len(points) else marks
    xs, ys = list(edge[:, 0]) or [0.0], list(edge[:, 1]) or [0.0]
    own = ax is None
    ax = _axes(ax, _figure_size(xs, ys, len(links)))
    _set_limits(ax, xs, ys, 2 * scale)
    handles = _legend_handles(colours, clusters, deleted, 8)
    handles[-1] = Line2D([], [], linestyle="", marker="o", markersize=5, markeredgewidth=1.0,
                         markerfacecolor=DELETED_FACE, markeredgecolor=DELETED_EDGE,
                         label=f"deleted ({len(deleted)}), marked where\none joins clusters ({len(joining)})")
    handles.insert(-1, Line2D([], [], color=EDGE_GREY, linewidth=2.0,
                              label="joined by a deleted node\nor an edge (width = links)"))
    _legend(ax, handles, own)
    ax.set_title(_title(result, len(graph)) + "\none disc per cluster, its area its members", fontsize=10)
    per_unit = _points_per_unit(ax, xs, ys, scale)
    pairs = [(a, b) for a, b in links.edges() if not isinstance(a, tuple) and not isinstance(b, tuple)]
    if pairs:
        pairs.sort(key=lambda pair: links.edges[pair]["weight"])
        most = max(links.edges[pair]["weight"] for pair in pairs)
        widths = [0.5 + 2.5 * math.sqrt((links.edges[pair]["weight"] - 1) / most) for pair in pairs]
        ax.add_collection(LineCollection([(position[a], position[b]) for a, b in pairs], colors=EDGE_GREY,
                                         linewidths=widths, alpha=0.7 if len(pairs) < 1000 else 0.4, zorder=1,
                                         label="_links"))
    spokes = [(position[a], position[b]) for a, b in links.edges() if isinstance(a, tuple) or isinstance(b, tuple)]
    if spokes:
        ax.add_collection(LineCollection(spokes, colors=DELETED_EDGE, linewidths=0.4, alpha=0.35,
                                         linestyles=(0, (3, 2)), zorder=1, label="_hubs"))
    if clusters:
        ax.add_collection(EllipseCollection(2 * radii, 2 * radii, numpy.zeros(len(radii)), units="x", offsets=points,
                                            offset_transform=ax.transData, facecolors=colours,
                                            edgecolors="white", linewidths=0.5, zorder=2, label="_clusters"))
    if joining:
        mark = max(2.5, min(6.0, 1.2 * scale * per_unit))
        ax.scatter(marks[:, 0], marks[:, 1], s=mark ** 2, facecolors=DELETED_FACE, edgecolors=DELETED_EDGE,
                   linewidths=0.7, zorder=3, label="_deleted")
    for number, ((x, y), radius) in enumerate(zip(points, radii)):
        if 2 * radius * per_unit >= 24:
            ax.text(x, y, str(len(clusters[number])), ha="center", va="center", fontsize=7,
                    color=_ink(colours[number]), zorder=4)
    return ax


def _draw_unsplit(graph, result, ax, texts, pos, seed, layout):
    """A result with no set: the graph as it is, and why."""
    import networkx
    from matplotlib.collections import LineCollection
    ax = _axes(ax)
    ax.set_axis_off()
    if len(graph) <= SUMMARY_OVER and len(graph):
        position = pos if pos is not None else networkx.spring_layout(graph, seed=seed, **layout)
        ax.add_collection(LineCollection([(position[u], position[v]) for u, v in graph.edges()], colors=EDGE_GREY,
                                         linewidths=0.6, alpha=0.6, zorder=1))
        ax.scatter([p[0] for p in position.values()], [p[1] for p in position.values()], s=30, c="#6b8fb3",
                   edgecolors="white", linewidths=0.5, zorder=2)
        ax.autoscale_view()
        _place_labels(ax, [(node, text) for node, text in texts.items() if node in position], position,
                      math.sqrt(30), 8, set())
    why = ("infeasible: no valid set keeps every node of keep" if result.status == "infeasible"
           else f"{result.status}: the run found no set that keeps every node of keep")
    ax.text(0.5, 0.02, why, transform=ax.transAxes, ha="center", va="bottom", fontsize=10,
            bbox={"facecolor": "white", "edgecolor": "#cc4444", "boxstyle": "round"})
    ax.set_title(_title(result, len(graph)), fontsize=10)
    return ax


def _duration(seconds):
    if seconds < 1:
        return f"{seconds * 1000:.3g} ms"
    if seconds < 120:
        return f"{seconds:.3g} s"
    return f"{int(seconds // 60)} min {seconds % 60:.0f} s"


def plot_history(result, ax):
    from matplotlib.ticker import MaxNLocator
    ax = _axes(ax)
    history = [tuple(moment) for moment in result.history]
    title = result.status
    if result.lower is not None or result.upper is not None:
        title += f": lower bound {result.lower}, upper bound {result.upper}"
    ax.set_title(f"{title} after {_duration(result.seconds)}", fontsize=10)
    if not history:
        if result.status == "infeasible":
            why = "infeasible: no valid set keeps every node of keep"
        elif result.lower is not None or result.upper is not None:
            why = f"the bounds were found at once: lower {result.lower}, upper {result.upper}"
        else:
            why = "no bound was found"
        ax.text(0.5, 0.5, why, transform=ax.transAxes, ha="center", va="center", fontsize=11,
                bbox={"facecolor": "white", "edgecolor": "#cc4444", "boxstyle": "round"})
        ax.set_xticks([])
        ax.set_yticks([])
        ax.set_xlabel("time")
        ax.set_ylabel("cost")
        return ax
    end = max(result.seconds, history[-1][0])
    scale, unit = (1000.0, "milliseconds") if end < 1 else (1.0, "seconds")
    times = [moment * scale for moment, _, _ in history] + [end * scale]
    lower = [bound for _, bound, _ in history]
    upper = [bound for _, _, bound in history]
    lower, upper = lower + lower[-1:], upper + upper[-1:]
    events = slice(0, len(history))
    ax.fill_between(times, lower, upper, step="post", color="#f2a541", alpha=0.25, linewidth=0, label="gap")
    # The upper bound wider and under the lower one: both show where they meet.
    ax.step(times, lower, where="post", color="#2b6cb0", marker="o", markersize=4, markevery=events,
            linewidth=1.5, zorder=3, label="lower bound")
    ax.step(times, upper, where="post", color="#c0392b", marker="s", markersize=5, markevery=events,
            linewidth=3.5, alpha=0.8, zorder=2, label="upper bound (set found)")
    met = next((moment for moment, low, high in history if low == high), None)
    if met is not None:
        ax.vlines(met * scale, 0, 1, transform=ax.get_xaxis_transform(), colors="#2e7d32", linestyles="--",
                  linewidth=1.2, label=f"bounds met at {_duration(met)}")
    first = times[0]
    last = times[-1]
    if first > 0 and last / first > 50:
        # Bounds that move over orders of magnitude of time: each gets its room.
        ax.set_xscale("log")
        ax.set_xlim(first / 1.5, last * 1.2)
    else:
        span = last - first
        left = 0.0 if first <= 0.3 * last else first - max(span * 0.08, last * 0.005)
        ax.set_xlim(left, last + max((last - left) * 0.04, last * 0.005, 1e-9))
    low, high = min(lower), max(upper)
    pad = max(1.0, (high - low) * 0.08)
    ax.set_ylim(max(0, low - pad) if low >= 0 else low - pad, high + pad)
    ax.yaxis.set_major_locator(MaxNLocator(integer=True))
    ax.set_xlabel(unit)
    ax.set_ylabel("cost")
    ax.legend(fontsize=9)
    return ax
