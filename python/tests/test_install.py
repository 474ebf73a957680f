"""pip install --no-build-isolation . into a fresh venv, then karate's 6
and the type stubs installed beside the package."""

import os
import subprocess
import sys

import pytest

from conftest import SOURCE

KARATE = ("import networkx as nx, pathlib, twoclub; r = twoclub.solve(nx.karate_club_graph()); "
          "package = pathlib.Path(twoclub.__file__).parent; "
          "print(r.status, r.upper, (package / 'py.typed').exists(), (package / '__init__.pyi').exists())")


def test_pip_install_into_a_fresh_venv_solves_karate(tmp_path):
    try:
        import ensurepip  # noqa: F401
        import venv  # noqa: F401
    except ImportError:
        pytest.skip("python3-venv is missing: apt-get install python3-venv to test the install")
    env_dir = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(env_dir)], check=True)
    python = env_dir / "bin" / "python"
    environment = {key: value for key, value in os.environ.items() if key != "PYTHONPATH"}
    environment["PIP_NO_INDEX"] = "1"
    # The machine is shared: the engine compiles on a few cores only.
    environment["TWOCLUB_BUILD_JOBS"] = "4"
    install = subprocess.run([str(python), "-m", "pip", "install", "--no-build-isolation", "--no-deps",
                              str(SOURCE)], capture_output=True, text=True, env=environment, cwd=tmp_path)
    assert install.returncode == 0, install.stdout + install.stderr
    run = subprocess.run([str(python), "-c", KARATE], capture_output=True, text=True, env=environment,
                         cwd=tmp_path)
    # The stubs and the py.typed marker are installed with the package.
    assert (run.returncode, run.stdout) == (0, "optimal 6 True True\n"), run.stderr
