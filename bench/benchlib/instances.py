"""The instances of the bench scripts: seeded families of growing size, the
networks of bench/data with their known optima, seeded graphs of
real-network shape, hubs and the social networks of twoclub_social."""

import os
import random
import re
import subprocess
import sys
from pathlib import Path

from . import REPO, generators, graphs

DATA = REPO / "bench" / "data"
# The networks shared among the project's machines, where present.
SHARED_NETWORKS = Path("/work/shared/networks")

DEFAULT_SIZES = [16, 32, 64, 128, 256, 512, 1024]
FAMILIES = {"sparse": generators.sparse, "clusters": generators.clusters,
            "grid": generators.grid, "path": generators.path}
# Families whose instance does not depend on the seed: solved once per size.
DETERMINISTIC = {"grid", "path"}
# Optimum by vertex count where it is known: a path keeps pieces of at most 3
# vertices, one deleted vertex between two of them.
KNOWN_OPTIMUM = {"path": lambda n: n // 4}
# The growth family (--growth): how time grows with size on long paths and
# sparse graphs.
GROWTH_FAMILIES = ["path", "sparse"]
GROWTH_SIZES = [10_000, 100_000, 1_000_000]
# Shapes of the family "networks5k": sparse graphs of real-network shape with
# about 5,000 vertices and 7,000 edges, generated at --network-size vertices.
SHAPES = {"geometric": generators.nearest_geometric, "lattice": generators.rewired_lattice,
          "preferential": generators.preferential}
# The family "hubs": stars by number of leaves and cliques by size, each with
# a tail off its hub; deleting the tail's first vertex is optimal.
HUB_STARS = [10_000, 100_000, 1_000_000]
HUB_CLIQUES = [500, 1_000, 2_000]
HUB_OPTIMUM = (1, 1)
# The family "social": shapes of bench/social.cpp by number of vertices.
SOCIAL_SHAPES = ["collab", "email"]
SOCIAL_SIZES = [10_000, 30_000, 100_000]
FIXED_FAMILIES = ["networks", "networks5k", "hubs", "social"]
# Families run when none are named: "hubs" and "social" are large, and run
# on request.
DEFAULT_FAMILIES = list(FAMILIES) + ["networks", "networks5k"]
ALL_FAMILIES = list(FAMILIES) + FIXED_FAMILIES


def network(path):
    """The edges of an edge-list file as pairs of names (text), as the
    solvers read them; exits on a line that is not two names."""
    try:
        edges = graphs.read_edge_list(path)
    except graphs.BadLine as bad:
        sys.exit(f"{path}: bad line {bad.args[0].decode(errors='surrogateescape')!r}")
    return [(a.decode(errors="surrogateescape"), b.decode(errors="surrogateescape"))
            for a, b in edges]


def known_optima():
    """{network name: (lowest, highest)} from the table in bench/data/README.md:
    a number is the optimum, "between L and U" a range."""
    optima = {}
    for line in (DATA / "README.md").read_text().splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2 or not cells[0].endswith(".txt"):
            continue
        numbers = [int(x) for x in re.findall(r"\d+", cells[-1])]
        if cells[-1].isdigit():
            optima[cells[0][:-4]] = (numbers[0], numbers[0])
        elif "between" in cells[-1] and len(numbers) == 2:
            optima[cells[0][:-4]] = (numbers[0], numbers[1])
    return optima


def format_known(known):
    """A known optimum range as a table shows it: "7", "5-9", or "" when unknown."""
    if known is None:
        return ""
    return str(known[0]) if known[0] == known[1] else f"{known[0]}-{known[1]}"


def social_network(binary, shape, n, seed):
    """The edges that twoclub_social prints for the shape, size and seed."""
    if not os.access(binary, os.X_OK):
        sys.exit(f"no twoclub_social at {binary}: configure with -DTWOCLUB_BENCH=ON and build it, "
                 "or pass --social-binary")
    out = subprocess.run([str(binary), shape, str(n), str(seed)], capture_output=True, check=True)
    return [tuple(line.split(" ")) for line in out.stdout.decode().splitlines()]


def named(edges):
    """Generated edges with their vertices as the names the solvers print."""
    return [(str(a), str(b)) for a, b in edges]


def instances(families, sizes, seeds, network_size, social_binary):
    """Yields (family, name, edges, known optimum range or None) in order;
    families with sizes yield them in increasing size, `seeds` instances of
    each (one of a deterministic family)."""
    for family in families:
        if family == "networks":
            optima = known_optima()
            order = list(optima) + sorted(p.stem for p in DATA.glob("*.txt") if p.stem not in optima)
            for stem in order:
                yield family, stem, network(DATA / f"{stem}.txt"), optima.get(stem)
        elif family == "networks5k":
            for shape, make in SHAPES.items():
                for seed in range(1, seeds + 1):
                    rng = random.Random(f"{shape}/{network_size}/{seed}")
                    yield (family, f"{shape}-{network_size}-s{seed}",
                           named(make(network_size, rng)), None)
        elif family == "social":
            for shape in SOCIAL_SHAPES:
                for n in SOCIAL_SIZES:
                    for seed in range(1, seeds + 1):
                        yield (family, f"{shape}-{n}-s{seed}",
                               social_network(social_binary, shape, n, seed), None)
        elif family == "hubs":
            for leaves in HUB_STARS:
                yield family, f"hub-star-{leaves}", named(generators.hub_star(leaves)), HUB_OPTIMUM
            for size in HUB_CLIQUES:
                yield (family, f"hub-clique-{size}", named(generators.hub_clique(size)),
                       HUB_OPTIMUM)
        else:
            for n in sizes:
                for seed in range(1, (1 if family in DETERMINISTIC else seeds) + 1):
                    rng = random.Random(f"{family}/{n}/{seed}")
                    known = KNOWN_OPTIMUM[family](n) if family in KNOWN_OPTIMUM else None
                    yield (family, f"{family}-{n}-s{seed}", named(FAMILIES[family](n, rng)),
                           None if known is None else (known, known))
