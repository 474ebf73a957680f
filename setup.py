"""The engine of twoclub-solve as the extension module twoclub._engine;
the metadata is in pyproject.toml. Builds with Debian's python3-pybind11
and libcadical-dev, without the network: pip install --no-build-isolation ."""

from pathlib import Path

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension
from setuptools import setup

ROOT = Path(__file__).resolve().parent

# The engine's sources, the reader's, the core's, and the binding's; the programs' mains stay out.
SOURCES = sorted(
    [str(p.relative_to(ROOT)) for p in (ROOT / "python" / "src").glob("*.cpp")]
    + [str(p.relative_to(ROOT)) for p in (ROOT / "solve").glob("*.cpp") if p.name != "main.cpp"]
    + [str(p.relative_to(ROOT)) for p in (ROOT / "read").glob("*.cpp")]
    + [str(p.relative_to(ROOT)) for p in (ROOT / "src").rglob("*.cpp") if p.name != "main.cpp"])

# Python's own flags define NDEBUG; the engine's internal checks stay on.
KEEP_ASSERTIONS = ["-UNDEBUG", "-O2"]

ParallelCompile("TWOCLUB_BUILD_JOBS", default=0).install()

# setuptools' own build folder, apart from the CMake build's files.
BUILD_BASE = "build/setuptools"

setup(options={"build": {"build_base": BUILD_BASE}}, ext_modules=[Pybind11Extension(
    "twoclub._engine", SOURCES, cxx_std=20,
    include_dirs=["python/src", "solve", "read", "src"],
    libraries=["cadical", "z"],
    extra_compile_args=KEEP_ASSERTIONS)])
