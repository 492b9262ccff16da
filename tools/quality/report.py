"""docs/quality.md and its figures from the measurements of run_quality.py."""

import os
import warnings

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import scenes  # noqa: E402

SYSTEMS = ("audiozoom", "surround", "mid/side")
COLOURS = {"audiozoom": "tab:blue", "surround": "tab:orange", "mid/side": "tab:green"}
LABELS = {"audiozoom": "audiozoom", "surround": "FFmpeg surround centre, same gains",
          "mid/side": "mid/side gain, same gains"}
QUANTITIES = (("centre gain", 0), ("ambience gain", 1), ("direct-to-ambient change", 2))


def pick(records, **kw):
    return [r for r in records if all(r[k] == v for k, v in kw.items())]


def values(records, method="proj", index=2):
    return np.array([r[method][index] for r in records])


def span(v, fmt="+.1f"):
    lo, hi = format(np.min(v), fmt), format(np.max(v), fmt)
    return lo if lo == hi else f"{lo} to {hi}"


def figure_gains(data, path):
    zooms = data["zooms"]
    fig, axes = plt.subplots(3, 3, figsize=(12, 9.5), sharex=True)
    for col, amb in enumerate(scenes.AMBIENCES):
        for row, (title, index) in enumerate(QUANTITIES):
            ax = axes[row, col]
            for system in SYSTEMS:
                per_zoom = [values(pick(data["records"], system=system, ambience=amb, zoom=z),
                                   index=index) for z in zooms]
                ax.plot(zooms, [np.mean(v) for v in per_zoom], "o-", color=COLOURS[system],
                        label=LABELS[system])
                ax.fill_between(zooms, [np.min(v) for v in per_zoom],
                                [np.max(v) for v in per_zoom], color=COLOURS[system], alpha=0.15)
            if index < 2:
                key = "law_centre_db" if index == 0 else "law_ambience_db"
                law = [pick(data["records"], zoom=z)[0][key] for z in zooms]
                ax.plot(zooms, np.maximum(law, -20), "k--", lw=1, label="zoom law")
            ax.grid(alpha=0.3)
            if row == 0:
                ax.set_title(scenes.AMBIENCE_NAMES[amb])
            if col == 0:
                ax.set_ylabel(f"{title} (dB)")
            if row == 2:
                ax.set_xlabel("zoom (zoom_max 4)")
    axes[1, 0].set_ylim(-21, 13)
    axes[0, 0].legend(fontsize=8, loc="upper left")
    fig.suptitle("Per-band, per-frame projection: mean over speech and music and the three "
                 "input ratios (band: range)", fontsize=11)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def figure_bands(data, path, zoom=4.0):
    warnings.simplefilter("ignore", RuntimeWarning)  # bands no scene fills: left out
    hz = np.array(data["band_hz"])
    fig, axes = plt.subplots(1, 3, figsize=(13, 4), sharey=True)
    for ax, amb in zip(axes, scenes.AMBIENCES):
        for system in SYSTEMS:
            recs = pick(data["records"], system=system, ambience=amb, zoom=zoom)
            c = np.nanmean(np.array([r["band_centre_db"] for r in recs], dtype=float), axis=0)
            a = np.nanmean(np.array([r["band_ambience_db"] for r in recs], dtype=float), axis=0)
            ax.semilogx(hz, c, "-", color=COLOURS[system], label=f"{system}: centre")
            ax.semilogx(hz, np.maximum(a, -30), ":", color=COLOURS[system],
                        label=f"{system}: ambience")
        ax.axhline(recs[0]["law_centre_db"], color="k", ls="--", lw=1)
        ax.set_title(scenes.AMBIENCE_NAMES[amb])
        ax.set_xlabel("band centre (Hz)")
        ax.grid(alpha=0.3, which="both")
    axes[0].set_ylabel(f"gain at zoom {zoom:g} (dB)")
    axes[0].set_ylim(-30, 16)
    axes[0].legend(fontsize=7, loc="lower center", ncol=2)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def figure_methods(data, path):
    recs = data["records"]
    fig, axes = plt.subplots(1, 2, figsize=(11, 4.5))
    for system in SYSTEMS:
        rs = pick(recs, system=system)
        for index, marker in ((0, "o"), (1, "x")):
            axes[0].plot(values(rs, "proj", index), values(rs, "inv", index), marker,
                         color=COLOURS[system], ms=4, alpha=0.7,
                         label=f"{system}: {'centre' if index == 0 else 'ambience'}")
    lim = [-10, 14]
    axes[0].plot(lim, lim, "k-", lw=0.8)
    axes[0].set_xlim(lim)
    axes[0].set_ylim(lim)
    axes[0].set_xlabel("per-band, per-frame projection (dB)")
    axes[0].set_ylabel("phase inversion (dB)")
    axes[0].set_title("The two methods, every scene, system and zoom")
    axes[0].legend(fontsize=7)
    rs = pick(recs, system="audiozoom")
    for index, marker, name in ((0, "o", "centre"), (1, "x", "ambience")):
        axes[1].plot(values(rs, "proj", index), [r["one_gain"][index] for r in rs], marker,
                     ms=4, label=name)
    axes[1].plot([-10, 20], [-10, 20], "k-", lw=0.8)
    axes[1].set_xlabel("per-band, per-frame projection (dB)")
    axes[1].set_ylabel("one gain per channel for the whole file (dB)")
    axes[1].set_title("audiozoom: what one gain per file reads")
    axes[1].legend(fontsize=8)
    for ax in axes:
        ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def figure_properties(data, path):
    zooms = data["zooms"]
    fig, axes = plt.subplots(1, 3, figsize=(13, 4))
    for z in zooms:
        axes[0].semilogx(data["tones_hz"], data["tones"][str(z)], "o-", ms=3, label=f"zoom {z:g}")
    axes[0].set_xlabel("centred tone (Hz)")
    axes[0].set_ylabel("gain against the zoom law's centre gain (dB)")
    axes[0].set_title("Low frequencies: the 100 Hz high-pass")
    axes[0].legend(fontsize=8)
    for system in SYSTEMS:
        k = [[r["kurtosis_ratio"] for r in pick(data["records"], system=system, ambience="noise",
                                                 zoom=z)] for z in zooms]
        axes[1].plot(zooms, [np.mean(v) for v in k], "o-", color=COLOURS[system], label=system)
        axes[1].fill_between(zooms, [np.min(v) for v in k], [np.max(v) for v in k],
                             color=COLOURS[system], alpha=0.15)
        u = [[r["unexplained_db"] for r in pick(data["records"], system=system, zoom=z)]
             for z in zooms]
        axes[2].plot(zooms, [np.mean(v) for v in u], "o-", color=COLOURS[system], label=system)
        axes[2].fill_between(zooms, [np.min(v) for v in u], [np.max(v) for v in u],
                             color=COLOURS[system], alpha=0.15)
    axes[1].set_title("Musical-noise proxy, noise scenes")
    axes[1].set_ylabel("bin-power kurtosis, output / input")
    axes[2].set_title("Output the sources do not explain")
    axes[2].set_ylabel("residual / output (dB)")
    for ax in axes[1:]:
        ax.set_xlabel("zoom")
        ax.legend(fontsize=8)
    for ax in axes:
        ax.grid(alpha=0.3, which="both")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def scene_table(data, zoom):
    head = ("| centre | ambience | input D/A | audiozoom C / A / ΔDA | surround C / A / ΔDA "
            "| mid/side C / A / ΔDA | audiozoom ΔDA, phase inversion |")
    lines = [head, "|" + "---|" * 7]
    for source, amb, ratio in scenes.all_scenes():
        cells = [source, scenes.AMBIENCE_NAMES[amb], f"{ratio:+d} dB"]
        inv = None
        for system in SYSTEMS:
            r = pick(data["records"], system=system, source=source, ambience=amb, ratio=ratio,
                     zoom=zoom)
            if not r:
                break
            c, a, d = r[0]["proj"]
            cells.append(f"{c:+.1f} / {a:+.1f} / **{d:+.1f}**")
            if system == "audiozoom":
                inv = r[0]["inv"][2]
        else:
            cells.append(f"{inv:+.1f}")
            lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines)


def zoom_table(data):
    lines = ["| ambience | system | " + " | ".join(f"zoom {z:g}" for z in data["zooms"]) + " |",
             "|---|---|" + "---|" * len(data["zooms"])]
    for amb in scenes.AMBIENCES:
        for system in SYSTEMS:
            cells = [span(values(pick(data["records"], system=system, ambience=amb, zoom=z)))
                     for z in data["zooms"]]
            lines.append(f"| {scenes.AMBIENCE_NAMES[amb]} | {system} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def winners(data, zoom):
    out = []
    for amb in scenes.AMBIENCES:
        means = {s: np.mean(values(pick(data["records"], system=s, ambience=amb, zoom=zoom)))
                 for s in SYSTEMS}
        order = sorted(means, key=means.get, reverse=True)
        out.append(f"- {scenes.AMBIENCE_NAMES[amb]}: **{order[0]}** "
                   f"({means[order[0]]:+.1f} dB mean direct-to-ambient change), then "
                   f"{order[1]} ({means[order[1]]:+.1f} dB) and {order[2]} "
                   f"({means[order[2]]:+.1f} dB)")
    return "\n".join(out)


def property_table(data):
    zooms = data["zooms"]
    rows = []
    tone_hz = data["tones_hz"]
    lf = [i for i, f in enumerate(tone_hz) if 40 <= f <= 100]
    for z in zooms:
        az = pick(data["records"], system="audiozoom", zoom=z)
        grids = sorted({r["grid"] for r in az})
        step = max(grids)
        share = min(r["grid_shares"][str(step)] for r in az)
        bits = 16 - int(np.log2(step))
        floor = 20 * np.log10(step / np.sqrt(12) / 32768)
        dc = [r["dc"] for r in az]
        tones = data["tones"][str(z)]
        lf_loss = [tones[i] for i in lf]
        unexpl = [r["unexplained_db"] for r in az]
        kurt = [r["kurtosis_ratio"] for r in az if r["ambience"] == "noise"]
        rows.append(f"| {z:g} | {step} LSB ({share:.1%} of samples), {bits} bits | {floor:.0f} "
                    f"| {min(dc):+.1f} to {max(dc):+.1f} | {min(lf_loss):+.1f} to "
                    f"{max(lf_loss):+.1f} | {min(unexpl):.1f} to {max(unexpl):.1f} "
                    f"| {min(kurt):.2f} to {max(kurt):.2f} |")
    head = ("| zoom | output grid | grid noise floor (dBFS) | DC offset (LSB) "
            "| 40-100 Hz tones against the law (dB) | unexplained output (dB) "
            "| musical-noise proxy, noise scenes |\n|---|---|---|---|---|---|---|")
    return head + "\n" + "\n".join(rows)


def method_summary(data):
    d = {}
    for system in SYSTEMS:
        rs = pick(data["records"], system=system)
        for index, name in ((0, "centre"), (1, "ambience"), (2, "dar")):
            diff = np.abs(values(rs, "proj", index) - values(rs, "inv", index))
            d[(system, name)] = (float(np.median(diff)), float(np.max(diff)))
    return d


def format_max(v):
    return f"{v:.2f}" if v >= 0.01 else "0.01"


def dar_step(data, lower, upper):
    """audiozoom's mean direct-to-ambient change gained from zoom `lower` to
    `upper`, per ambience kind."""
    if lower not in data["zooms"]:
        return "not measured"
    step = []
    for amb in scenes.AMBIENCES:
        mean = [np.mean(values(pick(data["records"], system="audiozoom", ambience=amb, zoom=z)))
                for z in (lower, upper)]
        step.append(f"{scenes.AMBIENCE_NAMES[amb]} {mean[1] - mean[0]:+.1f} dB")
    return ", ".join(step)


def band_noise(data, zoom):
    """audiozoom's mean centre gain on the noise scenes near 1, 4 and 8 kHz."""
    hz = np.array(data["band_hz"])
    recs = pick(data["records"], system="audiozoom", ambience="noise", zoom=zoom)
    c = np.nanmean(np.array([r["band_centre_db"] for r in recs], dtype=float), axis=0)
    return ", ".join(f"{c[np.argmin(np.abs(hz - f))]:+.1f} dB near {f / 1000:g} kHz"
                     for f in (1000, 4000, 8000))


def write(data, docs):
    fig_dir = os.path.join(docs, "figures")
    figure_gains(data, os.path.join(fig_dir, "quality_gains.png"))
    figure_bands(data, os.path.join(fig_dir, "quality_bands.png"))
    figure_methods(data, os.path.join(fig_dir, "quality_methods.png"))
    figure_properties(data, os.path.join(fig_dir, "quality_properties.png"))
    zmax = max(data["zooms"])
    template = open(os.path.join(os.path.dirname(__file__), "quality_template.md")).read()
    methods = method_summary(data)
    recs = data["records"]
    az4 = pick(recs, system="audiozoom", zoom=zmax)
    sur4 = pick(recs, system="surround", zoom=zmax)
    ms4 = pick(recs, system="mid/side", zoom=zmax)
    one_amb = np.array([r["one_gain"][1] - r["proj"][1] for r in az4])
    tones = dict(zip(data["tones_hz"], data["tones"][str(zmax)]))
    kurt = {s: np.array([r["kurtosis_ratio"] for r in pick(recs, system=s, ambience="noise",
                                                            zoom=zmax)]) for s in SYSTEMS}
    az15 = pick(recs, system="audiozoom", zoom=1.5)
    fields = {
        "scene_table": scene_table(data, zmax),
        "zoom_table": zoom_table(data),
        "winners": winners(data, zmax),
        "property_table": property_table(data),
        "zmax": f"{zmax:g}",
        "az_centre": span(values(az4, index=0)),
        "az_ambience": span(values(az4, index=1)),
        "az_dar": span(values(az4, index=2)),
        "az_amb_rose": sum(v > 0 for v in values(az4, index=1)),
        "scene_count": len(az4),
        "sur_dar": span(values(sur4, index=2)),
        "ms_dar": span(values(ms4, index=2)),
        "one_amb": span(one_amb),
        "one_amb_med": f"{np.median(one_amb):+.1f}",
        "az_amb_min": f"{np.min(values(az4, index=1)):+.1f}",
        "az_amb_max": f"{np.max(values(az4, index=1)):+.1f}",
        "tone40": f"{tones[40]:.1f}", "tone50": f"{tones[50]:.1f}", "tone63": f"{tones[63]:.1f}",
        "tone80": f"{tones[80]:.1f}", "tone100": f"{tones[100]:.1f}",
        "tone31": f"{tones[31.5]:.1f}", "tone125": f"{tones[125]:.1f}",
        "kurt_az": span(kurt["audiozoom"], ".2f"), "kurt_sur": span(kurt["surround"], ".2f"),
        "kurt_ms": span(kurt["mid/side"], ".2f"),
        "dc_in": f"{max(abs(r['dc_in']) for r in az4):.1f}",
        "unexpl15": f"{min(r['unexplained_db'] for r in az15):.0f} to "
                    f"{max(r['unexplained_db'] for r in az15):.0f}",
        "tone_mean": f"{np.mean([tones[f] for f in (40, 50, 63, 80, 100)]):.1f}",
        "band_noise": band_noise(data, zmax),
        "dar34": dar_step(data, 3.0, zmax),
        "unexpl_ms": f"{max(r['unexplained_db'] for r in pick(recs, system='mid/side')):.0f}",
        "unexpl_sur": f"{min(r['unexplained_db'] for r in pick(recs, system='surround')):.0f} to "
                      f"{max(r['unexplained_db'] for r in pick(recs, system='surround')):.0f}",
        "dc15": span(np.array([r["dc"] for r in az15])),
        "dc4": span(np.array([r["dc"] for r in az4])),
        "m_c_med": f"{methods[('audiozoom', 'centre')][0]:.2f}",
        "m_c_max": f"{methods[('audiozoom', 'centre')][1]:.1f}",
        "m_a_med": f"{methods[('audiozoom', 'ambience')][0]:.2f}",
        "m_a_max": f"{methods[('audiozoom', 'ambience')][1]:.1f}",
        "m_s_max": f"{max(methods[('surround', n)][1] for n in ('centre', 'ambience')):.1f}",
        "m_ms_max": format_max(max(methods[("mid/side", n)][1] for n in ("centre", "ambience"))),
        "clipped": sum(r["clipped"] for r in recs),
        "lags": ", ".join(f"{s} {sorted({r['lag'] for r in pick(recs, system=s)})}"
                          for s in SYSTEMS),
    }
    with open(os.path.join(docs, "quality.md"), "w") as f:
        f.write(template.format(**fields))


if __name__ == "__main__":
    import json
    import sys

    with open(sys.argv[1]) as f:
        write(json.load(f), sys.argv[2])
