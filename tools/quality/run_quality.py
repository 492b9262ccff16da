"""Measures the audiozoom tool against FFmpeg's surround centre extraction and
a mid/side gain on scenes of known parts, and writes docs/quality.md and its
figures. Usage:

  run_quality.py TOOL DOCS_DIR [--data FILE] [--jobs N] [--quick]

TOOL is the built audiozoom tool; DOCS_DIR receives quality.md and
figures/quality_*.png; FILE (JSON) keeps every measurement, from which
`report.py FILE DOCS_DIR` redraws the document. --quick measures two zooms
on a third of the scenes (for trying the script, not for the document).
"""

import argparse
import json
import multiprocessing
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402
import report  # noqa: E402
import scenes  # noqa: E402
import systems  # noqa: E402

ZOOMS = (1.1, 1.5, 2.0, 3.0, 4.0)
SYSTEMS = ("audiozoom", "surround", "mid/side")
RATE = scenes.RATE

_material = None
_tool = None


def _init(tool):
    global _material, _tool
    _material = scenes.Material()
    _tool = tool


def run_system(name, x, zoom, centre_of_x):
    gc, ga = systems.law(zoom)
    if name == "audiozoom":
        y = systems.audiozoom(_tool, x, RATE, zoom)
        return y, systems.best_lag(y.sum(axis=1), x.sum(axis=1))
    if name == "surround":
        return systems.surround_mix(x, centre_of_x, gc, ga), 0
    return systems.mid_side(x, RATE, gc, ga), 0


def band_gains(out, inp):
    """Gain per band in dB; None where the part has next to nothing (50 dB
    below its strongest band: espeak-ng's speech stops at 11 kHz)."""
    g = measure.db(out / np.maximum(inp, 1e-30))
    return [float(v) if e >= 1e-5 * np.max(inp) else None for v, e in zip(g, inp)]


def measure_scene(key, zooms):
    """Every system at every zoom on one scene: a list of records."""
    source, ambience, ratio = key
    centre, amb = scenes.scene(_material, source, ambience, ratio)
    x_plus, x_minus = centre + amb, centre - amb
    sur_plus, sur_lag = systems.surround_centre(x_plus, RATE)
    sur_minus, _ = systems.surround_centre(x_minus, RATE)
    kurt_in = measure.power_kurtosis(amb, RATE)
    records = []
    for name in SYSTEMS:
        for zoom in zooms:
            y_plus, lag = run_system(name, x_plus, zoom, sur_plus)
            y_minus, _ = run_system(name, x_minus, zoom, sur_minus)
            proj = measure.stereo_projection(y_plus, centre, amb, RATE)
            inv, a_out = measure.phase_inversion(y_plus, y_minus, centre, amb, RATE)
            t = proj["total"]
            gc, ga = systems.law(zoom)
            rec = {
                "source": source, "ambience": ambience, "ratio": ratio, "system": name,
                "zoom": zoom, "law_centre_db": float(measure.db(gc ** 2)),
                "law_ambience_db": float(measure.db(ga ** 2)),
                "lag": lag if name != "surround" else sur_lag,
                "proj": measure.gains_db(proj), "inv": measure.gains_db(inv),
                "unexplained_db": float(measure.db(t["residual"] / t["output"])),
                "one_gain": measure.one_gain_fit(y_plus, centre, amb, RATE, high_pass_hz=(
                    100.0 if name == "audiozoom" else None)),
                "clipped": int(np.sum(np.abs(y_plus) >= 32767)),
                "kurtosis_ratio": measure.power_kurtosis(a_out, RATE) / kurt_in,
                "band_centre_db": band_gains(proj["centre_out"], proj["centre_in"]),
                "band_ambience_db": band_gains(proj["ambience_out"], proj["ambience_in"]),
            }
            if name == "audiozoom":
                lo, hi = RATE // 2, len(y_plus) - RATE // 2
                step, shares = measure.output_grid(y_plus[lo:hi])
                rec.update(grid=step, grid_shares=shares, dc=float(np.mean(y_plus[lo:hi])),
                           dc_in=float(np.mean(x_plus[lo:hi])))
            records.append(rec)
    return records


def measure_tones(zooms):
    """Gain of each steady centred tone against the law's centre gain."""
    x = scenes.tones()
    t = np.arange(len(x)) / RATE
    lo, hi = RATE, len(x) - RATE
    basis = np.stack([f(2 * np.pi * hz * t[lo:hi]) for hz in scenes.TONES_HZ
                      for f in (np.cos, np.sin)], axis=1)

    def amplitudes(y):
        coef = np.linalg.lstsq(basis, y[lo:hi].mean(axis=1), rcond=None)[0]
        return np.hypot(coef[0::2], coef[1::2])

    ref = amplitudes(x)
    out = {}
    for zoom in zooms:
        gc, _ = systems.law(zoom)
        y = systems.audiozoom(_tool, x, RATE, zoom)
        out[zoom] = (20 * np.log10(amplitudes(y) / (gc * ref))).tolist()
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("tool")
    ap.add_argument("docs")
    ap.add_argument("--data", default="quality_data.json")
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    ap.add_argument("--quick", action="store_true")
    args = ap.parse_args()
    keys = scenes.all_scenes()
    zooms = ZOOMS
    if args.quick:
        keys, zooms = keys[::3], (1.5, 4.0)
    tasks = [(k, zooms) for k in keys]
    with multiprocessing.Pool(args.jobs, initializer=_init, initargs=(args.tool,)) as pool:
        parts = pool.starmap(measure_scene, tasks)
        tones = pool.apply(measure_tones, (zooms,))
    records = [r for p in parts for r in p]
    data = {"zooms": list(zooms), "records": records, "tones": tones,
            "tones_hz": list(scenes.TONES_HZ),
            "band_hz": measure.band_centres_hz(measure.band_edges(RATE), RATE).tolist()}
    with open(args.data, "w") as f:
        json.dump(data, f)
    os.makedirs(os.path.join(args.docs, "figures"), exist_ok=True)
    report.write(json.loads(json.dumps(data)), args.docs)


if __name__ == "__main__":
    main()
