#!/usr/bin/env bash
# pip's build of the package, offline, as a user would run it from a copy of
# the source tree: `pip wheel .` and `pip install .` with
# --no-build-isolation (Debian's setuptools, no download) into a virtual
# environment that sees Debian's NumPy; then, from outside the tree, the
# installed package zooms, carries its type information and its licence.
#   pip_test.sh SOURCE_DIR PYTHON
set -euo pipefail
src="$1" python="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/az_pip_test.XXXXXX")"
trap 'rm -rf "$work"' EXIT

mkdir "$work/src"
tar -C "$src" --exclude=./build --exclude=./.git --exclude=./demo-out --exclude=./web/node_modules \
    --exclude=./tovelin_audiozoom.egg-info -cf - . | tar -C "$work/src" -xf -
"$python" -m venv --system-site-packages "$work/venv"
pip=("$work/venv/bin/python" -m pip --disable-pip-version-check --no-cache-dir)
export PIP_NO_INDEX=1  # offline: nothing may come from a package index

echo "--- pip wheel ."
(cd "$work/src" && "${pip[@]}" wheel --no-build-isolation --no-deps -w "$work/dist" . >"$work/wheel.log") ||
  { cat "$work/wheel.log"; exit 1; }
wheel=("$work"/dist/tovelin_audiozoom-*.whl)
"$work/venv/bin/python" - "${wheel[0]}" <<'PY'
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
for want in ("audiozoom/__init__.py", "audiozoom/__init__.pyi", "audiozoom/py.typed"):
    assert want in names, (want, names)
assert any(n.startswith("audiozoom/_audiozoom.") and n.endswith(".so") for n in names), names
assert any(n.endswith(".dist-info/LICENSE") for n in names), names
meta = zipfile.ZipFile(sys.argv[1]).read(next(n for n in names if n.endswith("/METADATA"))).decode()
assert "\nLicense: BSD-2-Clause\n" in meta, meta[:400]
print("wheel:", sys.argv[1].rsplit("/", 1)[1])
PY

echo "--- pip install ."
(cd "$work/src" && "${pip[@]}" install --no-build-isolation . >"$work/install.log") ||
  { cat "$work/install.log"; exit 1; }
cd "$work"
"$work/venv/bin/python" - "$work/venv" <<'PY'
import inspect, pathlib, sys
import numpy as np
import audiozoom
home = pathlib.Path(audiozoom.__file__).resolve().parent
assert str(home).startswith(sys.argv[1]), home  # the installed copy, not a build tree
assert (home / "py.typed").exists() and (home / "__init__.pyi").exists()
x = np.zeros((4096, 2), np.int16)
x[:, 0] = x[:, 1] = (np.arange(4096) % 64) * 200
y = audiozoom.zoom(x, 48000, 2.0)
assert y.shape == x.shape and y.dtype == np.int16 and y.any()
assert str(inspect.signature(audiozoom.zoom)) == "(x, rate, zoom, zoom_max=4.0)"
print("installed:", home, audiozoom.__version__)
PY
