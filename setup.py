"""The engine of twoclub-solve as the extension module twoclub._engine;
the metadata is in pyproject.toml. The module is built by the project's
own CMake build (target twoclub_python), so that its sources and flags are
listed once, in CMake; it needs cmake, Debian's pybind11-dev,
libcadical-dev and zlib1g-dev, and no network:
pip install --no-build-isolation .

TWOCLUB_BUILD_JOBS sets the number of compile jobs (default: the cores)."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent

# The CMake build folder of the package, apart from the other builds.
BUILD_DIR = ROOT / "build" / "setuptools"


class CMakeBuild(build_ext):
    """Configures the project for the package alone and builds the module."""

    def build_extension(self, ext):
        jobs = os.environ.get("TWOCLUB_BUILD_JOBS") or str(os.cpu_count() or 1)
        configure = ["cmake", "-S", str(ROOT), "-B", str(BUILD_DIR), "-DCMAKE_BUILD_TYPE=Release",
                     "-DTWOCLUB_TESTS=OFF", "-DTWOCLUB_TOOLS=OFF", "-DTWOCLUB_PYTHON=ON",
                     f"-DPYTHON_EXECUTABLE={sys.executable}"]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(BUILD_DIR), "--target", "twoclub_python", "-j", jobs], check=True)
        built = sorted((BUILD_DIR / "python" / "twoclub").glob("_engine*.so"))
        if not built:
            raise RuntimeError(f"the CMake build made no twoclub._engine module in {BUILD_DIR}")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[-1], target)


setup(options={"build": {"build_base": str(BUILD_DIR / "setuptools")}},
      ext_modules=[Extension("twoclub._engine", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
