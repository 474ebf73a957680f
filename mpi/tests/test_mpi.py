"""twoclub-mpi over 3 ranks (oversubscribed): the answers of twoclub-solve,
no optimum claimed when a worker rank dies, a stop by signal that still
answers, and a checkpoint that a later job goes on from."""

import os
import re
import signal
import subprocess
import time
from pathlib import Path

import pytest

MPI = os.environ["TWOCLUB_MPI"]
SOLVE = os.environ["TWOCLUB_SOLVE"]
SOURCE = Path(os.environ["TWOCLUB_SOURCE"])
DATA = SOURCE / "bench" / "data"

# OpenMPI refuses root unless told, and counts cores before it runs more ranks.
ENV = dict(os.environ, OMPI_ALLOW_RUN_AS_ROOT="1", OMPI_ALLOW_RUN_AS_ROOT_CONFIRM="1",
           OMPI_MCA_rmaps_base_oversubscribe="1")


def mpirun(ranks, *args):
    return ["mpirun", "--oversubscribe", "-n", str(ranks), MPI, *map(str, args)]


def report_lines(text, prefix=("# status", "# lower bound", "# VDS size")):
    return [line for line in text.splitlines() if line.startswith(prefix)]


def deleted_count(text):
    return int(re.search(r"^# VDS size = (\d+)$", text, re.M).group(1))


@pytest.mark.parametrize("graph", ["karate.txt", "dolphins.txt", "lesmis.txt", "polbooks.txt"])
def test_the_answers_of_twoclub_solve(graph):
    mpi = subprocess.run(mpirun(3, DATA / graph, "--threads", 2, "-q", "--cube-after", 0), env=ENV,
                         capture_output=True, text=True, timeout=300)
    alone = subprocess.run([SOLVE, DATA / graph, "-q"], capture_output=True, text=True, timeout=300)
    assert mpi.returncode == alone.returncode == 0, mpi.stderr
    assert report_lines(mpi.stdout) == report_lines(alone.stdout)


@pytest.mark.parametrize("share", [0, 8])
def test_clauses_shared_between_ranks_keep_the_answers_of_twoclub_solve(share, tmp_path):
    # A random 3-regular graph whose cubes outlast their tiny budget, so that
    # every rank's workers learn under many targets and pass it on.
    import random
    rng = random.Random(5)
    while True:
        stubs = [v for v in range(40) for _ in range(3)]
        rng.shuffle(stubs)
        edges = {tuple(sorted(stubs[i:i + 2])) for i in range(0, len(stubs), 2)}
        if len(edges) == 60 and all(a != b for a, b in edges):
            break
    graph = tmp_path / "cubic.txt"
    graph.write_text("".join(f"{a} {b}\n" for a, b in sorted(edges)))
    mpi = subprocess.run(mpirun(3, graph, "--threads", 2, "-q", "--cube-after", 0, "--cube-budget", 0.05,
                                "--share-longest", share), env=ENV, capture_output=True, text=True, timeout=300)
    alone = subprocess.run([SOLVE, graph, "-q"], capture_output=True, text=True, timeout=300)
    assert mpi.returncode == alone.returncode == 0, mpi.stderr
    assert report_lines(mpi.stdout) == report_lines(alone.stdout)


def worker_pids(mpirun_pid):
    """The ranks other than 0 under mpirun, by the rank each was given."""
    pids = []
    for status in Path("/proc").glob("[0-9]*/status"):
        try:
            fields = dict(line.split(":\t", 1) for line in status.read_text().splitlines() if ":\t" in line)
            if int(fields.get("PPid", "0").strip()) != mpirun_pid:
                continue
            environ = (status.parent / "environ").read_bytes().split(b"\0")
        except (OSError, ValueError):
            continue
        if any(e.startswith(b"OMPI_COMM_WORLD_RANK=") and e != b"OMPI_COMM_WORLD_RANK=0" for e in environ):
            pids.append(int(status.parent.name))
    return pids


def start_football(*extra):
    return subprocess.Popen(mpirun(3, DATA / "football.txt", "--threads", 1, "--cube-after", 0, "-q", *extra),
                            env=ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def wait_for_workers(job):
    for _ in range(200):
        pids = worker_pids(job.pid)
        if len(pids) == 2:
            return pids
        time.sleep(0.05)
    pytest.fail("the worker ranks did not start")


def test_a_worker_killed_in_the_middle_never_leaves_a_false_optimum():
    job = start_football("--time-limit", 8)
    pids = wait_for_workers(job)
    time.sleep(2)
    os.kill(pids[0], signal.SIGKILL)
    out, _ = job.communicate(timeout=120)
    assert "# status: optimal" not in out


def test_a_stop_signal_ends_every_rank_with_an_answer():
    job = start_football("--time-limit", 60)
    wait_for_workers(job)
    time.sleep(2)
    job.send_signal(signal.SIGTERM)
    out, err = job.communicate(timeout=60)
    # mpirun reports its own end by the signal; the answer is rank 0's.
    assert "# status: interrupted" in out, err
    assert 53 <= deleted_count(out) <= 60


def test_a_job_stopped_goes_on_from_its_checkpoint(tmp_path):
    checkpoint = tmp_path / "polbooks.checkpoint"
    graph = DATA / "polbooks.txt"
    # Stopped in its cube phase, after the split into components.
    first = subprocess.run(mpirun(3, graph, "--threads", 1, "--time-limit", 1.5, "--cube-after", 0, "-q",
                                  "--checkpoint", checkpoint), env=ENV, capture_output=True, text=True, timeout=120)
    assert first.returncode == 0, first.stderr
    assert first.stdout.count("# status: time limit") == 1
    assert checkpoint.read_text().startswith("twoclub-checkpoint 1\n")
    assert "\ncubes 1 " in checkpoint.read_text()
    second = subprocess.run(mpirun(3, graph, "--threads", 2, "--cube-after", 0, "-q", "--checkpoint", checkpoint),
                            env=ENV, capture_output=True, text=True, timeout=300)
    alone = subprocess.run([SOLVE, graph, "-q"], capture_output=True, text=True, timeout=300)
    assert second.returncode == 0, second.stderr
    assert report_lines(second.stdout) == report_lines(alone.stdout)
    assert "# status: optimal" in second.stdout


def test_a_checkpoint_of_another_graph_is_neither_used_nor_overwritten(tmp_path):
    checkpoint = tmp_path / "karate.checkpoint"
    made = subprocess.run(mpirun(2, DATA / "karate.txt", "-q", "--checkpoint", checkpoint), env=ENV,
                          capture_output=True, text=True, timeout=120)
    assert made.returncode == 0, made.stderr
    before = checkpoint.read_bytes()
    other = subprocess.run(mpirun(2, DATA / "lesmis.txt", "-q", "--checkpoint", checkpoint), env=ENV,
                           capture_output=True, text=True, timeout=120)
    assert other.returncode == 0
    assert "is not used" in other.stderr
    assert checkpoint.read_bytes() == before
    assert "# status: optimal" in other.stdout
