"""pip's build of the Python package audiozoom (pip install . / pip wheel .).

The extension audiozoom._audiozoom embeds the library; it is built by the
project's own CMake build (the library's compile options are behaviour: no
floating-point contraction, the fast forms' instruction sets per file), then
copied into the package beside its Python files, its type stub and py.typed.
Offline with Debian's packages: cmake, g++, python3-dev, python3-numpy,
pybind11-dev, python3-setuptools, python3-pip; build with
`pip install --no-build-isolation .` so that pip uses the setuptools that is
installed instead of fetching one.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(TovelinAudioZoom VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """Builds the extension with CMake for the interpreter running pip."""

    def build_extension(self, ext):
        if shutil.which("cmake") is None:
            sys.exit("cmake not found: install Debian's cmake (apt-get install cmake)")
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(min(6, os.cpu_count() or 1))
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        f"-DAZ_PYTHON_EXECUTABLE={sys.executable}", "-DAZ_BUILD_PYTHON=ON",
                        "-DAZ_BUILD_TESTS=OFF", "-DAZ_BUILD_BENCH=OFF", "-DAZ_BUILD_TOOLS=OFF",
                        "-DAZ_BUILD_LV2=OFF", "-DAZ_BUILD_GST=OFF"], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "az_python", "-j", jobs],
                       check=True)
        built = sorted((build / "python" / "audiozoom").glob("_audiozoom*.so"))
        if not built:
            sys.exit("the CMake build made no extension: it needs python3-dev, python3-numpy and "
                     "pybind11-dev for " + sys.executable + " (see its messages above)")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(
    version=project_version(),
    packages=["audiozoom"],
    package_dir={"audiozoom": "python/audiozoom"},
    package_data={"audiozoom": ["__init__.pyi", "py.typed"]},
    ext_modules=[Extension("audiozoom._audiozoom", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
