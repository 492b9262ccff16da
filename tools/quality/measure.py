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
MIN_BINS = 3  # bins per band at least (140 Hz)
POINTS = 48  # least-squares points per tile at least, for at most 3 coefficients:
# fewer let the fit explain more of what the parts did not cause (tonal
# parts have few independent points per tile; with 24, diffuse music's
# ambience gain read up to 3 dB high)
SPAN_MULTIPLE = 16  # the analysed frames are a multiple of every tile length


def tile_frames(bins):
    """Frames per tile of a band of `bins` bins: 8 (85 ms at 48 kHz) where the
    band has 6 bins or more, 16 (171 ms) in the narrow low bands."""
    return 8 if bins * 8 >= POINTS else SPAN_MULTIPLE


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


def _tiles(spec, lo, hi, span):
    """Bins lo..hi-1 of spectra (bins, frames) over the frame span as
    (tiles, points)."""
    tf = tile_frames(hi - lo)
    part = spec[lo:hi, span[0]:span[1]]
    part = part.reshape(hi - lo, -1, tf)
    return part.transpose(1, 0, 2).reshape(part.shape[1], -1)


def frame_span(frames, rate, skip_s):
    """Frames [first, last) analysed: skip_s and more off either end, a
    multiple of SPAN_MULTIPLE frames."""
    first = int(np.ceil(skip_s * rate / HOP))
    count = max(0, frames - 2 * first) // SPAN_MULTIPLE * SPAN_MULTIPLE
    return first, first + count


def measured_span(n, rate, skip_s):
    """Samples [start, stop) of a signal of n samples that the analysed frames
    stand for (each frame's centre half)."""
    frames = max(1, (n - FRAME) // HOP + 1)
    first, last = frame_span(frames, rate, skip_s)
    return first * HOP + (FRAME - HOP) // 2, last * HOP + (FRAME - HOP) // 2


def projection(out, parts, groups, rate, skip_s=0.5):
    """Per band and tile, least-squares projection of one output channel on
    the input's parts.

    out: (n,) output channel, latency-aligned with the parts; parts: list of
    (n,) input signals; groups: list of lists of part indices (what is
    reported together, e.g. [[0], [1, 2]] for centre and ambience of both
    channels). Returns a dict of per-band energy arrays: 'fit' (one per
    group: the energy of that group's fitted contribution), 'input' (one per
    part: its own energy), 'residual' and 'output'. A part silent in a tile
    is kept out of it by a tiny ridge on the normal equations."""
    n = min(len(out), *(len(p) for p in parts))
    spec_out = stft(out[:n])
    specs = [stft(p[:n]) for p in parts]
    edges = band_edges(rate)
    span = frame_span(spec_out.shape[1], rate, skip_s)
    shape = len(edges) - 1
    fit = [np.zeros(shape) for _ in groups]
    inp = [np.zeros(shape) for _ in parts]
    residual = np.zeros(shape)
    total = np.zeros(shape)
    for b in range(len(edges) - 1):
        lo, hi = edges[b], edges[b + 1]
        y = _tiles(spec_out, lo, hi, span)
        r = np.stack([_tiles(s, lo, hi, span) for s in specs], axis=1)  # (t, p, m)
        gram = np.einsum("tpm,tqm->tpq", r.conj(), r)
        rhs = np.einsum("tpm,tm->tp", r.conj(), y)
        ridge = 1e-9 * np.einsum("tpp->t", gram).real / len(parts) + 1e-30
        gram = gram + ridge[:, None, None] * np.eye(len(parts))
        coef = np.linalg.solve(gram, rhs[..., None])[..., 0]  # (t, p)
        contrib = coef[:, :, None] * r
        for g, members in enumerate(groups):
            fit[g][b] = np.sum(np.abs(contrib[:, members].sum(axis=1)) ** 2)
        for p in range(len(parts)):
            inp[p][b] = np.sum(np.abs(r[:, p]) ** 2)
        residual[b] = np.sum(np.abs(y - contrib.sum(axis=1)) ** 2)
        total[b] = np.sum(np.abs(y) ** 2)
    return {"fit": fit, "input": inp, "residual": residual, "output": total}


def band_energy(x, rate, skip_s=0.5):
    """Energy of x per band, over the projection's frames."""
    spec = stft(x)
    edges = band_edges(rate)
    span = frame_span(spec.shape[1], rate, skip_s)
    return np.array([np.sum(np.abs(spec[edges[b]:edges[b + 1], span[0]:span[1]]) ** 2)
                     for b in range(len(edges) - 1)])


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
            acc[k] = acc.get(k, 0.0) + v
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
            acc[k] = acc.get(k, 0.0) + v
    acc["total"] = {k: float(np.sum(v)) for k, v in acc.items()}
    return acc, a_out


def high_passed(x, hz, rate):
    """x through the bilinear second-order Butterworth high-pass at hz, from
    rest (its response applied to the zero-padded spectrum)."""
    w0 = 2 * np.pi * hz / rate
    alpha, cw = np.sin(w0) / np.sqrt(2), np.cos(w0)
    b = np.array([1, -2, 1]) * (1 + cw) / 2
    a = np.array([1 + alpha, -2 * cw, 1 - alpha])
    size = 2 * len(x)
    z = np.exp(-1j * np.pi * np.arange(size // 2 + 1) / (size // 2))
    h = np.polyval(b[::-1], z) / np.polyval(a[::-1], z)
    return np.fft.irfft(np.fft.rfft(x, size) * h, size)[: len(x)]


def one_gain_fit(out, centre, ambience, rate, skip_s=0.5, high_pass_hz=None):
    """The demo's whole-file measurement: each output channel's projection on
    its channel's centre (through the effect's output high-pass, when given)
    with one real gain for the whole file; the rest counts as ambience.
    Returns (centre gain, ambience gain) in dB."""
    lo, hi = measured_span(min(len(out), len(centre)), rate, skip_s)
    cen = rest = cen_in = amb_in = 0.0
    for c in range(2):
        ref = centre[:, c].astype(np.float64)
        if high_pass_hz:
            ref = high_passed(ref, high_pass_hz, rate)
        y, r = out[lo:hi, c].astype(np.float64), ref[lo:hi]
        g = np.dot(y, r) / np.dot(r, r)
        cen += np.sum((g * r) ** 2)
        rest += np.sum((y - g * r) ** 2)
        cen_in += np.sum(centre[lo:hi, c].astype(np.float64) ** 2)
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
