"""Tests of the quality measurement (tools/quality/measure.py) on systems whose
answer is known: plain gains and mid/side gains, linear, where both methods
must recover the gains within 0.1 dB from 16-bit outputs; and a gain that
switches over time, which one gain for the whole file misreads and the
per-frame projection does not."""

import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "quality"))
import measure  # noqa: E402

RATE = 48000
FRAMES = 4 * RATE


def shaped_noise(rng, frames, lowpass_hz=None):
    """Noise with a syllable-like 4 Hz envelope, optionally low-passed."""
    x = rng.normal(0.0, 1.0, frames)
    if lowpass_hz:
        spec = np.fft.rfft(x)
        spec[int(lowpass_hz * frames / RATE):] = 0
        x = np.fft.irfft(spec, frames)
    env = 0.3 + np.abs(np.sin(2 * np.pi * 4 * np.arange(frames) / RATE))
    return x * env / np.std(x * env)


def to_int16(x):
    return np.clip(np.rint(x), -32768, 32767)


def scene(kind, seed=1):
    """(centre, ambience), each (frames, 2), at about -30 dBFS each (no
    clipping at the gains below)."""
    rng = np.random.default_rng(seed)
    d = 1000.0 * shaped_noise(rng, FRAMES, 6000)
    centre = np.stack([d, d], axis=1)
    if kind == "independent noise":
        ambience = 1000.0 * rng.normal(0.0, 1.0, (FRAMES, 2))
    elif kind == "hard left":
        ambience = np.stack([1000.0 * shaped_noise(rng, FRAMES), np.zeros(FRAMES)], axis=1)
    elif kind == "mismatched centre":
        spec = np.fft.rfft(d) * 10 ** (-1 / 20)  # right microphone 1 dB low, 44 us late
        spec *= np.exp(-2j * np.pi * np.fft.rfftfreq(FRAMES, 1 / RATE) * 44e-6)
        centre = np.stack([d, np.fft.irfft(spec, FRAMES)], axis=1)
        ambience = 1000.0 * rng.normal(0.0, 1.0, (FRAMES, 2))
    return centre, ambience


def mid_side(x, gm, gs):
    m, s = 0.5 * (x[:, 0] + x[:, 1]), 0.5 * (x[:, 0] - x[:, 1])
    return np.stack([gm * m + gs * s, gm * m - gs * s], axis=1)


class LinearSystems(unittest.TestCase):
    # (scene, system, gains, expected centre dB, expected ambience dB)
    CASES = [
        ("independent noise", "gain", (2.5,), 20 * np.log10(2.5), 20 * np.log10(2.5)),
        ("hard left", "gain", (0.4,), 20 * np.log10(0.4), 20 * np.log10(0.4)),
        ("mismatched centre", "gain", (3.0,), 20 * np.log10(3.0), 20 * np.log10(3.0)),
        ("independent noise", "mid/side", (3.0, 0.5), 20 * np.log10(3.0),
         10 * np.log10((3.0 ** 2 + 0.5 ** 2) / 2)),
        ("hard left", "mid/side", (4.0, 0.0), 20 * np.log10(4.0), 10 * np.log10(4.0 ** 2 / 2)),
        ("independent noise", "mid/side", (1.0, 2.0), 0.0, 10 * np.log10((1 + 4) / 2)),
    ]

    def run_system(self, system, gains, x):
        if system == "gain":
            return to_int16(gains[0] * x)
        return to_int16(mid_side(x, *gains))

    def test_both_methods_recover_known_gains(self):
        for kind, system, gains, want_c, want_a in self.CASES:
            with self.subTest(scene=kind, system=system, gains=gains):
                centre, ambience = scene(kind)
                cin, ain = to_int16(centre), to_int16(ambience)
                plus = self.run_system(system, gains, cin + ain)
                minus = self.run_system(system, gains, cin - ain)
                proj = measure.gains_db(measure.stereo_projection(plus, cin, ain, RATE))
                inv = measure.gains_db(measure.phase_inversion(plus, minus, cin, ain, RATE)[0])
                for got in (proj, inv):
                    self.assertAlmostEqual(got[0], want_c, delta=0.1)
                    self.assertAlmostEqual(got[1], want_a, delta=0.1)
                    self.assertAlmostEqual(got[2], want_c - want_a, delta=0.1)
                self.assertAlmostEqual(proj[1], inv[1], delta=0.1)

    def test_projection_leaves_no_residual_on_a_linear_system(self):
        centre, ambience = scene("independent noise")
        levels = measure.stereo_projection(to_int16(mid_side(centre + ambience, 2.0, 0.5)),
                                           centre, ambience, RATE)
        # Only the output's rounding to 16 bits (1/12 LSB^2 per sample) is left.
        self.assertLess(measure.db(levels["total"]["residual"] / levels["total"]["output"]), -60)


class TimeVaryingGain(unittest.TestCase):
    def test_projection_follows_a_varying_gain(self):
        """Gain 2.5 + 2 sin(pi t) on the whole mix: the centre's energy gain is
        the mean of g^2 (about 10 log10 8.25 = 9.2 dB); one gain for the file
        sees its mean (20 log10 2.5 = 8.0 dB) and counts the rest as
        ambience."""
        centre, ambience = scene("independent noise")
        t = np.arange(FRAMES) / RATE
        g = (2.5 + 2.0 * np.sin(np.pi * t))[:, None]
        out = to_int16(g * (centre + ambience))
        skip = slice(*measure.measured_span(FRAMES, RATE, 0.5))
        want = 10 * np.log10(np.sum((g * centre)[skip] ** 2) / np.sum(centre[skip] ** 2))
        got = measure.gains_db(measure.stereo_projection(out, centre, ambience, RATE))
        self.assertAlmostEqual(got[0], want, delta=0.1)
        self.assertAlmostEqual(got[1], want, delta=0.1)
        one_gain, _ = measure.one_gain_fit(out, centre, ambience, RATE)
        self.assertLess(one_gain, want - 1.0)


class Helpers(unittest.TestCase):
    def test_high_pass_model(self):
        """The one-gain fit's model of the output high-pass: second-order
        Butterworth, -3 dB at 100 Hz, -12.3 dB an octave below."""
        t = np.arange(RATE) / RATE
        for hz, want in ((100, -3.01), (50, -12.30), (1000, 0.0)):
            x = np.sin(2 * np.pi * hz * t)
            y = measure.high_passed(x, 100.0, RATE)[RATE // 2:]
            got = 10 * np.log10(np.mean(y ** 2) / np.mean(x[RATE // 2:] ** 2))
            self.assertAlmostEqual(got, want, delta=0.05)

    def test_grid_and_kurtosis(self):
        rng = np.random.default_rng(3)
        x = np.floor(rng.normal(0, 3000, (RATE, 2)) / 8) * 8  # on multiples of 8
        step, shares = measure.output_grid(x)
        self.assertEqual(step, 8)
        self.assertLess(shares[16], 0.6)
        self.assertEqual(measure.output_grid(np.rint(rng.normal(0, 3000, RATE)))[0], 1)
        # Gaussian noise: exponential bin powers, E[p^4] / E[p^2]^2 = 24 / 4.
        self.assertAlmostEqual(measure.power_kurtosis(rng.normal(0, 1, (4 * RATE, 2)), RATE),
                               6.0, delta=0.3)


if __name__ == "__main__":
    unittest.main()
