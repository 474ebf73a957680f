"""Pictures of an answer; matplotlib is imported only when one is drawn."""


def _axes(ax):
    if ax is not None:
        return ax
    import matplotlib.pyplot as plt
    return plt.figure().add_subplot()


def draw(graph, result, ax, **layout):
    import networkx
    from matplotlib import colormaps
    if result.clusters is None:
        raise ValueError("result: the run found no set to draw")
    ax = _axes(ax)
    colours = colormaps["tab10"]
    colour_of = {}
    for number, members in enumerate(result.clusters):
        for node in members:
            colour_of[node] = colours(number % colours.N)
    position = networkx.spring_layout(graph, seed=layout.pop("seed", 1), **layout)
    networkx.draw_networkx_edges(graph, position, ax=ax, alpha=0.3)
    nodes = list(graph)
    networkx.draw_networkx_nodes(graph, position, nodelist=nodes, ax=ax, node_size=120,
                                 node_color=[colour_of.get(node, "lightgrey") for node in nodes])
    ax.set_axis_off()
    return ax


def plot_history(result, ax):
    ax = _axes(ax)
    if result.history:
        seconds = [moment for moment, _, _ in result.history] + [result.seconds]
        lower = [bound for _, bound, _ in result.history]
        upper = [bound for _, _, bound in result.history]
        ax.step(seconds, lower + lower[-1:], where="post", label="lower bound")
        ax.step(seconds, upper + upper[-1:], where="post", label="upper bound (set found)")
        ax.legend()
    ax.set_xlabel("seconds")
    ax.set_ylabel("cost")
    return ax
