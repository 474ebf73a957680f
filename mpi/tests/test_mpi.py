"""twoclub-mpi over 3 ranks (oversubscribed): the answers of twoclub-solve,
no optimum claimed when a worker rank dies, a stop by signal that still
answers, and a checkpoint that a later job goes on from."""

import json
import os
import re
import shutil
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


def mpirun(ranks, *args, launcher=()):
    return ["mpirun", "--oversubscribe", *launcher, "-n", str(ranks), MPI, *map(str, args)]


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


def cubic_graph(path, seed, vertices=40):
    """A random 3-regular graph, written to `path`."""
    import random
    rng = random.Random(seed)
    while True:
        stubs = [v for v in range(vertices) for _ in range(3)]
        rng.shuffle(stubs)
        edges = {tuple(sorted(stubs[i:i + 2])) for i in range(0, len(stubs), 2)}
        if len(edges) == 3 * vertices // 2 and all(a != b for a, b in edges):
            break
    path.write_text("".join(f"{a} {b}\n" for a, b in sorted(edges)))
    return path


@pytest.mark.parametrize("share", [0, 8])
def test_clauses_shared_between_ranks_keep_the_answers_of_twoclub_solve(share, tmp_path):
    # A random 3-regular graph whose cubes outlast their tiny budget, so that
    # every rank's workers learn under many targets and pass it on.
    graph = cubic_graph(tmp_path / "cubic.txt", 5)
    mpi = subprocess.run(mpirun(3, graph, "--threads", 2, "-q", "--cube-after", 0, "--cube-budget", 0.05,
                                "--share-longest", share), env=ENV, capture_output=True, text=True, timeout=300)
    alone = subprocess.run([SOLVE, graph, "-q"], capture_output=True, text=True, timeout=300)
    assert mpi.returncode == alone.returncode == 0, mpi.stderr
    assert report_lines(mpi.stdout) == report_lines(alone.stdout)


@pytest.mark.parametrize("seed, ranks, budget", [(5, 3, 0.01), (7, 2, 0.02), (11, 4, 0.01)])
def test_worker_ranks_that_split_their_cubes_and_go_on_with_a_half_keep_the_optimum(seed, ranks, budget, tmp_path):
    # One thread a rank and budgets of a few solver calls: the worker ranks
    # hold most cubes and split them again and again, each going on with
    # the half its cores chose while the desk keeps the other open.
    graph = cubic_graph(tmp_path / "cubic.txt", seed)
    answer = tmp_path / "answer.json"
    mpi = subprocess.run(mpirun(ranks, graph, "--threads", 1, "-q", "--cube-after", 0, "--cube-budget", budget,
                                "--json", answer), env=ENV, capture_output=True, text=True, timeout=300)
    alone = subprocess.run([SOLVE, graph, "-q"], capture_output=True, text=True, timeout=300)
    assert mpi.returncode == alone.returncode == 0, mpi.stderr
    assert report_lines(mpi.stdout) == report_lines(alone.stdout)
    assert "# status: optimal" in mpi.stdout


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


def start_football(*extra, launcher=()):
    return subprocess.Popen(mpirun(3, DATA / "football.txt", "--threads", 1, "--cube-after", 0, "-q", *extra,
                                   launcher=launcher),
                            env=ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def communicate(job, timeout):
    """job.communicate, ending the job (mpirun passes SIGTERM on to every
    rank) when it runs past the timeout, so that no rank stays behind."""
    try:
        return job.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        job.terminate()
        job.communicate(timeout=30)
        raise


def wait_for_workers(job):
    for _ in range(200):
        pids = worker_pids(job.pid)
        if len(pids) == 2:
            return pids
        time.sleep(0.05)
    pytest.fail("the worker ranks did not start")


def json_bounds(path):
    answer = json.loads(path.read_text())
    return answer["status"], answer["lower"], answer["upper"], answer["running"]


def test_a_worker_killed_where_mpirun_ends_the_job_still_leaves_the_answer_printed_and_on_disk(tmp_path):
    # mpirun's default: a rank that dies ends the job, the others get
    # SIGTERM and a second later SIGKILL; rank 0 answers in that second.
    answer, checkpoint = tmp_path / "football.json", tmp_path / "football.ck"
    job = start_football("--time-limit", 60, "--json", answer, "--checkpoint", checkpoint)
    pids = wait_for_workers(job)
    time.sleep(3)
    os.kill(pids[0], signal.SIGKILL)
    out, err = communicate(job, 60)
    assert job.returncode != 0
    assert "# status: interrupted" in out, err
    assert 53 <= deleted_count(out) <= 60
    assert json_bounds(answer) == ("interrupted", lower_bound(out), deleted_count(out), False)
    assert f"component 0 lower {lower_bound(out)}\n" in checkpoint.read_text()


def test_a_worker_killed_where_mpirun_lets_the_job_go_on_costs_only_its_cubes():
    job = start_football("--time-limit", 9, launcher=("--enable-recovery",))
    pids = wait_for_workers(job)
    time.sleep(2)
    os.kill(pids[0], signal.SIGKILL)
    out, err = communicate(job, 120)
    assert job.returncode == 0, err
    assert "has been silent too long; its " in err
    # Its cubes went back open: no optimum unless the others refuted them.
    assert "# status: time limit" in out or "# status: optimal" in out
    assert 53 <= deleted_count(out) <= 60


def test_a_stop_signal_ends_every_rank_with_an_answer():
    job = start_football("--time-limit", 60)
    wait_for_workers(job)
    time.sleep(2)
    job.send_signal(signal.SIGTERM)
    out, err = communicate(job, 60)
    # mpirun reports its own end by the signal; the answer is rank 0's.
    assert "# status: interrupted" in out, err
    assert 53 <= deleted_count(out) <= 60


def lower_bound(text):
    return int(re.search(r"^# lower bound: (\d+)$", text, re.M).group(1))


def test_a_job_stopped_goes_on_from_its_checkpoint(tmp_path):
    checkpoint = tmp_path / "football.checkpoint"
    # Stopped in its cube phase, after the split into components.
    first = start_football("--time-limit", 3, "--checkpoint", checkpoint)
    out, err = communicate(first, 120)
    assert first.returncode == 0, err
    assert out.count("# status: time limit") == 1
    assert checkpoint.read_text().startswith("twoclub-checkpoint 2\n")
    assert "\ncubes 1 " in checkpoint.read_text()
    answer = tmp_path / "football.json"
    second = start_football("--time-limit", 2, "--checkpoint", checkpoint, "--json", answer)
    again, err = communicate(second, 120)
    assert second.returncode == 0, err
    # It says so, and counts the seconds of both jobs.
    assert f"going on from {checkpoint} (1 earlier job, " in err
    assert re.search(rf"resumed from {re.escape(str(checkpoint))}: [0-9.]+ seconds in this job, [0-9.]+ over its 2 jobs",
                     err)
    assert lower_bound(again) >= lower_bound(out)
    record = json.loads(answer.read_text())["checkpoint"]
    assert record["file"] == str(checkpoint) and record["resumed"] and record["jobs"] == 2
    assert record["seconds_over_jobs"] >= 5
    assert "\njobs 2 seconds " in checkpoint.read_text()


@pytest.mark.parametrize("damage, reason", [("another graph", "made for another graph"), ("end line gone", "cut short"),
                                            ("lower bound raised", "damaged")])
def test_a_refused_checkpoint_is_left_as_it_is_and_the_run_saved_beside_it(tmp_path, damage, reason):
    checkpoint = tmp_path / "karate.checkpoint"
    made = subprocess.run(mpirun(2, DATA / "karate.txt", "-q", "--checkpoint", checkpoint), env=ENV,
                          capture_output=True, text=True, timeout=120)
    assert made.returncode == 0, made.stderr
    text = checkpoint.read_text()
    if damage == "end line gone":
        checkpoint.write_text(text.replace("\nend\n", "\n"))
    if damage == "lower bound raised":
        checkpoint.write_text(re.sub(r"lower (\d+)", lambda m: "lower " + str(int(m.group(1)) + 1), text, count=1))
    before = checkpoint.read_bytes()
    graph = "lesmis.txt" if damage == "another graph" else "karate.txt"
    other = subprocess.run(mpirun(2, DATA / graph, "-q", "--checkpoint", checkpoint), env=ENV,
                           capture_output=True, text=True, timeout=120)
    # Answered, but the checkpoint given was not used: exit status 6, said at the end.
    assert other.returncode == 6, other.stderr
    assert "is not used" in other.stderr
    assert f"was not used ({reason}" in other.stderr
    assert f"this run's checkpoint is in {checkpoint}.1\n" in other.stderr
    assert checkpoint.read_bytes() == before
    beside = Path(f"{checkpoint}.1").read_text()
    assert beside.startswith("twoclub-checkpoint 2\n") and "\nchecksum " in beside
    assert "# status: optimal" in other.stdout


def test_version():
    run = subprocess.run(mpirun(1, "--version"), env=ENV, capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert re.fullmatch(r"twoclub-mpi [0-9.]+ \(revision [^)]+\)\n", run.stdout)


def test_a_checkpoint_that_cannot_be_written_is_said_at_the_end_with_exit_status_6(tmp_path):
    folder = tmp_path / "gone"
    folder.mkdir()
    checkpoint = folder / "football.ck"
    job = start_football("--time-limit", 3, "--checkpoint", checkpoint)
    wait_for_workers(job)
    time.sleep(1)
    shutil.rmtree(folder)
    out, err = communicate(job, 120)
    assert job.returncode == 6, err
    assert "# status: time limit" in out
    assert f"the last write of {checkpoint} failed (No such file or directory)" in err



def child_of(pid):
    """A process whose parent is `pid`, waited for a few seconds; None when none came."""
    for _ in range(200):
        for status in Path("/proc").glob("[0-9]*/status"):
            try:
                if f"PPid:\t{pid}\n" in status.read_text():
                    return int(status.parent.name)
            except OSError:
                continue
        time.sleep(0.05)
    return None


def cpus_after(pid, expected):
    """How many CPUs the process's main thread may run on once that number
    is `expected`, or after 3 s: a rank widens them just after reading its
    options."""
    count = 0
    for _ in range(60):
        count = len(os.sched_getaffinity(pid))
        if count == expected:
            break
        time.sleep(0.05)
    return count


@pytest.mark.parametrize("threads, binding, widened", [
    (3, (), True),                       # mpirun's default binds one rank to one core
    (3, ("--bind-to", "core"), False),   # a binding asked for stands
    (3, ("--map-by", "slot:PE=1"), False),  # and so does a mapping
    (1, (), False),                      # one core holds one thread
])
def test_a_rank_runs_its_threads_on_its_launchers_cpus_unless_a_binding_was_asked_for(threads, binding, widened):
    launcher_cpus = len(os.sched_getaffinity(0))
    if launcher_cpus < 2:
        pytest.skip("one CPU: nothing to widen to")
    # Without --oversubscribe or its variable mpirun applies its default binding.
    env = {k: v for k, v in ENV.items() if k != "OMPI_MCA_rmaps_base_oversubscribe"}
    job = subprocess.Popen(["mpirun", *binding, "-n", "1", MPI, DATA / "football.txt", "--threads", str(threads),
                            "--time-limit", "30", "-q"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           text=True)
    try:
        pid = child_of(job.pid)
        assert pid is not None, "the rank did not start"
        expected = launcher_cpus if widened else 1
        assert cpus_after(pid, expected) == expected
        if not widened:
            time.sleep(1)
            assert len(os.sched_getaffinity(pid)) == 1
    finally:
        job.terminate()
        job.communicate(timeout=30)
