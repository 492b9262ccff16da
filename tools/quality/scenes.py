"""Test scenes for the quality measurement, made here from Debian's packages:
speech from espeak-ng, music and noise generated. Every scene is kept as its
parts, so that what a system did to each part can be measured:

  centre   (n, 2)  the source in front, as each microphone picks it up
  ambience (n, 2)  the rest: independent noise per channel, diffuse
                   reverberant music, or a second talker hard left

Both are float arrays of whole 16-bit values, so centre + ambience and
centre - ambience are exact 16-bit inputs. The right microphone is 1 dB less
sensitive and 44 us later than the left (a phone's two microphones), for
every part.
"""

import os
import subprocess
import tempfile
import wave

import numpy as np
from scipy import signal

RATE = 48000
SECONDS = 6.0
MIX_DBFS = -32.0  # centre + ambience per channel (RMS): room for the gain of 4
MISMATCH_DB, MISMATCH_S = -1.0, 44e-6

TEXT_CENTRE = ("The quick brown fox jumps over the lazy dog. "
               "Please call Stella and ask her to bring these things from the store.")
TEXT_SECOND = ("Six spoons of fresh snow peas, five thick slabs of blue cheese, "
               "and maybe a snack for her brother Bob.")


def speech(text, voice, seconds=SECONDS, rate=RATE):
    """espeak-ng speaking `text` (22050 Hz), resampled to `rate`, looped or
    cut to `seconds`; unit RMS."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "s.wav")
        subprocess.run(["espeak-ng", "-v", voice, "-s", "165", "-w", path, text], check=True)
        with wave.open(path, "rb") as w:
            src_rate = w.getframerate()
            x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
    g = np.gcd(rate, src_rate)
    x = signal.resample_poly(x, rate // g, src_rate // g)
    return unit_rms(fit_length(x, int(seconds * rate)))


def music(seed, seconds=SECONDS, rate=RATE, tempo=112.0, root_hz=110.0):
    """A generated piece: a bass line, chords and a melody of harmonic tones
    (decaying partials, attack and release), four chords in turn; unit RMS."""
    rng = np.random.default_rng(seed)
    n = int(seconds * rate)
    out = np.zeros(n)
    beat = 60.0 / tempo
    progression = [(0, 4, 7), (9, 12, 16), (5, 9, 12), (7, 11, 14)]  # I vi IV V
    scale = [0, 2, 4, 5, 7, 9, 11, 12, 14, 16]

    def note(start, dur, hz, amp, partials):
        i0, length = int(start * rate), int(dur * rate)
        length = min(length, n - i0)
        if length <= 0:
            return
        t = np.arange(length) / rate
        env = np.minimum(1.0, t / 0.01) * np.exp(-t * 2.5) * np.minimum(1.0, (dur - t) / 0.03)
        tone = sum(np.sin(2 * np.pi * hz * k * t + rng.uniform(0, 2 * np.pi)) / k ** 1.3
                   for k in range(1, partials + 1) if hz * k < rate / 2.2)
        out[i0:i0 + length] += amp * env * tone

    bar = 0
    while bar * 4 * beat < seconds:
        chord = progression[bar % len(progression)]
        t0 = bar * 4 * beat
        for b in range(4):
            note(t0 + b * beat, beat * 0.9, root_hz * 2 ** (chord[0] / 12), 0.6, 8)
        for semi in chord:
            note(t0, 4 * beat, root_hz * 2 * 2 ** (semi / 12), 0.35, 12)
        for e in range(8):
            semi = scale[rng.integers(len(scale))]
            note(t0 + e * beat / 2, beat / 2, root_hz * 4 * 2 ** (semi / 12), 0.5, 10)
        bar += 1
    return unit_rms(out)


def pink_noise(rng, n):
    """Noise falling 3 dB per octave from 20 Hz, nothing below; unit RMS."""
    spec = np.fft.rfft(rng.normal(0.0, 1.0, n))
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    spec *= (f >= 20.0) / np.sqrt(np.maximum(f, 20.0))
    return unit_rms(np.fft.irfft(spec, n))


def diffuse(x, rng, rt60_s=0.9, pre_delay_s=0.02):
    """x through two independent exponentially decaying noise responses
    (late reverberation only, no direct sound): a diffuse, decorrelated
    field; (n, 2), unit RMS per channel."""
    length = int(1.2 * rt60_s * RATE)
    t = np.arange(length) / RATE
    decay = np.exp(-6.91 * t / rt60_s) * (t >= pre_delay_s)
    chans = [signal.fftconvolve(x, rng.normal(0, 1, length) * decay)[:len(x)] for _ in range(2)]
    return np.stack([unit_rms(c) for c in chans], axis=1)


def unit_rms(x):
    """x without its mean (the scenes carry no offset), at unit RMS."""
    x = x - np.mean(x)
    return x / np.sqrt(np.mean(x ** 2))


def fit_length(x, n):
    if len(x) >= n:
        return x[:n]
    return np.tile(x, int(np.ceil(n / len(x))))[:n]


def microphones(x):
    """The right channel of (n, 2) as the mismatched microphone hears it."""
    spec = np.fft.rfft(x[:, 1])
    f = np.fft.rfftfreq(len(x), 1.0 / RATE)
    spec *= 10 ** (MISMATCH_DB / 20) * np.exp(-2j * np.pi * f * MISMATCH_S)
    return np.stack([x[:, 0], np.fft.irfft(spec, len(x))], axis=1)


def level(x, dbfs):
    return x * 32768.0 * 10 ** (dbfs / 20)


AMBIENCES = ("noise", "diffuse", "talker")
AMBIENCE_NAMES = {"noise": "independent noise", "diffuse": "diffuse reverberant music",
                  "talker": "second talker hard left"}
SOURCES = ("speech", "music")
RATIOS_DB = (-10, 0, 10)


class Material:
    """The source signals, made once (espeak-ng runs, music is synthesised)."""

    def __init__(self):
        n = int(SECONDS * RATE)
        rng = np.random.default_rng(25)
        self.sources = {"speech": speech(TEXT_CENTRE, "en-us"), "music": music(1)}
        self.ambience = {
            "noise": np.stack([pink_noise(rng, n), pink_noise(rng, n)], axis=1),
            "diffuse": diffuse(music(2, tempo=84.0, root_hz=98.0), rng),
            "talker": np.stack([speech(TEXT_SECOND, "en-gb+f3"), np.zeros(n)], axis=1),
        }


def scene(material, source, ambience, ratio_db):
    """(centre, ambience) of one scene, whole 16-bit values: the source
    ratio_db above the ambience, together at MIX_DBFS per channel (the
    hard-left talker's level is its left channel's)."""
    s = material.sources[source]
    centre_dbfs = MIX_DBFS - 10 * np.log10(1 + 10 ** (-ratio_db / 10))
    centre = microphones(level(np.stack([s, s], axis=1), centre_dbfs))
    amb = microphones(level(material.ambience[ambience], centre_dbfs - ratio_db))
    return np.rint(centre), np.rint(amb)


def all_scenes():
    return [(s, a, r) for s in SOURCES for a in AMBIENCES for r in RATIOS_DB]


TONES_HZ = (31.5, 40, 50, 63, 80, 100, 125, 160, 250, 500, 1000)


def tones(seconds=4.0, dbfs=-36.0):
    """Steady centred tones at TONES_HZ together, identical in both channels,
    each at dbfs (RMS): for the low-frequency response; whole 16-bit values."""
    t = np.arange(int(seconds * RATE)) / RATE
    x = sum(np.sqrt(2) * np.sin(2 * np.pi * f * t + 0.7 * i) for i, f in enumerate(TONES_HZ))
    x = level(x, dbfs)
    return np.rint(np.stack([x, x], axis=1))
