"""What a stereo effect did to the known parts of its input, measured from
outside. NumPy only.

The effect may be non-linear and time-varying (its gains follow the signal),
so no single gain per channel describes it. Two methods, independent of each
other:

- projection(): each output channel, in short frames and auditory bands, is
  the least-squares combination of the input's parts (the centre as it
  entered that channel, the ambience of both channels) with one complex
  coefficient per part, band and frame (a per-band linear filter that may
  change every frame); what the parts cannot explain is left as the
  residual.
- phase_inversion(): the effect runs twice, on centre + ambience and on
  centre - ambience; half the sum of the outputs is what became of the
  centre, half the difference what became of the ambience (exact for a
  linear system; for a non-linear one the difference between its two runs
  lands in both halves).

Levels are energies summed over both channels, frames and bands; gains are
output energy over input energy of the same part, in dB.
"""

import numpy as np

FRAME = 1024  # analysis frame at 48 kHz: 21 ms; bins 46.9 Hz apart
HOP = 512
TILE_FRAMES = 8  # frames per least-squares tile: 85 ms at 48 kHz
MIN_BINS = 6  # a band has at least this many bins: 48 points per tile for at
# most 3 coefficients. Fewer points let the fit explain more of what the
# parts did not cause (tonal parts have few independent points per tile):
# with 4 frames, diffuse music's ambience gain reads up to 3 dB high.


def stft(x):
    """Hann-windowed spectra of a 1-D signal: (bins, frames), complex."""
    x = np.asarray(x, dtype=np.float64)
    count = max(1, (len(x) - FRAME) // HOP + 1)
    idx = np.arange(FRAME)[None, :] + HOP * np.arange(count)[:, None]
    win = 0.5 - 0.5 * np.cos(2 * np.pi * np.arange(FRAME) / FRAME)
    return np.fft.rfft(x[idx] * win, axis=1).T


def erb_rate(hz):
    """Glasberg and Moore's ERB-rate scale."""
    return 21.4 * np.log10(1.0 + 0.00437 * np.asarray(hz, dtype=np.float64))


def band_edges(rate, low_hz=50.0, high_hz=20000.0):
    """Bin edges of bands one ERB wide from low_hz up to high_hz (or Nyquist),
    merged upwards until each holds MIN_BINS bins: band b is bins
    edges[b] <= k < edges[b + 1]."""
    high_hz = min(high_hz, rate / 2)
    bins = FRAME // 2 + 1
    hz = np.arange(bins) * rate / FRAME
    first = max(1, int(round(low_hz * FRAME / rate)))
    last = int(np.floor(high_hz * FRAME / rate)) + 1
    scale = np.floor(erb_rate(hz) - erb_rate(low_hz)).astype(int)
    edges = [first]
    for k in range(first + 1, last):
        if scale[k] != scale[k - 1] and k - edges[-1] >= MIN_BINS:
            edges.append(k)
    if last - edges[-1] < MIN_BINS and len(edges) > 1:
        edges.pop()
    edges.append(last)
    return np.array(edges)


def band_centres_hz(edges, rate):
    return np.sqrt(np.maximum(edges[:-1], 0.5) * (edges[1:] - 1)) * rate / FRAME


def _tiles(spec, lo, hi, tiles):
    """Bins lo..hi-1 of spectra (bins, frames) as (tiles, points)."""
    part = spec[lo:hi, : tiles * TILE_FRAMES]
    part = part.reshape(hi - lo, tiles, TILE_FRAMES)
    return part.transpose(1, 0, 2).reshape(tiles, -1)


def tile_range(frames, rate, skip_s):
    """Tiles of an analysis wholly inside [skip_s, end - skip_s]."""
    tiles = frames // TILE_FRAMES
    per = TILE_FRAMES * HOP
    first = int(np.ceil(skip_s * rate / per))
    last = tiles - first
    return first, max(first, last)


def measured_span(n, rate, skip_s):
    """Samples [start, stop) of a signal of n samples that the tiles analyse
    (each frame's centre half; tiles wholly inside [skip_s, end - skip_s])."""
    frames = max(1, (n - FRAME) // HOP + 1)
    first, last = tile_range(frames, rate, skip_s)
    per = TILE_FRAMES * HOP
    return first * per + (FRAME - HOP) // 2, last * per + (FRAME - HOP) // 2


def projection(out, parts, groups, rate, skip_s=0.5):
    """Per band and tile, least-squares projection of one output channel on
    the input's parts.

    out: (n,) output channel, latency-aligned with the parts; parts: list of
    (n,) input signals; groups: list of lists of part indices (what is
    reported together, e.g. [[0], [1, 2]] for centre and ambience of both
    channels). Returns a dict of (bands, tiles) energy arrays: 'fit' (one per
    group: the energy of that group's fitted contribution), 'input' (one per
    part: its own energy), 'residual' and 'output'. A part silent in a tile
    is kept out of it by a tiny ridge on the normal equations."""
    n = min(len(out), *(len(p) for p in parts))
    spec_out = stft(out[:n])
    specs = [stft(p[:n]) for p in parts]
    edges = band_edges(rate)
    first, last = tile_range(spec_out.shape[1], rate, skip_s)
    tiles = last
    shape = (len(edges) - 1, last - first)
    fit = [np.zeros(shape) for _ in groups]
    inp = [np.zeros(shape) for _ in parts]
    residual = np.zeros(shape)
    total = np.zeros(shape)
    for b in range(len(edges) - 1):
        lo, hi = edges[b], edges[b + 1]
        y = _tiles(spec_out, lo, hi, tiles)[first:]
        r = np.stack([_tiles(s, lo, hi, tiles)[first:] for s in specs], axis=1)  # (t, p, m)
        gram = np.einsum("tpm,tqm->tpq", r.conj(), r)
        rhs = np.einsum("tpm,tm->tp", r.conj(), y)
        ridge = 1e-9 * np.einsum("tpp->t", gram).real / len(parts) + 1e-30
        gram = gram + ridge[:, None, None] * np.eye(len(parts))
        coef = np.linalg.solve(gram, rhs[..., None])[..., 0]  # (t, p)
        contrib = coef[:, :, None] * r
        for g, members in enumerate(groups):
            fit[g][b] = np.sum(np.abs(contrib[:, members].sum(axis=1)) ** 2, axis=1)
        for p in range(len(parts)):
            inp[p][b] = np.sum(np.abs(r[:, p]) ** 2, axis=1)
        residual[b] = np.sum(np.abs(y - contrib.sum(axis=1)) ** 2, axis=1)
        total[b] = np.sum(np.abs(y) ** 2, axis=1)
    return {"fit": fit, "input": inp, "residual": residual, "output": total}


def band_energy(x, rate, skip_s=0.5):
    """Energy of x per band and tile, on the projection's grid."""
    spec = stft(x)
    edges = band_edges(rate)
    first, last = tile_range(spec.shape[1], rate, skip_s)
    return np.stack([np.sum(np.abs(_tiles(spec, edges[b], edges[b + 1], last)[first:]) ** 2,
                            axis=1) for b in range(len(edges) - 1)])


def db(ratio):
    return 10.0 * np.log10(np.maximum(ratio, 1e-30))


def stereo_projection(out, centre, ambience, rate, skip_s=0.5):
    """Centre and ambience of a stereo output (n, 2) against the input's
    centre (n, 2) and ambience (n, 2), each channel projected on its own
    channel's centre and the ambience of both channels.

    Returns energies per band (summed over tiles and channels):
    'centre_in', 'centre_out', 'ambience_in', 'ambience_out', 'residual',
    'output', and the same summed over bands under 'total'."""
    acc = {}
    for c in range(2):
        parts = [centre[:, c], ambience[:, 0], ambience[:, 1]]
        p = projection(out[:, c], parts, [[0], [1, 2]], rate, skip_s)
        got = {"centre_in": p["input"][0], "centre_out": p["fit"][0],
               "ambience_in": p["input"][1 + c], "ambience_out": p["fit"][1],
               "residual": p["residual"], "output": p["output"]}
        for k, v in got.items():
            acc[k] = acc.get(k, 0.0) + v.sum(axis=1)
    acc["total"] = {k: float(np.sum(v)) for k, v in acc.items()}
    return acc


def phase_inversion(out_plus, out_minus, centre, ambience, rate, skip_s=0.5):
    """Centre and ambience of the effect from its outputs on centre +
    ambience and on centre - ambience (all (n, 2), aligned), per band and in
    total, in the keys of stereo_projection (no residual)."""
    n = min(len(out_plus), len(out_minus), len(centre))
    c_out = 0.5 * (out_plus[:n] + out_minus[:n])
    a_out = 0.5 * (out_plus[:n] - out_minus[:n])
    acc = {}
    for c in range(2):
        got = {"centre_in": band_energy(centre[:n, c], rate, skip_s),
               "centre_out": band_energy(c_out[:, c], rate, skip_s),
               "ambience_in": band_energy(ambience[:n, c], rate, skip_s),
               "ambience_out": band_energy(a_out[:, c], rate, skip_s)}
        for k, v in got.items():
            acc[k] = acc.get(k, 0.0) + v.sum(axis=1)
    acc["total"] = {k: float(np.sum(v)) for k, v in acc.items()}
    return acc, a_out


def one_gain_fit(out, centre, ambience, rate, skip_s=0.5):
    """The demo's whole-file measurement: each output channel's projection on
    its channel's centre with one real gain for the whole file; the rest
    counts as ambience. Returns (centre gain, ambience gain) in dB."""
    lo, hi = measured_span(min(len(out), len(centre)), rate, skip_s)
    cen = rest = cen_in = amb_in = 0.0
    for c in range(2):
        y, r = out[lo:hi, c].astype(np.float64), centre[lo:hi, c].astype(np.float64)
        g = np.dot(y, r) / np.dot(r, r)
        cen += np.sum((g * r) ** 2)
        rest += np.sum((y - g * r) ** 2)
        cen_in += np.sum(r ** 2)
        amb_in += np.sum(ambience[lo:hi, c].astype(np.float64) ** 2)
    return float(db(cen / cen_in)), float(db(rest / amb_in))


def gains_db(levels):
    """(centre gain, ambience gain, direct-to-ambient change) in dB from the
    totals of stereo_projection or phase_inversion."""
    t = levels["total"]
    cg = db(t["centre_out"] / t["centre_in"])
    ag = db(t["ambience_out"] / t["ambience_in"])
    return float(cg), float(ag), float(cg - ag)


def power_kurtosis(x, rate, low_hz=200.0, high_hz=8000.0, skip_s=0.5):
    """Kurtosis of the bin powers of x (both channels), the musical-noise
    proxy: each bin's power p over frames normalised by its mean, then
    E[p^4] / E[p^2]^2 pooled over the bins from low_hz to high_hz (6 for
    stationary Gaussian noise, whose bin powers are exponential; isolated
    spectral peaks that come and go raise it)."""
    lo, hi = int(low_hz * FRAME / rate), int(high_hz * FRAME / rate)
    first = int(skip_s * rate / HOP)
    pooled = []
    for c in range(x.shape[1]):
        p = np.abs(stft(x[:, c])[lo:hi, first:-first or None]) ** 2
        pooled.append(p / np.maximum(p.mean(axis=1, keepdims=True), 1e-30))
    p = np.concatenate(pooled, axis=1)
    return float(np.mean(p ** 4) / np.mean(p ** 2) ** 2)


def output_grid(y, share=0.99):
    """The resolution of 16-bit output y: the largest step 2^k such that at
    least `share` of the samples lie on k-bit multiples or one below them
    (y mod 2^k in {0, 2^k - 1}), with the share found for each k."""
    y = np.asarray(y, dtype=np.int64).ravel()
    step, shares = 1, {}
    for k in range(2, 9):
        m = y % (1 << k)
        shares[1 << k] = float(np.mean((m == 0) | (m == (1 << k) - 1)))
        if shares[1 << k] >= share:
            step = 1 << k
    return step, shares
