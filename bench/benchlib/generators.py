"""Seeded graph generators. Each takes its size and a random.Random (where
it draws anything) and returns the edges as pairs of vertex numbers; the
same seed gives the same graph."""

import math

# ---------------------------------------------------------------- families of growing size


def sparse(n, rng):
    """n vertices, 1.5 n distinct random edges (average degree 3)."""
    edges = set()
    target = min(n * 3 // 2, n * (n - 1) // 2)
    while len(edges) < target:
        a, b = rng.randrange(n), rng.randrange(n)
        if a != b:
            edges.add((min(a, b), max(a, b)))
    return sorted(edges)


def clusters(n, rng, size=8, p_in=0.3):
    """Clusters of `size` vertices, each a 2-club (a star through its first
    vertex plus random inner edges), with n/8 inner edges removed and n/8
    random edges added between clusters."""
    edges = set()
    for base in range(0, n, size):
        members = list(range(base, min(base + size, n)))
        for v in members[1:]:
            edges.add((members[0], v))
        for i, u in enumerate(members[1:], 1):
            for v in members[i + 1:]:
                if rng.random() < p_in:
                    edges.add((u, v))
    noise = max(1, n // 8)
    inner = sorted(edges)
    for e in rng.sample(inner, min(noise, len(inner))):
        edges.discard(e)
    added = 0
    while added < noise and n > size:
        a, b = rng.randrange(n), rng.randrange(n)
        if a // size != b // size and (min(a, b), max(a, b)) not in edges:
            edges.add((min(a, b), max(a, b)))
            added += 1
    return sorted(edges)


def lattice_edges(w):
    """The lines of a w x w lattice, vertex y * w + x at (x, y)."""
    edges = []
    for y in range(w):
        for x in range(w):
            v = y * w + x
            if x + 1 < w:
                edges.append((v, v + 1))
            if y + 1 < w:
                edges.append((v, v + w))
    return edges


def grid(n, rng):
    """A w x w grid with w = round(sqrt(n))."""
    return lattice_edges(max(2, round(math.sqrt(n))))


def path(n, rng):
    """A path of n vertices."""
    return [(v, v + 1) for v in range(n - 1)]


# ---------------------------------------------------------------- shapes of real networks


def nearest_geometric(n, rng, extra=0.4):
    """Power-grid-like: n points in the unit square, each joined to its
    nearest earlier point (a spanning tree of short lines), then extra * n
    further lines from random points to their nearest point not yet joined."""
    cell = 1.0 / max(1, round(math.sqrt(n / 2)))
    buckets = {}
    points = []

    def key(p):
        return int(p[0] / cell), int(p[1] / cell)

    def nearest(p, skip, pool_size):
        cx, cy = key(p)
        best = None
        r = 0
        while best is None or (r - 1) * cell < best[0]:
            for x in range(cx - r, cx + r + 1):
                for y in range(cy - r, cy + r + 1):
                    if max(abs(x - cx), abs(y - cy)) != r:
                        continue
                    for v in buckets.get((x, y), ()):
                        if v in skip:
                            continue
                        d = math.dist(p, points[v])
                        if best is None or d < best[0]:
                            best = (d, v)
            r += 1
            if r > 2 / cell + 2:
                break
        return None if best is None else best[1]

    edges = set()
    adj = [set() for _ in range(n)]
    for v in range(n):
        p = (rng.random(), rng.random())
        points.append(p)
        if v:
            u = nearest(p, (), v)
            edges.add((min(u, v), max(u, v)))
            adj[u].add(v)
            adj[v].add(u)
        buckets.setdefault(key(p), []).append(v)
    target = len(edges) + round(extra * n)
    while len(edges) < target:
        v = rng.randrange(n)
        u = nearest(points[v], adj[v] | {v}, n)
        if u is not None:
            edges.add((min(u, v), max(u, v)))
            adj[u].add(v)
            adj[v].add(u)
    return sorted(edges)


def rewired_lattice(n, rng, keep=0.7, rewire=0.05):
    """A w x w lattice (w = round(sqrt(n))) keeping each line with
    probability `keep`, a fraction `rewire` of them moved to a random far
    end, then each vertex left isolated joined to a lattice neighbour."""
    w = max(2, round(math.sqrt(n)))
    n = w * w
    edges = {e for e in lattice_edges(w) if rng.random() < keep}
    for e in rng.sample(sorted(edges), round(rewire * len(edges))):
        a = e[rng.randrange(2)]
        b = rng.randrange(n)
        f = (min(a, b), max(a, b))
        if a != b and f not in edges:
            edges.discard(e)
            edges.add(f)
    touched = {v for e in edges for v in e}
    for v in range(n):
        if v not in touched:
            near = [u for u in (v - 1, v + 1, v - w, v + w)
                    if 0 <= u < n and (abs(u - v) == w or u // w == v // w)]
            u = rng.choice(near)
            edges.add((min(u, v), max(u, v)))
            touched.update((u, v))
    return sorted(edges)


def preferential(n, rng, mean_links=1.4):
    """Preferential attachment, sparse: each new vertex links to one or two
    earlier vertices (two with probability mean_links - 1), chosen with
    probability proportional to degree."""
    edges = set()
    ends = [0]
    for v in range(1, n):
        links = 2 if v > 1 and rng.random() < mean_links - 1 else 1
        chosen = set()
        while len(chosen) < links:
            chosen.add(rng.choice(ends))
        for u in chosen:
            edges.add((u, v))
            ends += [u, v]
    return sorted(edges)


def barabasi_albert(n, m, rng):
    """Barabasi-Albert preferential attachment: a star on the first m + 1
    vertices, then each new vertex links to m distinct earlier ones chosen
    with probability proportional to degree."""
    edges = [(0, v) for v in range(1, m + 1)]
    ends = [u for e in edges for u in e]
    for v in range(m + 1, n):
        chosen = set()
        while len(chosen) < m:
            chosen.add(rng.choice(ends))
        for u in sorted(chosen):
            edges.append((u, v))
            ends += [u, v]
    return sorted(edges)


def gnm(n, m, rng):
    """A uniform random graph G(n, m): m distinct edges among n vertices,
    each set of m pairs equally likely."""
    edges = set()
    while len(edges) < min(m, n * (n - 1) // 2):
        a, b = rng.randrange(n), rng.randrange(n)
        if a != b:
            edges.add((min(a, b), max(a, b)))
    return sorted(edges)


def random_regular(n, d, rng):
    """A uniform random d-regular graph on n vertices (n * d even): the
    pairing of n * d points, d per vertex, drawn again until it has no loop
    and no repeated edge."""
    if (n * d) % 2 or d >= n:
        raise ValueError(f"no simple {d}-regular graph on {n} vertices")
    while True:
        points = [v for v in range(n) for _ in range(d)]
        rng.shuffle(points)
        edges = {(min(a, b), max(a, b)) for a, b in zip(points[::2], points[1::2])}
        if len(edges) == n * d // 2 and all(a != b for a, b in edges):
            return sorted(edges)


# ---------------------------------------------------------------- hubs

# Vertices of the path hanging off each hub; deleting its first vertex is
# optimal.
TAIL = 3
# Leaves of the star that the star's second hub is joined to.
SECOND_HUB_LEAVES = 100


def with_tail(edges, hub, first):
    """The edges with a path of TAIL vertices first, first + 1, ... hanging off hub."""
    ends = [hub] + list(range(first, first + TAIL))
    return edges + list(zip(ends, ends[1:]))


def hub_star(leaves):
    """The hub 0 joined to the leaves 1..leaves, a second hub joined to it and
    to the first SECOND_HUB_LEAVES leaves, and a tail off the first hub. Each
    leaf comes first in its line, so that the hub is not the first name read."""
    second = leaves + 1
    edges = [(v, 0) for v in range(1, leaves + 1)] + [(0, second)]
    edges += [(v, second) for v in range(1, min(leaves, SECOND_HUB_LEAVES) + 1)]
    return with_tail(edges, 0, second + 1)


def hub_clique(size):
    """The clique on 0..size-1 with a tail off the vertex 0."""
    return with_tail([(u, v) for u in range(size) for v in range(u + 1, size)], 0, size)


# ---------------------------------------------------------------- small graphs of varied shape


def random_edges(n, p, rng):
    """Each pair of 0..n-1 an edge with probability p."""
    return [(a, b) for a in range(n) for b in range(a + 1, n) if rng.random() < p]


def small_sparse(n, rng):
    """Average degree between 1.5 and 3.5."""
    return random_edges(n, min(1.0, rng.uniform(1.5, 3.5) / n), rng)


def dense(n, rng):
    return random_edges(n, rng.uniform(0.12, 0.6), rng)


def disconnected(n, rng):
    """Random pieces of 2 to 10 vertices."""
    edges, base = [], 0
    while base < n:
        size = min(n - base, rng.randint(2, 10))
        p = rng.uniform(0.2, 0.7)
        edges += [(base + a, base + b) for a, b in random_edges(size, p, rng)]
        base += size
    return edges


def twins(n, rng):
    """A random core; every further vertex copies the open or closed
    neighbourhood of a core vertex."""
    core = max(3, n // 2)
    edges = random_edges(core, rng.uniform(0.15, 0.4), rng)
    adj = {v: set() for v in range(core)}
    for a, b in edges:
        adj[a].add(b)
        adj[b].add(a)
    for v in range(core, n):
        model = rng.randrange(core)
        edges += [(u, v) for u in sorted(adj[model])]
        if rng.random() < 0.5:
            edges.append((model, v))
    return edges


def pendant_paths(n, rng):
    """A random core with paths of 1 to 6 vertices hanging off it."""
    core = max(3, n // 3)
    edges = random_edges(core, rng.uniform(0.2, 0.5), rng)
    v = core
    while v < n:
        at = rng.randrange(core)
        for _ in range(rng.randint(1, 6)):
            if v >= n:
                break
            edges.append((at, v))
            at, v = v, v + 1
    return edges


def cycles_and_trees(n, rng):
    """A random tree with a few extra edges."""
    edges = [(rng.randrange(v), v) for v in range(1, n)]
    have = set(edges)
    for _ in range(rng.randint(0, 4)):
        a, b = sorted(rng.sample(range(n), 2))
        if (a, b) not in have:
            have.add((a, b))
            edges.append((a, b))
    return edges


# The small shapes by the name their inputs carry, in the order they take turns.
SMALL_SHAPES = {"sparse": small_sparse, "dense": dense, "disconnected": disconnected,
                "twins": twins, "pendant_paths": pendant_paths,
                "cycles_and_trees": cycles_and_trees}


def shuffled_edge_list(n, edges, rng):
    """Edge lines in random order and orientation, with vertex names that
    do not follow the vertex numbers."""
    names = [str(i) for i in range(n)]
    if rng.random() < 0.5:
        names = [f"v{i}" for i in rng.sample(range(10 * n), n)]
    rng.shuffle(names)
    lines = []
    for a, b in edges:
        if rng.random() < 0.5:
            a, b = b, a
        lines.append(f"{names[a]} {names[b]}\n")
    rng.shuffle(lines)
    return "".join(lines)
