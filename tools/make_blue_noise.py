#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the 64 x 64 blue-noise threshold map that the blue-noise dither tiles.

Void and cluster: the energy of a pattern is its dots blurred with a Gaussian (sigma 1.5) on
a torus, so that the map tiles. A random start of 10 % dots is relaxed by moving the dot in
the tightest cluster into the largest void until that move returns the same dot; its dots
are ranked by removing the tightest clusters, the rest of the map by filling the largest
voids and then, past half, by filling the tightest clusters of what is left empty. Every
rank 0 to 4095 appears once. Needs python3-numpy. Run from the repository's root:

    tools/make_blue_noise.py > src/picture/blue_noise_map.inc
"""

import sys

import numpy as np

SIDE = 64
SIGMA = 1.5


def kernel():
    d = np.minimum(np.arange(SIDE), SIDE - np.arange(SIDE))  # distance on the torus
    r2 = d[:, None] ** 2 + d[None, :] ** 2
    return np.exp(-r2 / (2 * SIGMA * SIGMA))


def energy(pattern, k):
    return np.real(np.fft.ifft2(np.fft.fft2(pattern) * np.fft.fft2(k)))


def shifted(k, index):
    y, x = divmod(index, SIDE)
    return np.roll(np.roll(k, y, axis=0), x, axis=1)


def tightest(pattern, e):
    """The dot whose neighbourhood holds the most dots."""
    return int(np.argmax(np.where(pattern, e, -np.inf)))


def largest_void(pattern, e):
    """The empty cell whose neighbourhood holds the fewest dots."""
    return int(np.argmin(np.where(pattern, np.inf, e)))


def main():
    k = kernel()
    rng = np.random.default_rng(20241225)
    n = SIDE * SIDE
    start = np.zeros(n, bool)
    start[rng.choice(n, n // 10, replace=False)] = True
    start = start.reshape(SIDE, SIDE)
    e = energy(start.astype(float), k)
    while True:  # relax the start
        c = tightest(start, e)
        start.flat[c] = False
        e -= shifted(k, c)
        v = largest_void(start, e)
        start.flat[v] = True
        e += shifted(k, v)
        if v == c:
            break

    rank = np.zeros(n, int)
    ones = int(start.sum())
    pattern = start.copy()
    e_work = e.copy()
    for r in range(ones - 1, -1, -1):
        c = tightest(pattern, e_work)
        pattern.flat[c] = False
        e_work -= shifted(k, c)
        rank[c] = r
    pattern = start.copy()
    for r in range(ones, n // 2):
        v = largest_void(pattern, e)
        pattern.flat[v] = True
        e += shifted(k, v)
        rank[v] = r
    # Past half the empty cells are the minority: fill the tightest cluster of them.
    empty_e = energy((~pattern).astype(float), k)
    for r in range(n // 2, n):
        v = int(np.argmax(np.where(pattern, -np.inf, empty_e)))
        pattern.flat[v] = True
        empty_e -= shifted(k, v)
        rank[v] = r
    assert sorted(rank.tolist()) == list(range(n))

    out = sys.stdout
    out.write("// SPDX-License-Identifier: GPL-3.0-or-later\n")
    out.write("// Made by tools/make_blue_noise.py: the blue-noise dither's 64 x 64 threshold ranks,\n")
    out.write("// row by row, every value 0 to 4095 once. Do not edit by hand.\n")
    grid = rank.reshape(SIDE, SIDE)
    for row in grid:
        for i in range(0, SIDE, 16):
            out.write(" ".join(f"{v}," for v in row[i : i + 16]) + "\n")


if __name__ == "__main__":
    main()
