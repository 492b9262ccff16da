#!/usr/bin/python3
"""Band gains of the direct/ambient separation from an exact big-integer model.

Written from the statement of the integer steps (band sums wrapping at 32
bits, statistics and averages at 64, weighting W, normalising shifts N of 3
and 7, 31-step restoring division, table square root, floor 0.3), with none
of the library's code. Prints the Q31 gains of every band in the last of a
few frames of a deterministic test spectrum, for the pinned-gain test in
tests/separation/separation_test.cpp. Not run by the build.
Usage: tools/separation_gains.py
"""
import math

ERB48K = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 16, 18, 21, 23, 26, 29,
          33, 37, 41, 46, 52, 58, 65, 72, 81, 90, 101, 113, 126, 140, 156, 174, 194, 217, 257]
ALPHA, BETA = 0x73333332, 0x0CCCCCCC
Q31_MAX = 2**31 - 1


def wrap(v, bits):
    v &= (1 << bits) - 1
    return v - (1 << bits) if v >> (bits - 1) else v


def low(v):
    return wrap(v, 32)


def half(v):
    return -((-v) // 2) if v < 0 else v // 2


def weight(x, c):
    return wrap(low(x >> 31) * c + (((x & 0x7FFFFFFF) * c) >> 31), 64)


def norm(x, step):
    n = 0
    while (x >> n) > 0x7FFFFFFE:
        n += step
    return n


def divide(num, den):
    r, q = num, 0
    for _ in range(31):
        r, q = wrap(2 * r, 64), 2 * q
        if r >= den:
            q, r = q + 1, wrap(r - den, 64)
    return q


SQRT_TAB = [math.isqrt(i * Q31_MAX * Q31_MAX // 2048) for i in range(2049)]
SQRT_TAB[2044] += 1


def fsqrt(x):
    i, f = x >> 20, ((x >> 1) & 0xFFF) << 11
    return low(SQRT_TAB[i] + ((SQRT_TAB[i + 1] * f - SQRT_TAB[i] * f) >> 31))


def band_gain(cur, avg):
    pl, pr, xr, xi = cur
    al, ar, axr, axi = avg
    sh1 = norm(max(pl, pr, abs(xr), abs(xi)), 3)
    num1 = low(abs(xr) >> sh1) ** 2 + low(abs(xi) >> sh1) ** 2
    den1 = low(half(low(pl >> sh1)) + half(low(pr >> sh1))) ** 2
    sh2 = norm(max(max(al, ar, 0), axr, axi), 3)
    num2 = low(axr >> sh2) ** 2 + low(axi >> sh2) ** 2
    den2 = low(al >> sh2) * low(ar >> sh2)
    sh3, sh4 = norm(max(den1, num1), 7), norm(max(den2, num2), 7)
    den = low((low(den1 >> sh3) * low(den2 >> sh4)) >> 31)
    if den <= 0:
        return 0x26666666
    num = low((low(num1 >> sh3) * low(num2 >> sh4)) >> 31)
    g = fsqrt(divide(num, den))
    return 0x26666666 if g <= 0x26666665 else g


class Xorshift32:
    def __init__(self, seed):
        self.s = seed

    def i32(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return wrap(s, 32)


def test_frame(rng):
    """Left: random words >> 8; right: left >> 1 plus random words >> 10."""
    left, right = [], []
    for _ in range(257):
        l = (rng.i32() >> 8, rng.i32() >> 8)
        n = (rng.i32() >> 10, rng.i32() >> 10)
        left.append(l)
        right.append(((l[0] >> 1) + n[0], (l[1] >> 1) + n[1]))
    return left, right


def main(frames=3, seed=2026):
    rng = Xorshift32(seed)
    avgs = [[0, 0, 0, 0] for _ in range(38)]
    for _ in range(frames):
        left, right = test_frame(rng)
        gains = []
        for b in range(38):
            slr = sli = srr = sri = 0
            for k in range(ERB48K[b], ERB48K[b + 1]):
                slr, sli = low(slr + left[k][0]), low(sli + left[k][1])
                srr, sri = low(srr + right[k][0]), low(sri + right[k][1])
            cur = [wrap(slr * slr + sli * sli, 64), wrap(srr * srr + sri * sri, 64),
                   wrap(slr * srr + sli * sri, 64), wrap(sli * srr - slr * sri, 64)]
            avg = avgs[b]
            for i in range(4):
                avg[i] = wrap(weight(avg[i], ALPHA) + weight(cur[i], BETA), 64)
            gains.append(band_gain(cur, avg))
    for r in range(0, 38, 6):
        print("    " + " ".join("%d," % g for g in gains[r:r + 6]))


if __name__ == "__main__":
    main()
