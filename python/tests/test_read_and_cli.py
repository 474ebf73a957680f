"""read, and the package answering as twoclub-solve does."""

import gzip
import io
import os
import re
import subprocess

import networkx as nx
import pytest

import twoclub
from conftest import SOURCE

DATA = SOURCE / "bench" / "data"


def cli_answer(binary, path):
    done = subprocess.run([binary, "--quiet", "--threads", "1", str(path)], capture_output=True, text=True,
                          check=True)
    report = dict(re.findall(r"^# (status|lower bound): (.*)$", done.stdout, re.M))
    size = int(re.search(r"^# VDS size = (\d+)$", done.stdout, re.M).group(1))
    deleted = {line for line in done.stdout.splitlines() if not line.startswith("# ")}
    return report["status"], int(report["lower bound"]), size, deleted


@pytest.mark.parametrize("network", ["karate", "dolphins", "lesmis", "polbooks"])
def test_the_package_answers_as_the_cli(solve_binary, network):
    # The engines share their time by the clock, so which of several
    # optimal sets comes first may differ from run to run: the bounds,
    # the status and the set's names are compared.
    path = DATA / f"{network}.txt"
    status, lower, upper, deleted = cli_answer(solve_binary, path)
    graph = twoclub.read(path)
    result = twoclub.solve(graph, threads=1)
    assert (result.status, result.lower, result.upper) == (status, lower, upper)
    assert deleted <= set(graph) and len(result.deleted) == len(deleted)
    twoclub.check(graph, result.deleted)


def test_read_keeps_the_names_and_order_of_the_file(tmp_path):
    path = tmp_path / "graph.txt"
    path.write_bytes(b"# a comment\nb a\na c\r\n\nc b\na b\nd d\n\xff e\n")
    graph = twoclub.read(path)
    assert list(graph) == ["b", "a", "c", "\udcff", "e"]
    assert sorted(map(sorted, graph.edges())) == [["a", "b"], ["a", "c"], ["b", "c"], ["e", "\udcff"]]


@pytest.mark.parametrize("name, text, format", [
    ("graph.tsv", "# snap\n1\t2\t5\n2\t3\t7\n", "auto"),
    ("graph.mtx", "%%MatrixMarket matrix coordinate pattern symmetric\n3 3 2\n2 1\n3 2\n", "auto"),
    ("graph.txt", "p edge 3 2\ne 1 2\ne 2 3\n", "dimacs"),
    ("graph.dat", "p edge 3 2\ne 1 2\ne 2 3\n", "DIMACS"),
])
def test_read_takes_every_format_of_the_command_line(tmp_path, name, text, format):
    path = tmp_path / name
    path.write_text(text)
    graph = twoclub.read(path, format=format)
    # The numbered formats name their vertices by ints.
    assert sorted(map(sorted, graph.edges())) == [[1, 2], [2, 3]]


def test_read_gives_metis_weights_as_costs(tmp_path):
    path = tmp_path / "path.graph"
    path.write_text("3 2 10\n5 2\n1 1 3\n7 2\n")
    graph = twoclub.read(path)
    assert nx.get_node_attributes(graph, "cost") == {1: 5, 2: 1, 3: 7}


def test_read_says_where_a_bad_line_is(tmp_path):
    path = tmp_path / "graph.txt"
    path.write_text("a b\nb c d\n")
    with pytest.raises(ValueError, match=r'graph.txt, line 2: expected two names separated by spaces, got "b c d"'):
        twoclub.read(path)


def test_read_refuses_missing_files_and_unknown_formats(tmp_path):
    with pytest.raises(FileNotFoundError):
        twoclub.read(tmp_path / "absent.txt")
    with pytest.raises(ValueError, match="format"):
        twoclub.read(DATA / "karate.txt", format="nonsense")
    known = ", ".join(twoclub.formats())
    with pytest.raises(ValueError, match=f"^format: unknown format 'Nonsense'; the formats are {known}$"):
        twoclub.read(tmp_path / "absent.txt", format="Nonsense")
    with pytest.raises(TypeError, match=r"^path: expected a path \(str, bytes, os.PathLike\) or an open file, got int$"):
        twoclub.read(42)


METIS = b"% a path with weights\n3 2 10\n5 2\n1 1 3\n7 2\n"


class NamedBytes(io.BytesIO):
    """In-memory bytes with a name that is no file, as an archive member has."""

    def __init__(self, data, name):
        super().__init__(data)
        self.name = name


# Ways to hand read() the METIS file path.graph, which "auto" knows by its extension.
SOURCES = {
    "str": lambda path: (str(path), "auto"),
    "pathlib": lambda path: (path, "auto"),
    "bytes": lambda path: (os.fsencode(path), "auto"),
    "binary file": lambda path: (open(path, "rb"), "auto"),
    "text file": lambda path: (open(path, encoding="utf-8"), "auto"),
    "gzip file object": lambda path: (gzip.open(gzip_beside(path), "rb"), "auto"),
    "BytesIO": lambda path: (io.BytesIO(path.read_bytes()), "metis"),
    "StringIO": lambda path: (io.StringIO(path.read_text()), "METIS"),
    "gzip bytes": lambda path: (io.BytesIO(gzip.compress(path.read_bytes())), "metis"),
    "named bytes": lambda path: (NamedBytes(path.read_bytes(), "archive/path.graph"), "auto"),
}


def gzip_beside(path):
    packed = path.with_suffix(".graph.gz")
    packed.write_bytes(gzip.compress(path.read_bytes()))
    return packed


@pytest.mark.parametrize("kind", SOURCES)
def test_read_takes_paths_and_open_files(tmp_path, kind):
    path = tmp_path / "path.graph"
    path.write_bytes(METIS)
    source, format = SOURCES[kind](path)
    try:
        graph = twoclub.read(source, format=format)
    finally:
        if hasattr(source, "close"):
            source.close()
    assert sorted(graph.edges()) == [(1, 2), (2, 3)]
    assert nx.get_node_attributes(graph, "cost") == {1: 5, 2: 1, 3: 7}


@pytest.mark.parametrize("source, shown", [
    (io.BytesIO(b"a b\nb c d\n"), "<BytesIO>"),
    (NamedBytes(b"a b\nb c d\n", "archive/bad.txt"), "archive/bad.txt"),
])
def test_read_of_an_open_file_names_it_in_errors(source, shown):
    with pytest.raises(ValueError, match=f"^{re.escape(shown)}, line 2: expected two names"):
        twoclub.read(source)
