"""Tests of the Python module audiozoom: bit-exact against the audiozoom tool
(the C++ wrapper over the shared library) on the same input, independent of
block sizes, under the same front-end policy, with clear errors."""

import os
import pydoc
import struct
import subprocess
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
    x = np.tile(scene(48000, 9), (20, 1))  # 20 s: about 0.1 s of work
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
