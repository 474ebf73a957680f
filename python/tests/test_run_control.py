"""A solve in progress: the GIL released, Ctrl-C and time limits."""

import signal
import threading
import time

import networkx as nx
import pytest

import twoclub
from conftest import leaves_two_clubs


@pytest.fixture(scope="module")
def hard_graph():
    """A sparse random graph whose bounds do not meet within minutes."""
    return nx.gnm_random_graph(3000, 9000, seed=7)


@pytest.fixture
def sigint_handler():
    """SIGINT raising KeyboardInterrupt at most `raises` times, ignored once
    the test is over."""
    state = {"armed": True, "handled": threading.Event(), "raises": 2}

    def on_sigint(signo, frame):
        if state["armed"] and state["raises"] > 0:
            state["raises"] -= 1
            state["handled"].set()
            raise KeyboardInterrupt
    previous = signal.signal(signal.SIGINT, on_sigint)
    yield state
    state["armed"] = False
    signal.signal(signal.SIGINT, previous)


def test_another_thread_runs_while_a_solve_runs(hard_graph):
    moments = []
    stop = threading.Event()

    def count():
        while not stop.is_set():
            moments.append(time.monotonic())
            time.sleep(0.001)
    counter = threading.Thread(target=count)
    counter.start()
    start = time.monotonic()
    result = twoclub.solve(hard_graph, time_limit=1.5, threads=1)
    end = time.monotonic()
    stop.set()
    counter.join()
    assert result.status == "time limit"
    inside = [m for m in moments if start + 0.25 < m < end - 0.25]
    assert len(inside) > 10


def test_ctrl_c_ends_the_run_with_a_valid_set(hard_graph, sigint_handler):
    timer = threading.Timer(0.5, signal.raise_signal, (signal.SIGINT,))
    timer.start()
    result = twoclub.solve(hard_graph, time_limit=120, threads=2)
    timer.join()
    assert result.status == "interrupted"
    assert result.lower <= result.upper == len(result.deleted)
    assert leaves_two_clubs(hard_graph, result.deleted)
    # The stop is forgotten: the next solve runs to its end.
    assert twoclub.solve(nx.karate_club_graph()).status == "optimal"


def test_a_second_ctrl_c_raises(hard_graph, sigint_handler):
    # Pressed again and again once the first was seen, so that a second
    # comes while the run is ending.
    done = threading.Event()

    def keep_pressing():
        signal.raise_signal(signal.SIGINT)
        sigint_handler["handled"].wait(10)
        while not done.is_set():
            signal.raise_signal(signal.SIGINT)
            time.sleep(0.001)
    presser = threading.Timer(0.3, keep_pressing)
    presser.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            twoclub.solve(hard_graph, time_limit=120, threads=2)
    finally:
        sigint_handler["armed"] = False
        done.set()
        presser.join()


def test_a_time_limit_gives_a_valid_set_and_honest_bounds(hard_graph):
    result = twoclub.solve(hard_graph, time_limit=0.5)
    assert result.status == "time limit"
    assert 0 < result.lower < result.upper == len(result.deleted)
    assert leaves_two_clubs(hard_graph, result.deleted)
    assert result.history and all(l <= u for _, l, u in result.history)



def solve_side_by_side(*solves):
    """Each (graph, settings) solved on a thread of its own, all at once:
    the results and the errors raised, in order."""
    results = [None] * len(solves)
    errors = [None] * len(solves)

    def run(i):
        graph, settings = solves[i]
        try:
            results[i] = twoclub.solve(graph, **settings)
        except Exception as error:  # noqa: BLE001 - handed to the test
            errors[i] = error
    threads = [threading.Thread(target=run, args=(i,)) for i in range(len(solves))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return results, errors


def expect_ran_out(graph, result, limit):
    assert result.status == "time limit"
    assert result.seconds >= limit - 0.1
    assert result.lower <= result.upper == len(result.deleted)
    assert leaves_two_clubs(graph, result.deleted)


def test_a_memory_limit_stops_only_its_own_solve(hard_graph):
    (limited, free), errors = solve_side_by_side((hard_graph, dict(memory_limit=1, time_limit=2, threads=2)),
                                                 (hard_graph, dict(time_limit=2, threads=2)))
    assert errors == [None, None]
    assert limited.status == "memory limit"
    expect_ran_out(hard_graph, free, 2)


def test_a_raising_progress_stops_only_its_own_solve(hard_graph):
    def raising(seconds, lower, upper):
        raise RuntimeError("from progress")
    (_, plain), (error, no_error) = solve_side_by_side(
        (hard_graph, dict(progress=raising, time_limit=2, threads=2)),
        (hard_graph, dict(progress=lambda *bounds: None, time_limit=2, threads=2)))
    assert isinstance(error, RuntimeError) and no_error is None
    expect_ran_out(hard_graph, plain, 2)


def test_solves_side_by_side_give_the_optima_they_give_alone():
    graphs = [nx.karate_club_graph(), nx.les_miserables_graph(), nx.florentine_families_graph(),
              nx.davis_southern_women_graph()]
    alone = [twoclub.solve(g, threads=2) for g in graphs]
    results, errors = solve_side_by_side(*[(g, dict(threads=2)) for g in graphs])
    assert errors == [None] * len(graphs)
    for a, r in zip(alone, results):
        assert a.status == r.status == "optimal"
        assert (r.lower, r.upper) == (a.lower, a.upper)
