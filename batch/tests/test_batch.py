"""twoclub-batch and twoclub-report over a handful of small graphs: each
runner against twoclub-solve run directly, a batch stopped and resumed, the
report's tables and plots, the Slurm script, and the errors."""

import csv
import gzip
import io
import json
import os
import random
import re
import shutil
import signal
import subprocess
import time
from pathlib import Path

import pytest

HERE = Path(__file__).resolve().parents[1]
BATCH = str(HERE / "twoclub-batch")
REPORT = str(HERE / "twoclub-report")
PNG = b"\x89PNG\r\n\x1a\n"

needs_parallel = pytest.mark.skipif(shutil.which("parallel") is None, reason="GNU parallel is not installed")
RUNNERS = [pytest.param("parallel", marks=needs_parallel), "local"]


@pytest.fixture(scope="module")
def solver():
    binary = os.environ.get("TWOCLUB_SOLVE")
    if not binary:
        pytest.skip("TWOCLUB_SOLVE names no twoclub-solve binary (ctest sets it)")
    return binary


def edges_text(edges):
    return "".join(f"{a} {b}\n" for a, b in edges)


def random_edges(vertices, edges, seed):
    rng, chosen = random.Random(seed), set()
    while len(chosen) < edges:
        a, b = rng.randrange(vertices), rng.randrange(vertices)
        if a != b:
            chosen.add((min(a, b), max(a, b)))
    return sorted(chosen)


@pytest.fixture(scope="module")
def corpus(tmp_path_factory, solver):
    """A folder of six graphs in four formats, one gzip-compressed and one
    that does not parse, and what twoclub-solve says of each."""
    folder = tmp_path_factory.mktemp("corpus")
    (folder / "path.txt").write_text(edges_text((i, i + 1) for i in range(6)))
    (folder / "cycle.txt").write_text(edges_text((i, (i + 1) % 9) for i in range(9)))
    (folder / "sparse.txt.gz").write_bytes(gzip.compress(edges_text(random_edges(40, 70, 1)).encode()))
    grid = [(r * 3 + c + 1, r * 3 + c + 2) for r in range(3) for c in range(2)] + \
           [(r * 3 + c + 1, r * 3 + c + 4) for r in range(2) for c in range(3)]
    (folder / "grid.mtx").write_text("%%MatrixMarket matrix coordinate pattern symmetric\n9 9 12\n" +
                                     "".join(f"{b} {a}\n" for a, b in grid))
    (folder / "star.graph").write_text("6 6\n2 3 4 5\n1 6\n1\n1\n1\n2\n")
    (folder / "broken.txt").write_text("a b\nb c d\n")
    expected = {}
    for path in sorted(folder.iterdir()):
        answer = folder / "answer.json"
        run = subprocess.run([solver, str(path), "--json", str(answer), "-q"], capture_output=True, text=True)
        head = dict(re.findall(r"^# (nodes|edges): (\d+)$", run.stdout, re.M))
        result = json.loads(answer.read_text()) if run.returncode == 0 else {"status": "parse error", "upper": None}
        answer.unlink(missing_ok=True)
        expected[str(path)] = (result["status"], result["upper"], int(head.get("nodes", -1)), run.returncode)
    return folder, expected


def batch(*args, **run):
    return subprocess.run([BATCH, *map(str, args)], capture_output=True, text=True, **run)


def lines_of(results):
    """The records of a results file, each line whole JSON."""
    return [json.loads(line) for line in Path(results).read_text().splitlines()]


@pytest.mark.parametrize("runner, form", [pytest.param("parallel", "folder", marks=needs_parallel), ("local", "list")])
def test_every_instance_gets_its_line_once(tmp_path, solver, corpus, runner, form):
    folder, expected = corpus
    results = tmp_path / "results.jsonl"
    if form == "folder":
        given = [folder]
    else:
        listing = tmp_path / "instances"
        listing.write_text("# the corpus\n\n" + "".join(f"{path}\n" for path in expected))
        given = ["--list", listing]
    command = [*given, "-o", results, "--runner", runner, "-j", 2, "--threads", 1, "--time-limit", 30,
               "--solver", solver, "--", "--seed", 1]
    run = batch(*command)
    # Every instance has its line, one is not proven (it does not parse).
    assert run.returncode == 3, run.stderr
    assert "done 6/6  optimal 5  running 0  left 0" in run.stderr
    records = lines_of(results)
    assert sorted(record["instance"] for record in records) == sorted(expected)
    for record in records:
        status, upper, vertices, exit_status = expected[record["instance"]]
        assert (record["status"], record["upper"], record["exit"]) == (status, upper, exit_status)
        assert record["options"] == ["--time-limit", "30", "--threads", "1", "--seed", "1"]
        assert record["name"] == Path(record["instance"]).name.split(".")[0]
        assert record["started"] <= record["finished"] and record["host"]
        # The run's files: the solver's report, JSON (with the deleted set) and log.
        files = Path(record["files"])
        assert files.parent == tmp_path / "results.runs"
        assert "line 2" in (files / "log.txt").read_text() or status != "parse error"
        if status == "optimal":
            assert record["vertices"] == vertices and record["lower"] == upper and record["gap"] == 0
            assert record["history"] and all(len(point) == 3 for point in record["history"])
            assert record["history"][-1][1:] == [upper, upper]
            answer = json.loads((files / "answer.json").read_text())
            assert len(answer["deleted"]) == upper and not answer["running"]
            assert answer["deleted"] == (files / "report.txt").read_text().splitlines()[7:]
            assert record["version"] == answer["version"] and record["revision"] == answer["revision"]
            assert record["cpu_seconds"] >= 0 and record["peak_memory_bytes"] > 0
            assert record["start_time"] == answer["start_time"] and not record["stopped"]
        else:
            assert record["vertices"] is None and "line 2" in record["error"]
        # No claim is left once the line is written.
        assert not (files / "claim").exists()

    again = batch(*command)
    assert again.returncode == 3 and "done 6/6" in again.stderr
    assert len(lines_of(results)) == 6


def running(path):
    """Whether a process has path on its command line."""
    for proc in Path("/proc").iterdir():
        try:
            if str(path).encode() in (proc / "cmdline").read_bytes():
                return True
        except OSError:
            pass
    return False


def slow_corpus(tmp_path, corpus):
    """The corpus with a graph that takes long, last by name."""
    folder = tmp_path / "corpus"
    shutil.copytree(corpus[0], folder)
    slow = folder / "zz_slow.txt"
    slow.write_text(edges_text(random_edges(400, 1600, 2)))
    return folder, slow


@pytest.mark.parametrize("runner", RUNNERS)
def test_a_stopped_batch_records_the_run_it_stopped_and_resumes(tmp_path, solver, corpus, runner):
    folder, slow = slow_corpus(tmp_path, corpus)
    results = tmp_path / "results.jsonl"
    command = [BATCH, folder, "-o", results, "--runner", runner, "-j", "1", "--threads", "1",
               "--time-limit", "5", "--solver", solver]
    process = subprocess.Popen(list(map(str, command)), stderr=subprocess.PIPE, text=True)
    for line in process.stderr:
        if "done 6/7  optimal 5  running 1  left 0" in line:
            break
    # Once the slow run has bounds to show, it is stopped.
    for _ in range(100):
        if any("lower" in log.read_text() for log in tmp_path.glob("results.runs/zz_slow-*/log.txt")):
            break
        time.sleep(0.05)
    process.send_signal(signal.SIGTERM)
    process.stderr.read()
    assert process.wait(timeout=60) == 128 + signal.SIGTERM
    assert not running(slow)
    # The run under way is recorded as stopped, with the bounds it had.
    records = lines_of(results)
    assert len(records) == 7 and records[-1]["instance"] == str(slow)
    assert records[-1]["status"] == "interrupted" and records[-1]["stopped"]
    assert 0 <= records[-1]["lower"] <= records[-1]["upper"]

    resumed = subprocess.run(list(map(str, command)), capture_output=True, text=True)
    assert resumed.returncode == 3, resumed.stderr
    assert len(lines_of(results)) == 7
    again = subprocess.run(list(map(str, command + ["--rerun-stopped"])), capture_output=True, text=True)
    assert again.returncode == 3, again.stderr
    records = lines_of(results)
    assert len(records) == 8 and records[-1]["instance"] == str(slow) and records[-1]["status"] == "time limit"


def solver_processes(solver, folder):
    """The pids of the processes running this solver binary on an instance of folder."""
    found = []
    for proc in Path("/proc").iterdir():
        try:
            if os.readlink(proc / "exe") == os.path.realpath(solver) and \
                    str(folder).encode() in (proc / "cmdline").read_bytes():
                found.append(int(proc.name))
        except (OSError, ValueError):
            pass
    return found


@pytest.mark.parametrize("runner", RUNNERS)
def test_a_killed_batch_leaves_nothing_running_and_resumed_at_once_runs_every_instance_once(
        tmp_path, solver, corpus, runner):
    folder, slow = slow_corpus(tmp_path, corpus)
    (folder / "zz_slow2.txt").write_text(edges_text(random_edges(400, 1600, 3)))
    results, scratch = tmp_path / "results.jsonl", tmp_path / "tmp"
    scratch.mkdir()
    env = {**os.environ, "TMPDIR": str(scratch)}
    command = list(map(str, [BATCH, folder, "-o", results, "--runner", runner, "-j", "2", "--threads", "1",
                             "--time-limit", "30", "--solver", solver]))
    process = subprocess.Popen(command, stderr=subprocess.PIPE, text=True, env=env)
    for line in process.stderr:
        if "running 2  left 0" in line:
            break
    # Killed once both slow runs have bounds to show.
    for _ in range(200):
        logs = [log.read_text() for log in tmp_path.glob("results.runs/zz_slow*/log.txt")]
        if len(logs) == 2 and all("lower" in log for log in logs):
            break
        time.sleep(0.05)
    process.kill()
    process.wait(timeout=60)
    # Resumed at once: what the killed batch still had under way it finishes
    # recording; the rest runs now.
    resumed = subprocess.run(command, capture_output=True, text=True, env=env, timeout=120)
    assert resumed.returncode == 3, resumed.stderr
    records = lines_of(results)
    assert sorted(record["instance"] for record in records) == sorted(map(str, folder.iterdir()))
    # The two runs under way were stopped with the batch, and say so.
    assert sorted(record["name"] for record in records if record["stopped"]) == ["zz_slow", "zz_slow2"]
    for _ in range(50):
        if not solver_processes(solver, folder):
            break
        time.sleep(0.1)
    assert not solver_processes(solver, folder), "the killed batch's runs go on"
    assert not list(scratch.iterdir()), "a temporary folder was left"


# A stand-in for twoclub-solve that notes each stop signal it gets: on the
# first it takes a while to end with its answer, and a second ends it at once.
LINGERING_SOLVER = """#!/usr/bin/python3
import json, os, signal, sys, time
answer = sys.argv[sys.argv.index("--json") + 1]
seen = []
def note(signum, _frame):
    seen.append(signum)
    with open(os.path.join(os.path.dirname(answer), "signals.txt"), "a") as file:
        file.write(signal.Signals(signum).name + "\\n")
    if len(seen) > 1:
        signal.signal(signum, signal.SIG_DFL)
        os.kill(os.getpid(), signum)
for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    signal.signal(signum, note)
def write(running):
    with open(answer + ".tmp", "w") as file:
        json.dump({"status": "interrupted", "running": running, "lower": 1, "upper": 2}, file)
    os.replace(answer + ".tmp", answer)
write(True)
while not seen:
    time.sleep(0.01)
time.sleep(1.2)
write(False)
"""


@pytest.mark.parametrize("runner", RUNNERS)
def test_a_killed_batch_stops_each_solver_once_and_records_its_answer(tmp_path, runner):
    solver = tmp_path / "lingering-solve"
    solver.write_text(LINGERING_SOLVER)
    solver.chmod(0o755)
    folder = tmp_path / "corpus"
    folder.mkdir()
    for name in ("a", "b"):
        (folder / f"{name}.txt").write_text("0 1\n")
    results = tmp_path / "results.jsonl"
    process = subprocess.Popen([BATCH, folder, "-o", results, "--runner", runner, "-j", "2", "--solver", solver],
                               stderr=subprocess.DEVNULL)
    for _ in range(200):
        if len(list(tmp_path.glob("results.runs/*/answer.json"))) == 2:
            break
        time.sleep(0.05)
    process.kill()
    process.wait(timeout=60)
    # The run-one processes, left without their batch, stop their solvers
    # once (the kernel's signal and the look at the parent are one stop)
    # and record the answers the solvers end with.
    for _ in range(200):
        if results.exists() and len(results.read_text().splitlines()) == 2:
            break
        time.sleep(0.05)
    records = lines_of(results)
    assert [(record["status"], record["stopped"], record["exit"]) for record in records] == \
        [("interrupted", True, 0)] * 2
    assert [path.read_text() for path in tmp_path.glob("results.runs/*/signals.txt")] == ["SIGTERM\n"] * 2


def test_a_dry_run_lists_what_would_run_and_touches_nothing(tmp_path, solver, corpus):
    folder, expected = corpus
    results = tmp_path / "results.jsonl"
    listing = batch(folder, "-o", results, "--dry-run", "--solver", solver)
    assert listing.returncode == 0, listing.stderr
    assert sorted(listing.stdout.splitlines()) == sorted(f"run      {path}" for path in expected)
    assert not results.exists() and not (tmp_path / "results.runs").exists()
    done = sorted(expected)[0]
    subprocess.run([BATCH, "run-one", "--results", results, "--solver", solver, done], check=True, capture_output=True)
    listing = batch(folder, "-o", results, "-n", "--solver", solver)
    status, upper, _, _ = expected[done]
    assert f"done     {done}  ({status}, lower {upper}, upper {upper})" in listing.stdout.splitlines()
    assert "5 of 6 instances would run" in listing.stderr
    assert len(lines_of(results)) == 1


def test_the_exit_status_tells_every_instance_proven_from_some_unfinished(tmp_path, solver, corpus):
    folder, slow = slow_corpus(tmp_path, corpus)
    (folder / "broken.txt").unlink()
    proven = batch(*sorted(set(folder.iterdir()) - {slow}), "-o", tmp_path / "a.jsonl", "--runner", "local",
                   "--solver", solver)
    assert proven.returncode == 0, proven.stderr
    unfinished = batch(folder, "-o", tmp_path / "b.jsonl", "--runner", "local", "--time-limit", "0.5",
                       "--solver", solver)
    assert unfinished.returncode == 3, unfinished.stderr
    assert "1 time limit" in unfinished.stderr


def test_version(solver):
    run = batch("--version", "--solver", solver)
    assert run.returncode == 0, run.stderr
    mine, theirs = run.stdout.splitlines()
    assert re.fullmatch(r"twoclub-batch [0-9.]+ \(revision [^)]+\)", mine)
    assert re.fullmatch(r"solver: twoclub-solve [0-9.]+ \(revision [^)]+\)", theirs)


def test_report_tables_and_plots(tmp_path, solver, corpus):
    folder, expected = corpus
    first, second = tmp_path / "first.jsonl", tmp_path / "second.jsonl"
    for results in (first, second):
        assert batch(folder, "-o", results, "--runner", "local", "-j", 2, "--threads", 1,
                     "--solver", solver).returncode == 3
    one = subprocess.run([REPORT, first], capture_output=True, text=True, check=True).stdout
    assert one.splitlines()[0] == "| instance | vertices | edges | status | lower | upper | gap | time |"
    assert "| broken | - | - | parse error |" in one and "- first: 5 of 6 instances optimal" in one

    markdown, table, cactus, bounds = (tmp_path / name for name in ("t.md", "t.csv", "cactus.png", "bounds.png"))
    run = subprocess.run([REPORT, first, second, "--label", "A", "--label", "B", "--markdown", markdown,
                          "--csv", table, "--cactus", cactus, "--bounds", "sparse", "--bounds-plot", bounds],
                         capture_output=True, text=True)
    assert run.returncode == 0 and run.stdout == "", run.stderr
    assert "| instance | vertices | edges | A status | A lower |" in markdown.read_text()
    rows = list(csv.DictReader(io.StringIO(table.read_text())))
    assert sorted(row["instance"] for row in rows) == sorted(Path(path).name.split(".")[0] for path in expected)
    by_name = {Path(path).name.split(".")[0]: value for path, value in expected.items()}
    for row in rows:
        status, upper, _, _ = by_name[row["instance"]]
        assert (row["A status"], row["B status"]) == (status, status)
        assert row["A upper"] == row["B upper"] == ("" if upper is None else str(upper))
    logged = tmp_path / "cactus-log.png"
    run = subprocess.run([REPORT, first, "--cactus", logged, "--log-time", "--time-limit", "30"],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    for picture in (cactus, bounds, logged):
        assert picture.read_bytes().startswith(PNG) and picture.stat().st_size > len(PNG)


def test_slurm_script_runs_the_instances_left(tmp_path, solver, corpus):
    folder, expected = corpus
    results = tmp_path / "results.jsonl"
    done, *left = sorted(expected)
    subprocess.run([BATCH, "run-one", "--results", results, "--solver", solver, done, "--", "--threads", "2"],
                   check=True, capture_output=True)
    run = batch(folder, "-o", results, "--runner", "slurm", "-j", 3, "--threads", 2, "--time-limit", 60,
                "--solver", solver, "--sbatch=--mem=1G")
    assert run.returncode == 0 and "sbatch" in run.stderr, run.stderr
    script = results.with_suffix(".sbatch")
    text = script.read_text()
    for line in ("#SBATCH --array=1-5%3", "#SBATCH --cpus-per-task=2", "#SBATCH --time=0-00:03:06",
                 "#SBATCH --mem=1G"):
        assert line in text.splitlines()
    assert done not in text and all(path in text for path in left)

    for _ in range(2):  # the second time task 2 finds its line and skips
        subprocess.run(["bash", script], env={**os.environ, "SLURM_ARRAY_TASK_ID": "2"}, check=True,
                       capture_output=True)
    records = lines_of(results)
    assert [record["instance"] for record in records] == [done, left[1]]
    assert records[1]["options"] == ["--time-limit", "60", "--threads", "2"]


@pytest.mark.parametrize("command, args, status, message", [
    (BATCH, ["-o", "r.jsonl"], 2, "no instances"),
    (BATCH, ["missing.txt", "-o", "r.jsonl"], 2, "no such file or folder: missing.txt"),
    (BATCH, ["corpus", "-o", "r.jsonl", "--solver", "/nonexistent/solve"], 2, "no such executable"),
    (BATCH, ["corpus", "-o", "r.jsonl", "--runner", "local", "--sshlogin", "host"], 2, "needs --runner parallel"),
    (BATCH, ["corpus", "-o", "r.jsonl", "-j", "0"], 2, "out of range"),
    (BATCH, ["corpus", "-o", "r.jsonl", "--submit"], 2, "need --runner slurm"),
    (REPORT, ["r.jsonl", "--label", "a", "--label", "b"], 2, "2 labels for 1 results files"),
    (REPORT, ["r.jsonl", "--bounds", "path"], 2, "go together"),
    (REPORT, ["r.jsonl", "--bounds", "nothing", "--bounds-plot", "b.png"], 1, "no instance nothing"),
    (REPORT, ["missing.jsonl"], 1, "no such results file"),
])
def test_errors(tmp_path, solver, corpus, command, args, status, message):
    shutil.copytree(corpus[0], tmp_path / "corpus")
    (tmp_path / "r.jsonl").write_text('{"instance": "/x/path.txt", "name": "path", "status": "optimal"}\nnot json\n')
    run = subprocess.run([command, *args], capture_output=True, text=True, cwd=tmp_path)
    assert run.returncode == status and message in run.stderr, run.stderr


# A run-one that opened the claim file just before its holder released it
# (removed it) must not take the instance while another run-one holds the
# claim file the name now stands for. Record locks belong to a process, so
# each claimant is a process of its own.
# The batch script's functions without running it: its code run as a
# module of another name, so that its main is not called.
LOAD_BATCH = r"""
import types
batch = types.ModuleType("twoclub_batch")
batch.__file__ = BATCH_PATH
with open(BATCH_PATH) as source:
    exec(compile(source.read(), BATCH_PATH, "exec"), batch.__dict__)
"""

CLAIMANT = r"""
import os, sys
BATCH_PATH = sys.argv[1]
""" + LOAD_BATCH + r"""
folder = sys.argv[2]
stale = os.open(os.path.join(folder, batch.CLAIM), os.O_RDWR) if sys.argv[3] == "stale" else None
print("ready", flush=True)
sys.stdin.readline()
if stale is not None:
    opened = os.open
    def open_stale_first(path, *rest):
        global stale
        if stale is not None:
            fd, stale = stale, None
            return fd
        return opened(path, *rest)
    batch.os.open = open_stale_first
print("claimed" if batch.claim(folder) is not None else "refused", flush=True)
sys.stdin.readline()
"""


def test_a_claim_released_under_a_late_opener_is_not_taken_twice(tmp_path):
    loaded = {"BATCH_PATH": BATCH}
    exec(LOAD_BATCH, loaded)
    batch = loaded["batch"]

    def claimant(kind):
        process = subprocess.Popen(["/usr/bin/python3", "-c", CLAIMANT, BATCH, str(tmp_path), kind],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        assert process.stdout.readline().strip() == "ready"
        return process

    def go(process):
        process.stdin.write("\n")
        process.stdin.flush()
        return process.stdout.readline().strip()

    first = batch.claim(str(tmp_path))
    assert first is not None
    late = claimant("stale")            # opens the claim file, then waits
    batch.release(str(tmp_path), first)
    holder = claimant("fresh")
    try:
        assert go(holder) == "claimed"  # a new claim file under the same name
        assert go(late) == "refused"    # its file was released: no claim
    finally:
        for process in (late, holder):
            process.stdin.close()
            process.wait(timeout=10)


# GNU parallel may start a job through a shell that outlives it: the
# run-one's parent then stays, and only the batch's end, named in the
# environment, tells it to stop. The batch here is a stand-in process.
def test_a_run_one_under_a_lasting_shell_stops_when_its_batch_ends(tmp_path):
    import socket
    solver = tmp_path / "lingering-solve"
    solver.write_text(LINGERING_SOLVER)
    solver.chmod(0o755)
    instance = tmp_path / "a.txt"
    instance.write_text("0 1\n")
    results = tmp_path / "results.jsonl"
    stand_in = subprocess.Popen(["sleep", "600"])
    with open(f"/proc/{stand_in.pid}/stat", "rb") as file:
        start = int(file.read().rsplit(b")", 1)[1].split()[19])
    env = {**os.environ, "TWOCLUB_BATCH": f"{socket.gethostname()}:{stand_in.pid}:{start}"}
    # The trailing command keeps the shell from handing its process over.
    shell = subprocess.Popen(["/bin/sh", "-c", '"$0" run-one --results "$1" --solver "$2" "$3"; true',
                              BATCH, results, solver, instance], env=env, stdout=subprocess.DEVNULL)
    try:
        for _ in range(200):
            if list(tmp_path.glob("results.runs/*/answer.json")):
                break
            time.sleep(0.05)
        stand_in.kill()
        stand_in.wait()
        assert shell.wait(timeout=30) == 0
    finally:
        shell.kill()
    records = lines_of(results)
    assert [(record["status"], record["stopped"]) for record in records] == [("interrupted", True)]
    assert [path.read_text() for path in tmp_path.glob("results.runs/*/signals.txt")] == ["SIGTERM\n"]
