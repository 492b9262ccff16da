"""Tests of the Python module audiozoom: bit-exact against the audiozoom tool
(the C++ wrapper over the shared library) on the same input, independent of
block sizes, under the same front-end policy, with clear errors."""

import os
import pydoc
import struct
import subprocess
import sys
import threading
import wave

import numpy as np
import pytest

import audiozoom

TOOL = os.environ.get("AUDIOZOOM_TOOL") or None
needs_tool = pytest.mark.skipif(TOOL is None, reason="the audiozoom tool is not built")


def scene(frames, seed, rate=48000):
    """A centred tone over independent noise per channel, int16."""
    rng = np.random.default_rng(seed)
    t = np.arange(frames) / rate
    centre = 6000 * np.sin(2 * np.pi * 440 * t) * (0.6 + 0.4 * np.sin(2 * np.pi * 3 * t))
    x = centre[:, None] + rng.normal(0, 1500, (frames, 2))
    return np.clip(np.rint(x), -32768, 32767).astype(np.int16)


def write_wav16(path, x, rate):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(np.ascontiguousarray(x, dtype="<i2").tobytes())


def write_wav_float(path, x, rate):
    """32-bit IEEE float WAV (format 3), which the wave module cannot write."""
    data = np.ascontiguousarray(x, dtype="<f4").tobytes()
    fmt = struct.pack("<HHIIHH", 3, 2, rate, rate * 8, 8, 32)
    body = b"WAVEfmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"fact" + struct.pack("<II", 4, len(x)) + b"data" + struct.pack("<I", len(data)) + data
    path.write_bytes(b"RIFF" + struct.pack("<I", len(body)) + body)


def read_wav16(path):
    with wave.open(str(path), "rb") as w:
        assert (w.getnchannels(), w.getsampwidth()) == (2, 2)
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, 2)


def run_tool(tmp_path, infile, zoom_text, zoom_max):
    out = tmp_path / "out.wav"
    subprocess.run([TOOL, str(infile), str(out), "--zoom", zoom_text, "--zoom-max", str(zoom_max),
                    "--quiet", "--force"], check=True)
    return read_wav16(out)


# --- bit for bit ------------------------------------------------------------

TOOL_CASES = [
    # zoom argument, the tool's --zoom text, zoom_max, rate
    (2.5, "2.5", 4.0, 48000),
    ([(0, 1), (0.2, 3), (0.5, 1.5)], "0:1,0.2:3,0.5:1.5", 3.0, 44100),
    ("0:0.5,0.3:2", "0:0.5,0.3:2", 2.5, 16000),  # below 1.0 at first: processed throughout
    (np.array([[0.1, 4.0], [0.4, 1.2]]), "0.1:4,0.4:1.2", 4.0, 22050),
    (1.0, "1", 4.0, 32000),  # never above 1.0: unchanged
]


@needs_tool
@pytest.mark.parametrize("zoom,text,zoom_max,rate", TOOL_CASES)
def test_zoom_equals_the_tool(tmp_path, zoom, text, zoom_max, rate):
    x = scene(30001, 5, rate)  # not a whole number of blocks or calls
    write_wav16(tmp_path / "in.wav", x, rate)
    expected = run_tool(tmp_path, tmp_path / "in.wav", text, zoom_max)
    y = audiozoom.zoom(x, rate, zoom, zoom_max=zoom_max)
    assert y.dtype == np.int16 and y.shape == x.shape
    np.testing.assert_array_equal(y, expected)
    if text == "1":
        np.testing.assert_array_equal(y, x)


@needs_tool
@pytest.mark.parametrize("zoom_text", ["1", "2"])
def test_float_input_is_converted_as_the_tool_converts_float_files(tmp_path, zoom_text):
    rng = np.random.default_rng(3)
    x = rng.uniform(-0.3, 0.3, (8000, 2)).astype(np.float32)
    # Ties (k + 1/2) / 32768 round to even; values beyond full scale clip.
    x[:6, 0] = np.array([0.5, 1.5, -0.5, -2.5, 32767.5, -32768.5], dtype=np.float32) / 32768
    x[:4, 1] = [1.5, -1.5, 1.0, -1.0]
    write_wav_float(tmp_path / "in.wav", x, 48000)
    expected = run_tool(tmp_path, tmp_path / "in.wav", zoom_text, 4.0)
    for dtype in (np.float32, np.float64):
        y = audiozoom.zoom(x.astype(dtype), 48000, float(zoom_text))
        assert y.dtype == dtype
        np.testing.assert_array_equal(y * 32768, expected)


def test_any_block_sizes_give_the_one_call_output():
    x = scene(20000, 11)
    rng = np.random.default_rng(1)
    for mode in ("constant_latency", "pass_through"):
        outputs = []
        for sizes in ([len(x)], [0, 1, 2, 2047, 2048, 2049, 5000], rng.integers(0, 700, 80)):
            with audiozoom.AudioZoom(48000, 3.0, mode=mode) as az:
                az.zoom = 2.2
                parts, at = [], 0
                for n in list(sizes) + [len(x)]:
                    parts.append(az.process(x[at:at + n]))
                    at = min(at + n, len(x))
                outputs.append(np.concatenate(parts))
                tail = az.drain()
        for y in outputs[1:]:
            np.testing.assert_array_equal(y, outputs[0])
    # The stream, aligned (first latency frames dropped, tail drained), is
    # the one-call form's output.
    aligned = np.concatenate([outputs[0][audiozoom.latency_frames:], tail])
    np.testing.assert_array_equal(aligned, audiozoom.zoom(x, 48000, 2.2, zoom_max=3.0))


def test_float_blocks_give_the_int16_output_scaled():
    x = scene(3000, 2)
    with audiozoom.AudioZoom() as az:
        expected = az.process(x, 2.0)
    with audiozoom.AudioZoom() as az:
        y = az.process(x.astype(np.float32) / 32768, 2.0)
    assert y.dtype == np.float32
    np.testing.assert_array_equal(y * 32768, expected)


# --- the front-end policy ---------------------------------------------------

def test_many_open_objects_and_closing():
    x = scene(3000, 1)
    alone = audiozoom.zoom(x, 48000, 2.0)
    az = audiozoom.AudioZoom()
    other = audiozoom.AudioZoom(44100)  # a second one beside the first
    np.testing.assert_array_equal(audiozoom.zoom(x, 48000, 2.0), alone)  # and a third inside
    assert other.rate == 44100
    az.close()
    az.close()
    assert az.closed
    with pytest.raises(ValueError, match="closed"):
        az.process(scene(10, 1))
    other.close()


def test_four_objects_in_four_threads_each_as_alone():
    """Four streams at different rates and positions, each processed by its
    own object in its own thread in blocks, equal what each gives alone."""
    cases = [(48000, 2.0, 1), (44100, 3.5, 2), (16000, 1.5, 3), (22050, 4.0, 4)]
    inputs = [scene(30000, seed, rate) for rate, _, seed in cases]

    def run(rate, zoom, x):
        with audiozoom.AudioZoom(rate) as az:
            return np.concatenate([az.process(x[i:i + 1000], zoom) for i in range(0, len(x), 1000)])

    alone = [run(rate, zoom, x) for (rate, zoom, _), x in zip(cases, inputs)]
    results = [None] * len(cases)
    start = threading.Barrier(len(cases))

    def work(k):
        rate, zoom, _ = cases[k]
        start.wait()
        results[k] = run(rate, zoom, inputs[k])

    threads = [threading.Thread(target=work, args=(k,)) for k in range(len(cases))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for k in range(len(cases)):
        np.testing.assert_array_equal(results[k], alone[k], err_msg=f"stream {k}")


def test_latency_and_clean_resume_after_pass_through():
    x = scene(6000, 4)
    with audiozoom.AudioZoom() as az:
        az.zoom = 0.5
        assert az.latency == audiozoom.latency_frames  # constant latency
    with audiozoom.AudioZoom(mode="pass_through") as az:
        assert az.latency == 0
        np.testing.assert_array_equal(az.process(x, 1.0), x)  # untouched, undelayed
        az.process(x[:3000], 2.0)
        assert az.latency == audiozoom.latency_frames
        np.testing.assert_array_equal(az.process(x[3000:4000], 1.0), x[3000:4000])
        resumed = az.process(x[4000:], 2.0)
    with audiozoom.AudioZoom() as fresh:
        expected = fresh.process(x[4000:], 2.0)
    # Nothing from before the pause comes out: the stream restarted.
    np.testing.assert_array_equal(resumed, expected)
    assert not resumed[:512].any()


def test_zoom_max_range_and_gains():
    for bad in (1.1, 1.19, 0.0, 1000.5, float("nan"), float("inf")):
        with pytest.raises(ValueError, match="zoom_max must lie between 1.2 and 1000"):
            audiozoom.AudioZoom(zoom_max=bad)
    for good in (1.2, 1000.0):
        audiozoom.AudioZoom(zoom_max=good).close()
    with audiozoom.AudioZoom(zoom_max=4.0) as az:
        az.zoom_max = 2.0
        assert az.zoom_max == 2.0
        with pytest.raises(ValueError, match="between 0 and zoom_max 2"):
            az.zoom = 2.5
    # The library's single-precision law at its telling points.
    f32 = lambda v: struct.unpack("<I", struct.pack("<f", v))[0]
    assert audiozoom.zoom_gains(4.0, 4.0) == (4.0, 0.0)
    centre, ambient = audiozoom.zoom_gains(2.0, 8.0)
    assert (f32(centre), f32(ambient)) == (0x3FBD37A8, 0x3F5E9BD3)
    # Positions below the law's start are processed as 1.1: centre 1.1, ambience 1.0.
    for z in (0.0, 1.0, 1.05):
        assert audiozoom.zoom_gains(z, 8.0) == audiozoom.zoom_gains(1.1, 8.0)
    assert [f32(g) for g in audiozoom.zoom_gains(1.1, 8.0)] == [0x3F8CCCCD, 0x3F800000]


def test_processing_releases_the_gil():
    x = np.tile(scene(48000, 9), (120, 1))  # 120 s: about 0.5 s of work, ticks to spare on a loaded machine
    done = threading.Event()
    ticks = 0

    def work():
        audiozoom.zoom(x, 48000, 2.0)
        done.set()

    worker = threading.Thread(target=work)
    worker.start()
    while not done.is_set():
        ticks += 1  # runs only while the worker is outside the GIL
        done.wait(0.001)
    worker.join()
    assert ticks > 3  # holding the GIL would allow one at most


# --- errors -----------------------------------------------------------------

X = scene(64, 1)
ERRORS = [
    (lambda: audiozoom.zoom(X, 44000, 2), ValueError, "unsupported rate 44000 Hz"),
    (lambda: audiozoom.zoom(X, 48000.0, 2), TypeError, "rate must be an integer"),
    (lambda: audiozoom.zoom(X[:, 0], 48000, 2), ValueError, r"shape \(frames, 2\).*got shape \(64,\)"),
    (lambda: audiozoom.zoom(X.reshape(32, 4), 48000, 2), ValueError, r"got shape \(32, 4\)"),
    (lambda: audiozoom.zoom(X.astype(np.int32), 48000, 2), TypeError, "got dtype int32"),
    (lambda: audiozoom.zoom(X.tolist(), 48000, 2), TypeError, "must be a NumPy array"),
    (lambda: audiozoom.zoom(X / 1.0 + np.nan, 48000, 2), ValueError, "NaN"),
    (lambda: audiozoom.zoom(X, 48000, 5), ValueError, "above zoom_max 4"),
    (lambda: audiozoom.zoom(X, 48000, -0.5), ValueError, "must not be negative"),
    (lambda: audiozoom.zoom(X, 48000, float("nan")), ValueError, "invalid zoom 'nan'"),
    (lambda: audiozoom.zoom(X, 48000, [(0, 1), (0, 2)]), ValueError, "strictly increasing"),
    (lambda: audiozoom.zoom(X, 48000, [(-1, 2)]), ValueError, "time must not be negative"),
    (lambda: audiozoom.zoom(X, 48000, [(0, 2), (1, 9)]), ValueError, "'1:9': above zoom_max"),
    (lambda: audiozoom.zoom(X, 48000, []), ValueError, "must not be empty"),
    (lambda: audiozoom.zoom(X, 48000, [1, 2]), TypeError, r"\(time_s, zoom\) pairs"),
    (lambda: audiozoom.zoom(X, 48000, [("a", 2)]), TypeError, "keyframe time must be a number"),
    (lambda: audiozoom.zoom(X, 48000, None), TypeError, "zoom must be a number"),
    (lambda: audiozoom.zoom(X, 48000, 2, zoom_max=1.1), ValueError, "zoom_max must lie between"),
    (lambda: audiozoom.AudioZoom(zoom_max="4"), TypeError, "zoom_max must be a number, not str"),
    (lambda: audiozoom.AudioZoom(mode="fast"), ValueError, "mode must be"),
    (lambda: audiozoom.zoom_gains(4.5), ValueError, "between 0 and zoom_max 4"),
    (lambda: audiozoom.band_edges(8000), ValueError, "unsupported rate"),
    (lambda: audiozoom.demo_scene(48000, 0), ValueError, "seconds"),
    (lambda: audiozoom.centre_levels(X, X, 48000, True), ValueError, "centre must be a 1-D array"),
]


@pytest.mark.parametrize("call,error,message", ERRORS)
def test_errors(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_stream_errors_leave_the_stream_usable():
    with audiozoom.AudioZoom() as az:
        with pytest.raises(ValueError, match="between 0 and zoom_max 4"):
            az.process(X, zoom=7.0)
        with pytest.raises(ValueError, match="shape"):
            az.process(X.T)
        with pytest.raises(TypeError, match="dtype must be"):
            az.drain(np.int32)
        assert az.zoom == 1.0
        assert az.process(X).shape == X.shape


# --- the separation, observed -----------------------------------------------

def test_band_edges_follow_the_rate():
    for rate in audiozoom.rates:
        edges = audiozoom.band_edges(rate)
        assert edges[0] == 0 and edges[-1] == 257 and np.all(np.diff(edges) > 0)
        assert len(edges) - 1 == (38 if rate >= 44100 else 37)
    np.testing.assert_array_equal(audiozoom.band_edges(44100), audiozoom.band_edges(48000))


def test_separation_gains_tell_a_common_source_from_ambience():
    rng = np.random.default_rng(8)
    noise = rng.normal(0, 3000, (256 * 40, 2)).astype(np.int16)
    common = np.repeat(noise[:, :1], 2, axis=1)
    g_common = audiozoom.separation_gains(common, 48000)
    g_apart = audiozoom.separation_gains(noise, 48000)
    assert g_common.shape == (40, 38)
    assert np.all(g_common[1:] > 0.999)  # identical channels: gain about 1
    assert np.all((g_apart > 0.3 - 1e-4) & (g_apart < 1))  # 0.3 up to the rounding
    assert np.median(g_apart[20:]) < 0.35  # unrelated channels sink to the floor
    assert audiozoom.separation_gains(common[:255], 16000).shape == (0, 37)


def test_every_public_name_is_documented():
    public = [n for n in dir(audiozoom) if not n.startswith("_")]
    for name in public:
        obj = getattr(audiozoom, name)
        if callable(obj):
            assert obj.__doc__ and len(obj.__doc__) > 40, name
    for name in ("process", "drain", "reset", "close", "zoom", "zoom_max", "latency", "rate", "mode"):
        assert getattr(audiozoom.AudioZoom, name).__doc__, name
    text = pydoc.render_doc(audiozoom, renderer=pydoc.plaintext)
    assert "AudioZoom(rate=48000, zoom_max=4.0" in text and "separation_gains" in text


@needs_tool
def test_level_changes_are_the_demo_table(tmp_path):
    """The figure's level curve through the module equals the table that
    `audiozoom demo` prints, at the demo's positions (to its 0.1 dB)."""
    table = subprocess.run([TOOL, "demo", str(tmp_path)], check=True, capture_output=True,
                           text=True).stdout
    rows = {float(line.split()[0]): [float(v) for v in line.split()[1:3]]
            for line in table.splitlines() if line.strip()[:1].isdigit()}
    assert sorted(rows) == [1.0, 1.5, 2.0, 3.0, 4.0]
    stereo, source = audiozoom.demo_scene()
    base = audiozoom.centre_levels(stereo, source, 48000, processed=False)
    for z, (centre_db, ambience_db) in rows.items():
        out = audiozoom.zoom(stereo, 48000, z)
        c, a = audiozoom.centre_levels(out, source, 48000, processed=z > 1.0)
        assert round(10 * np.log10(c / base[0]), 1) == pytest.approx(centre_db, abs=1e-9)
        assert round(10 * np.log10(a / base[1]), 1) == pytest.approx(ambience_db, abs=1e-9)


# --- arrays of any layout ---------------------------------------------------

LAYOUTS = [
    # name, the array from a native C-contiguous int16 x
    ("big-endian int16", lambda x: x.astype(">i2")),
    ("Fortran order", lambda x: np.asfortranarray(x)),
    ("every other row of a larger array", lambda x: np.repeat(x, 2, axis=0)[::2]),
    ("rows reversed twice", lambda x: x[::-1][::-1]),
    ("two columns of three", lambda x: np.stack([x[:, 0], 0 * x[:, 0], x[:, 1]], axis=1)[:, ::2]),
    ("read-only view", lambda x: np.lib.stride_tricks.as_strided(x, writeable=False)),
    ("big-endian float64", lambda x: (x / 32768).astype(">f8")),
    ("big-endian float32, strided", lambda x: np.repeat((x / 32768).astype(">f4"), 3, axis=0)[1::3]),
]


@pytest.mark.parametrize("name,layout", LAYOUTS, ids=[c[0] for c in LAYOUTS])
def test_any_byte_order_and_stride_give_the_native_output(name, layout):
    x = scene(5000, 21)
    a = layout(x)
    expected = audiozoom.zoom(x, 48000, 2.5)
    with audiozoom.AudioZoom() as az:
        expected_stream = az.process(x, 2.5)
    y = audiozoom.zoom(a, 48000, 2.5)
    with audiozoom.AudioZoom() as az:
        y_stream = az.process(a, 2.5)
    scale = 32768 if a.dtype.kind == "f" else 1
    assert y.dtype == a.dtype.newbyteorder("=") and y.flags.c_contiguous
    np.testing.assert_array_equal(y * scale, expected)
    np.testing.assert_array_equal(y_stream * scale, expected_stream)


@pytest.mark.parametrize("dtype", ["u2", ">u2", "i4", "f2", "c8", "?"])
def test_other_dtypes_are_refused_saying_what_they_are(dtype):
    a = np.zeros((16, 2), dtype)
    with pytest.raises(TypeError, match=r"int16 samples, or float32/float64 .* either byte order"
                                        r" \(got dtype " + a.dtype.name):
        audiozoom.zoom(a, 48000, 2)


def test_channels_in_rows_are_refused_with_the_fix():
    with pytest.raises(ValueError, match=r"got shape \(2, 64\); for channels in rows pass its \.T"):
        audiozoom.zoom(X.T.copy(), 48000, 2)


# --- what Python tools see --------------------------------------------------

def test_constants_are_the_decimals_they_stand_for():
    assert (repr(audiozoom.zoom_law_start), repr(audiozoom.zoom_max_lowest),
            repr(audiozoom.zoom_max_highest)) == ("1.1", "1.2", "1000.0")
    with audiozoom.AudioZoom(zoom_max=2.2) as az:
        az.zoom = 1.3
        assert (az.zoom, az.zoom_max) == (1.3, 2.2)
        assert repr(az) == "<audiozoom.AudioZoom rate=48000 zoom=1.3 zoom_max=2.2 mode=constant_latency>"


SIGNATURES = [
    (lambda: audiozoom.zoom, "(x, rate, zoom, zoom_max=4.0)"),
    (lambda: audiozoom.zoom_gains, "(zoom, zoom_max=4.0)"),
    (lambda: audiozoom.band_edges, "(rate)"),
    (lambda: audiozoom.separation_gains, "(x, rate)"),
    (lambda: audiozoom.demo_scene, "(rate=48000, seconds=6.0)"),
    (lambda: audiozoom.centre_levels, "(y, centre, rate, processed)"),
    (lambda: audiozoom.AudioZoom, "(rate=48000, zoom_max=4.0, mode='constant_latency')"),
    (lambda: audiozoom.AudioZoom.process, "(self, block, zoom=None)"),
    (lambda: audiozoom.AudioZoom.drain, "(self, dtype='int16')"),
    (lambda: audiozoom.AudioZoom.reset, "(self)"),
    (lambda: audiozoom.AudioZoom.close, "(self)"),
]


@pytest.mark.parametrize("get,text", SIGNATURES, ids=[s[1] for s in SIGNATURES])
def test_every_callable_has_a_text_signature(get, text):
    import inspect
    assert str(inspect.signature(get())) == text


def test_help_shows_functions_not_capsule_methods():
    text = pydoc.render_doc(audiozoom, renderer=pydoc.plaintext)
    assert "PyCapsule" not in text
    assert "zoom(x, rate, zoom, zoom_max=4.0)\n" in text
    assert "process(self, block, zoom=None)\n" in text


def test_type_stub_matches_the_module():
    """Every public name is in the stub (and nothing else), with the
    parameters and defaults the module has; py.typed is beside it."""
    import ast
    import inspect
    import pathlib
    home = pathlib.Path(audiozoom.__file__).parent
    assert (home / "py.typed").exists()
    stub = ast.parse((home / "__init__.pyi").read_text())
    names = {}
    for node in stub.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names[node.name] = node
        elif isinstance(node, ast.AnnAssign):
            names[node.target.id] = node
    assert set(audiozoom.__all__) | {"__version__"} == {n for n in names if not n.startswith("_")} | {"__version__"}

    def params(fn):
        args = fn.args.args
        defaults = [None] * (len(args) - len(fn.args.defaults)) + fn.args.defaults
        return [(a.arg, None if d is None else ast.literal_eval(d)) for a, d in zip(args, defaults)]

    def actual(obj):
        return [(p.name, None if p.default is p.empty else p.default)
                for p in inspect.signature(obj).parameters.values() if p.kind != p.VAR_POSITIONAL]

    for name, node in names.items():
        if isinstance(node, ast.FunctionDef):
            assert params(node) == actual(getattr(audiozoom, name)), name
    methods = {n.name: n for n in names["AudioZoom"].body if isinstance(n, ast.FunctionDef)}
    for name in ("process", "drain", "reset", "close"):
        assert params(methods[name]) == actual(getattr(audiozoom.AudioZoom, name)), name
    assert params(methods["__init__"])[1:] == actual(audiozoom.AudioZoom)
    properties = {n.name for n in names["AudioZoom"].body if isinstance(n, ast.FunctionDef)
                  and any(getattr(d, "id", "") == "property" for d in n.decorator_list)}
    assert properties == {n for n, v in vars(audiozoom.AudioZoom).items() if isinstance(v, property)}


# --- Ctrl-C -----------------------------------------------------------------

def test_ctrl_c_interrupts_a_long_zoom_and_a_long_block():
    """SIGINT during a long call raises KeyboardInterrupt within a few
    pieces of work, long before the call would have ended; the process's
    instance is free again afterwards. The time is taken from the moment the
    signal is sent, so a late timer on a loaded machine cannot fail it."""
    import signal
    import time
    x = np.tile(scene(48000, 4), (240, 1))  # 4 minutes of audio
    start = time.perf_counter()
    audiozoom.zoom(x[: len(x) // 4], 48000, 2.0)
    quarter = time.perf_counter() - start  # a quarter of the whole call

    def stream():
        with audiozoom.AudioZoom() as az:
            az.process(x, 2.0)

    for call in (lambda: audiozoom.zoom(x, 48000, 2.0), stream):
        sent = []

        def interrupt():
            sent.append(time.perf_counter())
            os.kill(os.getpid(), signal.SIGINT)

        timer = threading.Timer(0.02, interrupt)
        timer.start()
        with pytest.raises(KeyboardInterrupt):
            call()
            time.sleep(10)  # not interrupted inside the call: the signal lands here
        caught = time.perf_counter()
        timer.join()
        # The whole call takes four quarters; a loaded machine may slow this
        # run against the one timed, so a quarter is the margin.
        assert caught - sent[0] < quarter, (caught - sent[0], quarter)
    audiozoom.AudioZoom().close()


@needs_tool
def test_readme_soundfile_example_writes_what_the_tool_writes(tmp_path):
    """The README's example, run as it stands on a FLAC file."""
    sf = pytest.importorskip("soundfile")
    import pathlib
    import re
    readme = (pathlib.Path(__file__).parents[2] / "README.md").read_text()
    example = next(b for b in re.findall(r"```python\n(.*?)```", readme, re.S) if "import soundfile" in b)
    x = scene(20000, 31)
    sf.write(tmp_path / "talk.flac", x, 48000, subtype="PCM_16")
    subprocess.run([sys.executable, "-c", example], cwd=tmp_path, check=True,
                   env=dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(audiozoom.__file__))))
    y, rate = sf.read(tmp_path / "talk-zoomed.wav", dtype="int16")
    assert rate == 48000
    np.testing.assert_array_equal(y, run_tool(tmp_path, tmp_path / "talk.flac", "2.5", 4.0))
