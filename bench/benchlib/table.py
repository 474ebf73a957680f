"""Tables: markdown on standard output, TSV files, ratios; and the columns
of the side-by-side table of bench/run."""

import math

SOLVER_NAMES = ["twoclub", "twoclub-solve"]
# Per solver, the result keys the side-by-side table shows and their titles.
COLUMNS = {
    "twoclub": [("status", "tc status"), ("size", "tc size"), ("steps", "tc steps"),
                ("cuts", "tc cuts"), ("seconds", "tc s"), ("optimized", "tc optimized_s"),
                ("peak", "tc KiB"), ("check", "tc check")],
    "twoclub-solve": [("status", "ts status"), ("lower", "ts lower"), ("size", "ts size"),
                      ("seconds", "ts s"), ("peak", "ts KiB"), ("check", "ts check")],
}


def markdown_row(cells):
    return "| " + " | ".join(str(c) for c in cells) + " |"


def markdown_rule(count):
    """The line under a markdown header of `count` columns."""
    return "|" + "|".join("---" for _ in range(count)) + "|"


def write_tsv(path, columns, rows):
    with open(path, "w") as f:
        f.write("\t".join(columns) + "\n")
        for row in rows:
            f.write("\t".join(str(c) for c in row) + "\n")


def geometric_mean(values, floor=0.0):
    """The geometric mean of the values, each taken as at least `floor`."""
    return math.exp(sum(math.log(max(v, floor)) for v in values) / len(values))


def columns(solvers):
    """The titles of the side-by-side table for the solvers run."""
    out = ["instance", "n", "m", "known"]
    for s in solvers:
        out += [title for _, title in COLUMNS[s]]
    if len(solvers) == 2:
        out += ["tc/ts s", "tc/ts KiB"]
    return out + ["flags"]


def cell(result, key):
    """A solver's result (or None when it was not run) under one column."""
    if result is None:
        return "skipped" if key == "status" else ""
    value = result.get(key)
    if value is None:
        return ""
    return f"{value:.3f}" if key in ("seconds", "optimized") else str(value)


def ratio(results, key):
    """twoclub's figure over twoclub-solve's for "seconds" or "peak"; ">x"
    when twoclub timed out where twoclub-solve proved its optimum."""
    tc, ts = results.get("twoclub"), results.get("twoclub-solve")
    if tc is None or ts is None or ts["status"] == "killed":
        return ""
    try:
        if key == "seconds":
            a, b = tc["seconds"], max(ts["seconds"], 1e-3)
        else:
            a, b = int(tc["peak"].lstrip("<=")), max(1, int(ts["peak"].lstrip("<=")))
    except (ValueError, AttributeError):
        return ""
    if tc["status"] == "timeout":
        return f">{a / b:.1f}" if key == "seconds" and ts["status"] == "optimal" else ""
    return f"{a / b:.1f}"
