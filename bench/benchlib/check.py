"""Checking answers: a deletion set must leave every component a 2-club.

The check here (components of diameter at most 2, near-linear on hubs and
cliques) needs no build: check_answer runs it on every answer, and
twoclub-check besides where it is built, the checker of record; where
twoclub-check is missing or runs out of time the check here stands alone.
"""

import os
import subprocess
import sys
import tempfile
from pathlib import Path

from .instances import format_known

# Seconds twoclub-check gets per answer by default; past them the answer
# counts as checked by the check here alone.
CHECKER_TIMEOUT = 300


def components(adj):
    """The vertex sets of the components of the graph `adj`."""
    placed, out = set(), []
    for s in adj:
        if s in placed:
            continue
        placed.add(s)
        members, stack = [s], [s]
        while stack:
            for y in adj[stack.pop()]:
                if y not in placed:
                    placed.add(y)
                    members.append(y)
                    stack.append(y)
        out.append(members)
    return out


def within_two(adj, v, members):
    """True when v reaches every vertex of `members` (its component) within
    distance 2."""
    reached = {v} | adj[v]
    for y in adj[v]:
        if len(reached) == len(members):
            break
        reached |= adj[y]
    return len(reached) == len(members)


def club(adj, members):
    """True when the component `members` has diameter at most 2. A vertex
    joined to all others settles it at once; a neighbour v of the vertex top
    of highest degree has all of N[top] within 2, so only the vertices
    outside it are looked at (near-linear on hubs and cliques)."""
    top = max(members, key=lambda v: len(adj[v]))
    if len(adj[top]) == len(members) - 1:
        return True
    outside = [x for x in members if x != top and x not in adj[top]]
    for v in members:
        if v in adj[top]:
            near = {v} | adj[v]
            if not all(x in near or not near.isdisjoint(adj[x]) for x in outside):
                return False
        elif not within_two(adj, v, members):
            return False
    return True


def leaves_two_clubs(edges, deleted):
    """True when no two vertices left are at distance 3 (or more)."""
    adj = {}
    for a, b in edges:
        if a in deleted or b in deleted:
            continue
        adj.setdefault(a, set()).add(b)
        adj.setdefault(b, set()).add(a)
    return all(club(adj, members) for members in components(adj))


def find_checker(build, explicit=None):
    """The twoclub-check to run: `explicit` (the script exits when it is
    not there), None for "none", else BUILD/twoclub-check when built."""
    if explicit == "none":
        return None
    checker = Path(explicit or Path(build) / "twoclub-check")
    if not os.access(checker, os.X_OK):
        if explicit:
            sys.exit(f"no checker at {checker}")
        return None
    return checker


def twoclub_check(checker, graph_file, answer_file, timeout=None):
    """(exit status, or None when it ran past `timeout` seconds; its
    standard error) of twoclub-check on the graph and answer files."""
    try:
        done = subprocess.run([str(checker), str(graph_file), str(answer_file)],
                              capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, ""
    return done.returncode, done.stderr.decode(errors="replace")


def check_answer(edges, values, names, code, checker, graph_file, checker_timeout):
    """"ok" (with a note when twoclub-check ran out of time), or "FAILED:
    why" for an answer that is not a valid deletion set or whose report does
    not add up: `values` and `names` as report.parse_report gives them, the
    exit status `code`, and twoclub-check (or None) run on the answer besides
    the check here."""
    vertices = {v for e in edges for v in e}
    deleted = set(names)
    if code != 0:
        return f"FAILED: exit {code}"
    if values.get("size") != len(names):
        return f"FAILED: size {values.get('size')} but {len(names)} names"
    if len(deleted) != len(names) or not deleted <= vertices:
        return "FAILED: repeated or unknown name"
    if "lower" in values and not values["lower"] <= values["size"]:
        return "FAILED: lower bound above size"
    if values.get("status") == "optimal" and values.get("lower", values["size"]) != values["size"]:
        return "FAILED: optimal with a gap"
    if not leaves_two_clubs(edges, deleted):
        return "FAILED: a pair at distance 3 is left"
    if checker is not None:
        with tempfile.NamedTemporaryFile("w", errors="surrogateescape") as answer:
            answer.write("".join(n + "\n" for n in names))
            answer.flush()
            status, errors = twoclub_check(checker, graph_file, answer.name, checker_timeout)
        if status is None:
            return f"ok, but twoclub-check did not end within {checker_timeout:g} s"
        if status != 0:
            return "FAILED: twoclub-check: " + " ".join(errors.split())
    return "ok"


def flags(known, results):
    """Disagreements among the answers of one instance ({solver: result or
    None}) and its known optimum range: a valid set smaller than a proven
    lower bound, a proven lower bound above a valid set, a proven optimum
    outside the known range; and a twoclub-solve run that had to be killed."""
    out = []
    lowers, uppers = [], []
    for solver, r in results.items():
        if r is not None and r["status"] == "killed":
            out.append(f"{solver} killed: it did not end at its own time limit")
        if r is None or not r["check"].startswith("ok"):
            continue
        uppers.append((r["size"], solver))
        if r["status"] == "optimal":
            lowers.append((r["size"], solver))
        elif r.get("lower") is not None:
            lowers.append((r["lower"], solver))
        if known is not None:
            lo, hi = known
            if r["size"] < lo:
                out.append(f"{solver} size {r['size']} below known optimum")
            if r["status"] == "optimal" and not lo <= r["size"] <= hi:
                out.append(f"{solver} optimum {r['size']} is not the known {format_known(known)}")
            elif r.get("lower") is not None and r["lower"] > hi:
                out.append(f"{solver} lower bound {r['lower']} above known optimum")
    if lowers and uppers and max(lowers)[0] > min(uppers)[0]:
        out.append(f"{max(lowers)[1]} lower {max(lowers)[0]} > {min(uppers)[1]} size {min(uppers)[0]}")
    return "; ".join(dict.fromkeys(out))
