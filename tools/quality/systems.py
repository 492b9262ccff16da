"""The systems compared, each run on a 16-bit stereo input (n, 2) at the same
zoom law (centre gain gc, ambient gain ga) and returned as 16-bit values,
latency-aligned with the input:

- audiozoom: the built tool (latency compensated by the tool itself);
- surround: FFmpeg's `surround` upmix to 3.0, its front centre taken as the
  centre C (scaled by 1/sqrt(2): a centred source comes out at sqrt(2) times
  its level) and mixed back to stereo as gc C + ga (x - C), as the effect
  mixes its own centre; its 2048-frame delay is measured and removed;
- mid/side: M = (L + R) / 2 scaled by gc, S = (L - R) / 2 by ga, through
  FFmpeg's `pan` (stereotools' mid and side levels cannot go down to 0).
"""

import os
import subprocess
import tempfile
import wave

import numpy as np


def law(zoom, zoom_max=4.0):
    """The effect's zoom law: centre 1.1 -> 4.0, ambience 1.0 -> 0.0, linear
    between zoom 1.1 and zoom_max (positions below 1.1 are sent as 1.1)."""
    t = (max(zoom, 1.1) - 1.1) / (zoom_max - 1.1)
    return 1.1 + 2.9 * t, 1.0 - t


def write_wav16(path, x, rate):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(np.ascontiguousarray(to_int16(x), dtype="<i2").tobytes())


def read_wav16(path):
    with wave.open(path, "rb") as w:
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, 2)


def to_int16(x):
    return np.clip(np.rint(x), -32768, 32767).astype(np.int16)


def audiozoom(tool, x, rate, zoom, zoom_max=4.0):
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.wav")
        write_wav16(src, x, rate)
        subprocess.run([tool, src, dst, "--zoom", f"{zoom:g}", "--zoom-max", f"{zoom_max:g}",
                        "--quiet"], check=True)
        return read_wav16(dst).astype(np.float64)


def ffmpeg(x, rate, graph, channels_out, sample_fmt="s16le"):
    """x (n, 2) through an FFmpeg filter graph, raw PCM through pipes; the
    graph sets the output's channels (channels_out of them)."""
    cmd = ["ffmpeg", "-v", "error", "-f", "s16le", "-ar", str(rate), "-ac", "2", "-i", "pipe:0",
           "-af", graph, "-f", sample_fmt, "pipe:1"]
    raw = subprocess.run(cmd, input=to_int16(x).tobytes(), stdout=subprocess.PIPE,
                         check=True).stdout
    dtype = "<i2" if sample_fmt == "s16le" else "<f4"
    return np.frombuffer(raw, dtype=dtype).reshape(-1, channels_out).astype(np.float64)


def mid_side(x, rate, gc, ga):
    a, b = (gc + ga) / 2, (gc - ga) / 2
    graph = f"pan=stereo|c0={a:.9f}*c0+{b:.9f}*c1|c1={b:.9f}*c0+{a:.9f}*c1"
    return align(ffmpeg(x, rate, graph, 2), x)[0]


def surround_centre(x, rate):
    """FFmpeg surround's front centre of x, aligned and scaled to the level of
    a centred source's mid: (n,) float, and the delay removed, in frames."""
    n = len(x)
    padded = np.concatenate([x, np.zeros((8192, 2))])
    y = ffmpeg(padded, rate, "surround=chl_out=3.0:lfe=0", 3, "f32le")[:, 2] * 32768.0 / np.sqrt(2)
    lag = best_lag(y, 0.5 * (x[:, 0] + x[:, 1]))
    return y[lag:lag + n], lag


def surround_mix(x, centre, gc, ga):
    c = centre[:, None]
    return to_int16(gc * c + ga * (x - c)).astype(np.float64)


def best_lag(y, ref, max_lag=8192):
    """The delay of y behind ref (0..max_lag frames) that maximises their
    cross-correlation."""
    n = len(ref)
    size = 1 << int(np.ceil(np.log2(n + max_lag + len(y))))
    cc = np.fft.irfft(np.fft.rfft(y, size) * np.conj(np.fft.rfft(ref, size)), size)
    return int(np.argmax(cc[: max_lag + 1]))


def align(y, x):
    """y (m, 2) shifted back by its delay behind x and cut or padded to x's
    length; and the delay."""
    lag = best_lag(y.sum(axis=1), x.sum(axis=1))
    y = y[lag:lag + len(x)]
    if len(y) < len(x):
        y = np.concatenate([y, np.zeros((len(x) - len(y), 2))])
    return y, lag
