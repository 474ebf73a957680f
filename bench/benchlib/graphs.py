"""Edge lists: read as the solvers read them, written in every format
twoclub-solve reads."""

import gzip
import os

# The formats twoclub-solve reads, by the file ending it gives them.
FORMATS = ["edges", "snap", "konect", "mtx", "metis", "dimacs", "pace"]


class BadLine(ValueError):
    """A line of an edge list that is not two names; args[0] is the line (bytes)."""


def read_edge_list(path):
    """The distinct edges of the edge list at `path` as pairs of names
    (bytes), in the order and orientation of their first line: '#' lines and
    empty lines are skipped, a line ending in CR read without it, loops and
    repeated pairs dropped. Raises BadLine on a line that is not two names
    separated by spaces."""
    edges, seen = [], set()
    with open(path, "rb") as f:
        for line in f:
            line = line.rstrip(b"\n")
            if not line or line.startswith(b"#"):
                continue
            if line.endswith(b"\r"):
                line = line[:-1]
            names = [x for x in line.split(b" ") if x]
            if len(names) != 2:
                raise BadLine(line)
            a, b = names
            if a != b and (a, b) not in seen and (b, a) not in seen:
                seen.add((a, b))
                edges.append((a, b))
    return edges


def numbered(edges):
    """(names in order of first appearance, the edges as indices into them)."""
    ids, names = {}, []
    for edge in edges:
        for name in edge:
            if name not in ids:
                ids[name] = len(names)
                names.append(name)
    return names, [(ids[a], ids[b]) for a, b in edges]


def edge_list_text(edges):
    """The edges as edge-list lines, one "a b" line each."""
    return "".join(f"{a} {b}\n" for a, b in edges)


def text_of(form, names, edges):
    """The graph (names, edges as indices) in the format `form`, as bytes:
    the named formats keep the names, the numbered ones number the vertices
    1..n in the order of `names`."""
    n, m = len(names), len(edges)
    out = []
    if form == "edges":
        out = [names[u] + b" " + names[v] for u, v in edges]
    elif form == "snap":
        out = [b"# converted", b"# FromNodeId\tToNodeId"] + [names[u] + b"\t" + names[v] for u, v in edges]
    elif form == "konect":
        out = [b"% sym unweighted", b"%% %d %d %d" % (m, n, n)] + [names[u] + b" " + names[v] + b" 1" for u, v in edges]
    elif form == "mtx":
        out = [b"%%MatrixMarket matrix coordinate pattern symmetric", b"%d %d %d" % (n, n, m)]
        out += [b"%d %d" % (max(u, v) + 1, min(u, v) + 1) for u, v in edges]
    elif form == "metis":
        adjacent = [[] for _ in range(n)]
        for u, v in edges:
            adjacent[u].append(v + 1)
            adjacent[v].append(u + 1)
        out = [b"%% converted", b"%d %d" % (n, m)] + [b" ".join(b"%d" % x for x in a) for a in adjacent]
    elif form == "dimacs":
        out = [b"c converted", b"p edge %d %d" % (n, m)] + [b"e %d %d" % (u + 1, v + 1) for u, v in edges]
    elif form == "pace":
        out = [b"c converted", b"p cvd %d %d" % (n, m)] + [b"%d %d" % (u + 1, v + 1) for u, v in edges]
    return b"\n".join(out) + b"\n"


def write_formats(graph, outdir, compress=False):
    """Writes the edge list `graph` as OUTDIR/NAME.FORMAT for every format,
    and NAME.FORMAT.gz too when `compress`, with NAME.ids mapping each
    number of the numbered formats to its name. Returns OUTDIR/NAME. Raises
    BadLine as read_edge_list does."""
    names, edges = numbered(read_edge_list(graph))
    os.makedirs(outdir, exist_ok=True)
    base = os.path.join(outdir, os.path.splitext(os.path.basename(graph))[0])
    with open(base + ".ids", "wb") as f:
        f.write(b"".join(b"%d %s\n" % (i + 1, name) for i, name in enumerate(names)))
    for form in FORMATS:
        text = text_of(form, names, edges)
        with open(f"{base}.{form}", "wb") as f:
            f.write(text)
        if compress:
            with gzip.open(f"{base}.{form}.gz", "wb", compresslevel=1) as f:
                f.write(text)
    return base
