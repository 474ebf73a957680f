"""Running solvers: with a time limit, timed, and with their peak memory."""

import functools
import os
import signal
import subprocess
import sys
import tempfile
import time


@functools.cache
def gnu_time():
    """/usr/bin/time when it is GNU time, else None."""
    try:
        out = subprocess.run(["/usr/bin/time", "--version"], capture_output=True, text=True,
                             timeout=5)
    except (OSError, subprocess.SubprocessError):
        return None
    return "/usr/bin/time" if "GNU" in out.stdout + out.stderr else None


def sampled_peak_kib(pid, binary_name):
    """The solver's VmHWM in KiB, or None before its exec or after its exit."""
    try:
        with open(f"/proc/{pid}/status") as f:
            status = f.read()
    except OSError:
        return None
    fields = dict(line.split(":", 1) for line in status.splitlines() if ":" in line)
    if fields.get("Name", "").strip() != binary_name[:15] or "VmHWM" not in fields:
        return None
    return int(fields["VmHWM"].split()[0])


def child_pids(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(x) for x in f.read().split()]
    except OSError:
        return []


def run_solver(binary, options, text, time_limit, watch=None):
    """Runs `binary options...` on `text`; returns (report or None when
    killed at time_limit, seconds, peak resident memory in KiB as text,
    exit status, seconds until it printed the bytes `watch` or None).

    The maxrss that wait4 reports for a child also counts the forked Python
    process before its exec, so it is no measure of the solver. With GNU
    time at /usr/bin/time the solver is started through it (a small process
    whose own size is the floor) and its %M is the peak. Without it the
    kernel's high-water mark of the solver's address space is sampled every
    few milliseconds; a run too short to be sampled gets the wait4 figure as
    an upper bound, written "<=N"."""
    timer = gnu_time()
    with tempfile.NamedTemporaryFile() as mem:
        command = [str(binary)] + options
        if timer is not None:
            command = [timer, "-f", "%M", "-o", mem.name] + command
        report, seconds, sampled, usage, code, timed_out, watched = _sampled_run(
            command, binary, text, time_limit, watch)
        measured = None
        if timer is not None and not timed_out:
            try:
                measured = int(open(mem.name).read().split()[-1])
            except (OSError, ValueError, IndexError):
                measured = None
    if measured is not None:
        memory = str(measured)
    elif sampled is not None:
        memory = str(sampled)
    else:
        memory = f"<={usage.ru_maxrss}"
    return report, seconds, memory, code, watched


def _sampled_run(command, binary, text, time_limit, watch):
    with tempfile.TemporaryFile() as stdin, tempfile.TemporaryFile() as stdout:
        stdin.write(text.encode())
        stdin.seek(0)
        start = time.perf_counter()
        proc = subprocess.Popen(command, stdin=stdin, stdout=stdout,
                                stderr=subprocess.DEVNULL, start_new_session=True)
        peak = None
        timed_out = False
        watched = None
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            # Read before the exit test, so a line printed just before the end is seen;
            # the time is the first poll that finds it.
            if (watch is not None and watched is None
                    and watch in os.pread(stdout.fileno(), 1 << 16, 0)):
                watched = time.perf_counter() - start
            if pid != 0:
                break
            for candidate in [proc.pid] + child_pids(proc.pid):
                sample = sampled_peak_kib(candidate, binary.name)
                if sample is not None:
                    peak = sample if peak is None else max(peak, sample)
            if time.perf_counter() - start > time_limit:
                timed_out = True
                os.killpg(proc.pid, signal.SIGKILL)
                _, status, usage = os.wait4(proc.pid, 0)
                break
            time.sleep(0.002)
        seconds = time.perf_counter() - start
        code = os.waitstatus_to_exitcode(status)
        if timed_out:
            return None, seconds, peak, usage, code, True, watched
        stdout.seek(0)
        return (stdout.read().decode(errors="replace"), seconds, peak, usage, code, False,
                watched)


def run_with_timeout(command, timeout=None, stdin=None, text=False):
    """The finished subprocess.run of `command` with its output captured,
    given `stdin` as its input, or None when it ran past `timeout` seconds."""
    try:
        return subprocess.run([str(c) for c in command], input=stdin, capture_output=True,
                              text=text, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None


def solve_or_exit(command, timeout=None):
    """(standard output, wall seconds) of `command`; the script exits with
    its standard error when it fails or runs past `timeout` seconds."""
    start = time.monotonic()
    done = run_with_timeout(command, timeout, text=True)
    seconds = time.monotonic() - start
    if done is None:
        sys.exit(f"{' '.join(command)} did not end within {timeout:g} s")
    if done.returncode != 0:
        fail(command, done)
    return done.stdout, seconds


def fail(command, done):
    """Exits with the failed run's status and standard error."""
    sys.exit(f"{' '.join(command)} failed with status {done.returncode}:\n{done.stderr}")
