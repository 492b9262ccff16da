#!/usr/bin/python3
"""Draws the README's figures from the library's own output, through the
Python module audiozoom:

  zoom_law.png     centre and ambient gain against zoom, two zoom_max values
  band_layout.png  the separation's band edges per rate
  before_after.png the demo scene at zoom 1.0 and at zoom_max, and the
                   separation's gain per band over time
  levels.png       centre and ambience level change against zoom (the demo's
                   table as a plot)

Usage: make_figures.py [OUTDIR]   (default: docs/figures beside this script)
The module must be importable (scripts/figures.sh builds it and sets
PYTHONPATH).
"""

import io
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402  (matplotlib's own dependency)

import audiozoom  # noqa: E402

RATE = 48000
ZOOM_MAX = 4.0
WIDTH = 8.0  # inches at 100 dpi: 800 pixels, the README's width
plt.rcParams.update({"font.size": 9, "axes.titlesize": 10, "figure.dpi": 100,
                     "savefig.dpi": 100, "axes.grid": True, "grid.alpha": 0.3})


def save(fig, outdir, name):
    """Writes the figure as a PNG of at most 96 colours (tens of kB)."""
    path = os.path.join(outdir, name)
    buf = io.BytesIO()
    fig.savefig(buf, format="png", bbox_inches="tight")
    plt.close(fig)
    image = Image.open(buf).convert("RGB").quantize(colors=96, dither=Image.Dither.NONE)
    image.save(path, optimize=True)
    print(f"{path}: {os.path.getsize(path) // 1024} kB")


def zoom_law(outdir):
    fig, ax = plt.subplots(figsize=(WIDTH, 3.2))
    for zoom_max, colour in ((4.0, "tab:blue"), (8.0, "tab:orange")):
        z = np.linspace(0.0, zoom_max, 801)
        g = np.array([audiozoom.zoom_gains(v, zoom_max) for v in z])
        ax.plot(z, g[:, 0], color=colour, label=f"centre, zoom_max {zoom_max:g}")
        ax.plot(z, g[:, 1], color=colour, linestyle="--", label=f"ambience, zoom_max {zoom_max:g}")
    ax.axvspan(0, 1.1, color="0.9", zorder=0,
               label="below 1.1: processed as 1.1")
    ax.set(xlim=(0, 8), ylim=(-0.1, 4.2), xlabel="zoom position",
           ylabel="gain (linear, ×)", title="Zoom law: linear from zoom 1.1 to zoom_max")
    ax.legend(loc="upper center", bbox_to_anchor=(0.5, -0.16), ncol=3, fontsize=8, frameon=False)
    save(fig, outdir, "zoom_law.png")


def band_layout(outdir):
    fig, ax = plt.subplots(figsize=(WIDTH, 2.8))
    rates = audiozoom.rates
    for row, rate in enumerate(rates):
        hz = audiozoom.band_edges(rate) * rate / 512.0
        lo = np.maximum(hz[:-1], 10.0)  # the first band starts at 0 Hz
        for b, (a, c) in enumerate(zip(lo, hz[1:])):
            ax.barh(row, c - a, left=a, height=0.7,
                    color="tab:blue" if b % 2 else "tab:cyan", edgecolor="white", linewidth=0.3)
        ax.text(rate / 2 * 1.05, row, f"{len(hz) - 1} bands", va="center", fontsize=8)
    ax.set_xscale("log")
    ax.set(xlim=(40, 60000), yticks=range(len(rates)),
           yticklabels=[f"{r} Hz" for r in rates], xlabel="frequency (Hz)",
           title="Separation bands per sampling rate (512-point spectrum, up to half the rate)")
    ax.grid(axis="y", visible=False)
    save(fig, outdir, "band_layout.png")


# Spectrogram grid: 1024-point frames without overlap, power averaged onto
# log-spaced rows, so the picture stays small (a PNG of tens of kB).
SPEC_ROWS_HZ = np.geomspace(60, RATE / 2, 121)


def spectrogram_db(left, rate, n=1024):
    """Level in dB of full scale per (row, frame), Hann window."""
    w = np.hanning(n)
    frames = left[: len(left) // n * n].reshape(-1, n)
    power = (np.abs(np.fft.rfft(frames * w, axis=1)) / (w.sum() / 2) / 32768.0) ** 2
    bins = np.fft.rfftfreq(n, 1 / rate)
    rows = np.digitize(bins, SPEC_ROWS_HZ) - 1
    grid = np.full((len(SPEC_ROWS_HZ) - 1, len(frames)), 1e-12)
    for r in range(len(SPEC_ROWS_HZ) - 1):
        inside = rows == r
        if inside.any():
            grid[r] = power[:, inside].mean(axis=1)
        else:  # rows narrower than a bin take the nearest bin
            grid[r] = power[:, np.argmin(np.abs(bins - SPEC_ROWS_HZ[r]))]
    t_edges = np.arange(len(frames) + 1) * n / rate
    return t_edges, SPEC_ROWS_HZ, 10 * np.log10(grid)


def before_after(outdir, stereo):
    after = audiozoom.zoom(stereo, RATE, ZOOM_MAX, zoom_max=ZOOM_MAX)
    fig, axes = plt.subplots(3, 1, figsize=(WIDTH, 7.0), sharex=True)
    for ax in axes:
        ax.grid(False)
    for ax, signal, title in ((axes[0], stereo, "Demo scene at zoom 1.0 (unchanged), left channel"),
                              (axes[1], after, f"At zoom {ZOOM_MAX:g} = zoom_max, left channel")):
        t, f, db = spectrogram_db(signal[:, 0].astype(float), RATE)
        mesh = ax.pcolormesh(t, f, db, vmin=-110, vmax=-30, cmap="magma", rasterized=True)
        ax.set(title=title, ylabel="frequency (Hz)")
        fig.colorbar(mesh, ax=ax, label="level (dBFS)", pad=0.01)
    gains = audiozoom.separation_gains(stereo, RATE)
    edges_hz = audiozoom.band_edges(RATE) * RATE / 512.0
    t_edges = np.arange(len(gains) + 1) * 256 / RATE
    mesh = axes[2].pcolormesh(t_edges, np.maximum(edges_hz, 10.0), gains.T, vmin=0.3, vmax=1.0,
                              cmap="viridis", rasterized=True)
    axes[2].set(title="Separation gain per band (1: common to both channels, 0.3: ambience)",
                ylabel="band (Hz)", xlabel="time (s)")
    fig.colorbar(mesh, ax=axes[2], label="gain", pad=0.01)
    for ax in axes:
        ax.set_yscale("log")
        ax.set_ylim(60, RATE / 2)
    save(fig, outdir, "before_after.png")


def levels(outdir, stereo, source):
    zooms = np.arange(1.0, ZOOM_MAX + 0.01, 0.125)  # the demo's positions among them
    base = audiozoom.centre_levels(stereo, source, RATE, processed=False)
    rows = []
    for z in zooms:
        out = audiozoom.zoom(stereo, RATE, float(z), zoom_max=ZOOM_MAX)
        c, a = audiozoom.centre_levels(out, source, RATE, processed=z > 1.0)
        rows.append((10 * np.log10(c / base[0]), 10 * np.log10(a / base[1])))
    rows = np.array(rows)
    law = np.array([audiozoom.zoom_gains(z, ZOOM_MAX) if z > 1.0 else (1.0, 1.0) for z in zooms])
    fig, ax = plt.subplots(figsize=(WIDTH, 3.4))
    ax.plot(zooms, rows[:, 0], "o-", color="tab:blue", ms=3, label="centre, measured")
    ax.plot(zooms, rows[:, 1], "o-", color="tab:green", ms=3, label="ambience, measured")
    ax.plot(zooms[zooms < ZOOM_MAX], rows[zooms < ZOOM_MAX, 0] - rows[zooms < ZOOM_MAX, 1],
            color="0.4", linewidth=1, label="centre minus ambience")
    with np.errstate(divide="ignore"):
        ax.plot(zooms, 20 * np.log10(law[:, 0]), ":", color="tab:blue", label="centre, zoom law")
        ax.plot(zooms, 20 * np.log10(law[:, 1]), ":", color="tab:green", label="ambience, zoom law")
    ax.set(xlim=(1.0, ZOOM_MAX), ylim=(-30, 20), xlabel="zoom position",
           ylabel="level change against the input (dB)",
           title=f"Demo scene, zoom_max {ZOOM_MAX:g}: what the library does to the centre "
                 "and to the ambience")
    ax.legend(loc="upper left", fontsize=8, ncol=2)
    save(fig, outdir, "levels.png")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "figures")
    os.makedirs(outdir, exist_ok=True)
    stereo, source = audiozoom.demo_scene(RATE, 6.0)
    zoom_law(outdir)
    band_layout(outdir)
    before_after(outdir, stereo)
    levels(outdir, stereo, source)


if __name__ == "__main__":
    main()
