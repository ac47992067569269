#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures how well picture import shows real pictures on the calculator.

Every picture is imported with lumidot-cli (ldm, --fit area and --fit screen, in the frame
mode and the single-loop mode) with each method, and scored on what the calculator shows:
the block repeated over the screen with every empty byte showing the fill character, cut to
the region the mode shows the picture in (the frame, or the block's own rows) and to the
picture's own dots. The reference is the picture's area-averaged gray at the same framing.
Both are blurred with a Gaussian of sigma 1 dot, as the eye blurs the dots, over the same
surround (the error is zero around the picture, and what spills past its edge counts), and
compared by PSNR and SSIM (window sigma 1.5), once on sRGB levels and once in linear light. ImageMagick's
dithers, fed the same gray, are scored beside them. The untypeable entries of the key list
are counted with and without --typeable-only and after --fewest-untypeable.

Writes docs/import-quality.md (summary), docs/import-quality.csv (every row) and
docs/import-quality-sheet.png (contact sheet). Needs python3-numpy, python3-scipy,
python3-skimage and imagemagick. Run by hand after a build:

    tools/import_quality.py --cli build/dev/src/cli/lumidot-cli
"""

import argparse
import concurrent.futures
import csv
import math
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from scipy.ndimage import gaussian_filter
import skimage.data
import skimage.io

DOTS_X, DOTS_Y = 96, 31
FILL = 48  # the default fill character
PHOTOS = ["astronaut", "camera", "chelsea", "coffee", "rose"]
# horse is a silhouette and page a scanned text: they count with the graphics.
GRAPHICS = ["horse", "page", "logo", "lines", "text"]

# The writable area's bounding rectangle (1-based x, y, width, height) per mode.
AREAS = {"frame": (65, 7, 32, 25), "single": (1, 11, 96, 9)}


def srgb_to_linear(v):
    """sRGB level 0..255 to linear light 0..1."""
    c = np.asarray(v, dtype=np.float64) / 255.0
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def gray_of(rgb):
    """The program's gray of an opaque colour: (9798 R + 19235 G + 3735 B) / 32768."""
    rgb = rgb.astype(np.int64)
    return (9798 * rgb[..., 0] + 19235 * rgb[..., 1] + 3735 * rgb[..., 2]) / 32768.0


def load_rgb(path):
    img = skimage.io.imread(path)
    if img.ndim == 2:
        img = np.stack([img] * 3, axis=-1)
    if img.shape[2] == 4:  # over white
        a = img[..., 3:4].astype(np.float64) / 255.0
        img = np.round(img[..., :3] * a + 255.0 * (1 - a)).astype(np.uint8)
    return img[..., :3]


def make_pictures(folder):
    """The pictures of the set as PNG files in `folder`: name -> path."""
    data = os.path.dirname(skimage.data.__file__)
    out = {}
    for name in ["astronaut", "camera", "chelsea", "coffee", "horse", "page"]:
        out[name] = os.path.join(data, name + ".png")
    for name in ["logo", "rose"]:
        path = os.path.join(folder, name + ".png")
        subprocess.run(["convert", name + ":", path], check=True)
        out[name] = path
    # A line drawing: 1-pixel black lines on white, 10 times the frame, so that fitting it
    # to the frame shrinks it exactly 10 times.
    lines = np.full((250, 320), 255, np.uint8)
    for y in range(14, 250, 40):
        lines[y, 10:310] = 0
    for x in range(23, 320, 50):
        lines[10:240, x] = 0
    for t in range(0, 230):
        lines[10 + t, 40 + t] = 0
        lines[10 + t, 290 - t // 2] = 0
    yy, xx = np.mgrid[0:250, 0:320]
    ring = np.abs(np.hypot(xx - 220.0, yy - 140.0) - 70.0) < 0.5
    lines[ring] = 0
    out["lines"] = os.path.join(folder, "lines.png")
    skimage.io.imsave(out["lines"], lines, check_contrast=False)
    out["text"] = os.path.join(folder, "text.png")
    subprocess.run(["convert", "-size", "320x250", "xc:white", "-fill", "black", "-font",
                    "DejaVu-Sans", "-pointsize", "46", "-annotate", "+8+70", "Lumidot",
                    "-pointsize", "34", "-annotate", "+8+140", "fx 96x31", "-pointsize", "26",
                    "-annotate", "+8+210", "sin cos tan 123", out["text"]], check=True)
    return out


def rounded(v):
    return int(max(1, math.floor(v + 0.5)))


def framing(width, height, fit, mode):
    """The fitted size and the centred top-left dot, as the import computes them."""
    if fit == "screen":
        tx, ty, tw, th = 1, 1, DOTS_X, DOTS_Y
    else:
        tx, ty, tw, th = AREAS[mode]
    f = min(tw / width, th / height)
    out_w = min(rounded(width * f), tw)
    out_h = min(rounded(height * f), th)
    x = tx + max(0, (tw - out_w) // 2)
    y = ty + max(0, (th - out_h) // 2)
    return out_w, out_h, x, y


def area_weights(source, cells):
    """Matrix (cells x source) of the area each source pixel gives each cell, rows summing to 1."""
    w = np.zeros((cells, source))
    per = source / cells
    for c in range(cells):
        lo, hi = c * per, (c + 1) * per
        for i in range(int(math.floor(lo)), min(source, int(math.ceil(hi)))):
            w[c, i] = max(0.0, min(i + 1, hi) - max(i, lo))
    return w / w.sum(axis=1, keepdims=True)


def area_average(values, out_w, out_h):
    wy = area_weights(values.shape[0], out_h)
    wx = area_weights(values.shape[1], out_w)
    return wy @ values @ wx.T


def shown_screen(memory, fill=FILL):
    """The 96 x 31 dots the calculator shows for a screen memory: 1 where a dot is dark.
    With `fill` 0, empty bytes stay blank: the dots alone."""
    block = memory[128:228]
    screen = np.array([block[(i - 28) % 100] for i in range(372)], dtype=np.uint8)
    screen[screen == 0] = fill
    return np.unpackbits(screen).reshape(DOTS_Y, DOTS_X)


def region_mask(mode):
    """Rows and columns (0-based slices) of the region, and which of its dots are scored."""
    if mode == "frame":
        rows, cols = slice(6, 31), slice(64, 96)
        mask = np.ones((25, 32), bool)
        mask[0, 0:24] = False  # the control characters
    else:
        rows, cols = slice(10, 19), slice(0, 96)
        mask = np.ones((9, 96), bool)
        mask[0, 0:64] = False  # not part of the block
        mask[5, 0:24] = False  # the control characters
    return rows, cols, mask


def ssim_map(a, b, peak):
    c1, c2 = (0.01 * peak) ** 2, (0.03 * peak) ** 2

    def blur(v):
        return gaussian_filter(v, 1.5, mode="reflect", truncate=3.5)

    ma, mb = blur(a), blur(b)
    va = blur(a * a) - ma * ma
    vb = blur(b * b) - mb * mb
    cov = blur(a * b) - ma * mb
    return ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2))


# Dots around the scored cut that the blurs reach (4 sigma of 1, and the SSIM window's).
SURROUND = 6


def scores(dots, reference, mask, peak, mirrored=False):
    """PSNR and SSIM of the blurred dots (1 dark) against the blurred reference.

    The eye blurs across the picture's edge into what the calculator shows around it, which
    is the same in the reference and the result: the error is zero around the cut, and the
    blurred error that spills past the edge counts, per dot of the picture. `mirrored`
    reflects both at the cut instead (the older measure, which counts the error of the edge
    dots twice and weighs heavily on a picture of 9 rows)."""
    shown = np.where(dots == 1, 0.0, peak)
    shown = np.where(mask, shown, reference)  # unscored dots take the reference's value
    if mirrored:
        a = gaussian_filter(reference, 1.0, mode="reflect", truncate=4.0)
        b = gaussian_filter(shown, 1.0, mode="reflect", truncate=4.0)
        mse = float(np.mean((a - b)[mask] ** 2))
        return psnr_of(mse, peak), float(np.mean(ssim_map(a, b, peak)[mask])), mse
    ref = np.pad(reference, SURROUND, mode="edge")
    res = ref.copy()
    res[SURROUND:-SURROUND, SURROUND:-SURROUND] = shown
    a = gaussian_filter(ref, 1.0, mode="nearest", truncate=4.0)
    b = gaussian_filter(res, 1.0, mode="nearest", truncate=4.0)
    inner = np.pad(mask, SURROUND, mode="constant")
    mse = float(np.sum((a - b) ** 2) / np.count_nonzero(mask))
    return psnr_of(mse, peak), float(np.mean(ssim_map(a, b, peak)[inner])), mse


def psnr_of(mse, peak):
    return 99.0 if mse == 0 else 10 * math.log10(peak * peak / mse)


class Cli:
    def __init__(self, path):
        self.path = path
        self.help = self.run(["bmp", "--help"], check=False).stdout
        keys_help = self.run(["keys", "--help"], check=False).stdout
        self.typeable_only = "--typeable-only" in keys_help
        found = re.search(r"--dither METHOD(.*?)\n  --", self.help, re.S)
        text = re.sub(r"\([^)]*\)", "", found.group(1)) if found else ""
        self.dithers = re.findall(r"[a-z][a-z0-9-]+", text)

    def has(self, option):
        return option in self.help

    def run(self, args, check=True):
        return subprocess.run([self.path] + args, capture_output=True, text=True, check=check)

    def memory(self, picture, mode, args, folder, tag):
        out = os.path.join(folder, tag + ".ldm")
        self.run(["ldm", picture, "--mode", mode, "-o", out] + args)
        with open(out, "rb") as f:
            return np.frombuffer(f.read(), dtype=np.uint8)

    def untypeable(self, picture, mode, args):
        result = self.run(["keys", picture, "--mode", mode] + args, check=False)
        if result.returncode != 0:
            return ""
        return str(result.stdout.count("  = ["))


def methods(cli):
    """(label, options) for every method and variant the command line offers."""
    plain = [("threshold 128", []), ("auto threshold", ["--threshold", "auto"])]
    for d in cli.dithers:
        if d != "none":
            plain.append((d, ["--dither", d]))
    out = list(plain)
    variants = []
    if cli.has("--linear"):
        variants.append(("linear", ["--linear"]))
    if cli.has("--sharpen"):
        variants.append(("sharpen 100", ["--sharpen", "100"]))
    if cli.has("--keep-lines"):
        variants.append(("keep-lines", ["--keep-lines"]))
    if cli.has("--linear") and cli.has("--sharpen"):
        variants.append(("linear + sharpen 100", ["--linear", "--sharpen", "100"]))
    for vlabel, vargs in variants:
        for label, args in plain:
            out.append((label + " + " + vlabel, args + vargs))
    if cli.typeable_only:
        for label, args in plain:
            if label in ("threshold 128", "floyd-steinberg", "atkinson", "best"):
                out.append((label + " + typeable-only", args + ["--typeable-only"]))
                out.append((label + " + linear + typeable-only",
                            args + ["--linear", "--typeable-only"]))
    if cli.has("--suggest"):
        out.append(("proposed start", ["--suggest"]))
    return out


IM_METHODS = [
    ("ImageMagick FS remap gray50", ["-dither", "FloydSteinberg", "-remap", "pattern:gray50"]),
    ("ImageMagick o8x8", ["-ordered-dither", "o8x8"]),
]


def score_case(cli, pictures, folder, name, mode, fit, all_methods):
    gray = gray_of(load_rgb(pictures[name]))
    out_w, out_h, px, py = framing(gray.shape[1], gray.shape[0], fit, mode)
    rows, cols, mask = region_mask(mode)
    # Only the picture's own dots are scored: around it every method shows the same fill.
    r0, r1 = max(rows.start, py - 1), min(rows.stop, py - 1 + out_h)
    c0, c1 = max(cols.start, px - 1), min(cols.stop, px - 1 + out_w)
    if (r1 - r0) * (c1 - c0) * 2 < out_w * out_h:
        return []  # the region this mode shows holds less than half the picture
    mask = mask[r0 - rows.start : r1 - rows.start, c0 - cols.start : c1 - cols.start]
    rows, cols = slice(r0, r1), slice(c0, c1)
    ref_srgb = np.full((DOTS_Y, DOTS_X), 255.0)
    ref_lin = np.ones((DOTS_Y, DOTS_X))
    small = area_average(gray, out_w, out_h)
    small_lin = area_average(srgb_to_linear(gray), out_w, out_h)
    ref_srgb[py - 1 : py - 1 + out_h, px - 1 : px - 1 + out_w] = small
    ref_lin[py - 1 : py - 1 + out_h, px - 1 : px - 1 + out_w] = small_lin
    fit_args = ["--fit", fit]
    base = f"{name}-{mode}-{fit}"
    results = []

    def record(label, memory, untyped="", typed="", fewest=""):
        cut = shown_screen(memory)[rows, cols]
        row = dict(picture=name, mode=mode, fit=fit, method=label, untypeable=untyped,
                   untypeable_typeable_only=typed, untypeable_fewest=fewest, dots=cut)
        for prefix, dots in (("", cut), ("dots_", shown_screen(memory, 0)[rows, cols])):
            (row[prefix + "psnr_srgb"], row[prefix + "ssim_srgb"],
             row[prefix + "mse_srgb"]) = scores(dots, ref_srgb[rows, cols], mask, 255.0)
            (row[prefix + "psnr_linear"], row[prefix + "ssim_linear"],
             row[prefix + "mse_linear"]) = scores(dots, ref_lin[rows, cols], mask, 1.0)
            row[prefix + "mse_linear_mirrored"] = scores(dots, ref_lin[rows, cols], mask, 1.0,
                                                         mirrored=True)[2]
        results.append(row)

    for k, (label, args) in enumerate(all_methods):
        memory = cli.memory(pictures[name], mode, fit_args + args, folder, f"{base}-{k}")
        untyped = typed = fewest = ""
        if not any(a in args for a in ["--sharpen", "--keep-lines", "--typeable-only"]):
            untyped = cli.untypeable(pictures[name], mode, fit_args + args)
            fewest = cli.untypeable(pictures[name], mode, fit_args + args + ["--fewest-untypeable"])
            if cli.typeable_only:
                typed = cli.untypeable(pictures[name], mode, fit_args + args + ["--typeable-only"])
        record(label, memory, untyped, typed, fewest)

    # ImageMagick fed the same gray, placed where the import centres it.
    pgm = os.path.join(folder, base + ".pgm")
    skimage.io.imsave(pgm, np.clip(np.round(small), 0, 255).astype(np.uint8),
                      check_contrast=False)
    for k, (label, args) in enumerate(IM_METHODS):
        png = os.path.join(folder, f"{base}-im{k}.png")
        subprocess.run(["convert", pgm] + args + [png], check=True)
        memory = cli.memory(png, mode, ["--at", f"{px},{py}"], folder, f"{base}-im{k}")
        record(label, memory)
    return results


def line_dots_kept(cli, pictures, folder, args, tag):
    """Of the dots that the lines cross (frame, fit area), the share that is set."""
    gray = gray_of(load_rgb(pictures["lines"]))
    crossed = np.zeros((25, 32), bool)
    for y in range(25):
        for x in range(32):
            crossed[y, x] = gray[10 * y : 10 * y + 10, 10 * x : 10 * x + 10].min() < 128
    crossed[0, 0:24] = False
    memory = cli.memory(pictures["lines"], "frame", ["--fit", "area"] + args, folder, tag)
    dots = shown_screen(memory)[6:31, 64:96]
    return float(dots[crossed].mean())


def mean(rows, key):
    vals = [r[key] for r in rows]
    return sum(vals) / len(vals) if vals else float("nan")


def write_sheet(path, results, labels):
    """Frame, fit area: one row per picture, one column per method, 4 pixels a dot."""
    names = PHOTOS + GRAPHICS
    cell_h, cell_w, gap = 25 * 4, 32 * 4, 6
    sheet = np.full((len(names) * (cell_h + gap) + gap, len(labels) * (cell_w + gap) + gap),
                    200, np.uint8)
    by_key = {(r["picture"], r["method"]): r for r in results
              if r["mode"] == "frame" and r["fit"] == "area"}
    for i, name in enumerate(names):
        for j, label in enumerate(labels):
            r = by_key.get((name, label))
            if r is None:
                continue
            img = np.where(r["dots"] == 1, 40, 235).astype(np.uint8)
            img = np.kron(img, np.ones((4, 4), np.uint8))
            y0 = gap + i * (cell_h + gap) + (cell_h - img.shape[0]) // 2
            x0 = gap + j * (cell_w + gap) + (cell_w - img.shape[1]) // 2
            sheet[y0 : y0 + img.shape[0], x0 : x0 + img.shape[1]] = img
    skimage.io.imsave(path, sheet, check_contrast=False)


def pooled(rows, label, key, peak, group=PHOTOS):
    sel = [r for r in rows if r["method"] == label and r["picture"] in group]
    return psnr_of(mean(sel, key), peak) if sel else float("nan")


def goals(p, rows, kept):
    """The goals of the new methods, checked on the photos."""
    p("## Goals")
    p("")
    p("| Goal | measured | met |")
    p("|---|---|---|")

    def row(text, value, ok):
        p(f"| {text} | {value} | {'yes' if ok else 'no'} |")

    for prefix, what in (("dots_", "dots alone"), ("", "as shown")):
        for lin, key, peak in (("", "mse_srgb", 255.0), (" + linear", "mse_linear", 1.0)):
            best = pooled(rows, "best" + lin, prefix + key, peak)
            fs = pooled(rows, "floyd-steinberg" + lin, prefix + key, peak)
            gain = best - fs
            space = "linear" if lin else "sRGB"
            row(f"best{lin} ≥ 1.5 dB above floyd-steinberg{lin} on the photos ({what}, {space})",
                f"{gain:+.2f} dB", gain >= 1.5)
    for label in ("floyd-steinberg + linear", "best + linear"):
        for prefix, what in (("dots_", "dots alone"), ("", "as shown")):
            v = pooled(rows, label, prefix + "mse_linear", 1.0)
            old = pooled(rows, label, prefix + "mse_linear_mirrored", 1.0)
            row(f"{label} ≥ 27 dB in linear light on the photos ({what})",
                f"{v:.2f} dB ({old:.2f} dB with mirrored edges)", v >= 27)
    for label in ("threshold 128", "floyd-steinberg", "best"):
        share = kept.get(label + " + keep-lines", float("nan"))
        loss = pooled(rows, label, "dots_mse_srgb", 255.0) - pooled(
            rows, label + " + keep-lines", "dots_mse_srgb", 255.0)
        row(f"{label} + keep-lines keeps ≥ 80 % of the line dots", f"{100 * share:.0f} %",
            share >= 0.8)
        row(f"{label} + keep-lines loses ≤ 0.5 dB on the photos (dots alone, sRGB)",
            f"{loss:.2f} dB", loss <= 0.5)
    by = {(r["picture"], r["mode"], r["fit"], r["method"]): r for r in rows}
    for key, what in (("psnr_srgb", "PSNR sRGB"), ("psnr_linear", "PSNR linear"),
                      ("ssim_srgb", "SSIM sRGB")):
        below = [f"{k[0]} {k[1]} {k[2]}" for k in by if k[3] == "proposed start"
                 and by[k][key] < by[k[:3] + ("threshold 128",)][key]]
        row(f"the proposed start (--suggest) never below threshold 128 ({what}, as shown)",
            f"below in {len(below)} of {sum(1 for k in by if k[3] == 'proposed start')}"
            + (": " + ", ".join(below) if below else ""), not below)
    p("")
    lines = [k for k in by if k[0] == "lines" and k[3] == "proposed start"]
    if lines:
        worse = sum(1 for k in lines
                    if by[k]["ssim_srgb"] < by[k[:3] + ("threshold 128",)]["ssim_srgb"])
        p("The line drawing starts with keep-lines, as line art does by design: its 1-pixel lines")
        p("are drawn as dark dots, while the area-averaged gray they are compared with shades them")
        p("as faint gray, so PSNR punishes every line kept. That part of the goal conflicts with")
        p("keeping the lines and is not pursued; by SSIM the start is "
          + ("no worse than threshold 128 in either framing:" if not worse
             else f"below threshold 128 in {worse} of {len(lines)} framings:"))
        p("")
        p("| line drawing | start PSNR sRGB / linear dB | threshold 128 | start SSIM | threshold 128 |")
        p("|---|---|---|---|---|")
        for k in sorted(lines):
            r, t = by[k], by[k[:3] + ("threshold 128",)]
            p(f"| {k[1]} {k[2]} | {r['psnr_srgb']:.2f} / {r['psnr_linear']:.2f} |"
              f" {t['psnr_srgb']:.2f} / {t['psnr_linear']:.2f} | {r['ssim_srgb']:.3f} |"
              f" {t['ssim_srgb']:.3f} |")
        p("")


def write_markdown(path, rows, labels, kept, cli, sheet_labels):
    out = []
    p = out.append
    p("# Import quality")
    p("")
    p("Made by `tools/import_quality.py` (run it by hand after a build; it needs python3-numpy,")
    p("python3-scipy, python3-skimage and imagemagick). Every picture is imported with")
    p("`lumidot-cli ldm` in 图框模式 and 单循环模式, with `--fit area` and `--fit screen`, and")
    p("scored on what the calculator shows (F5: the block over the whole screen, every empty")
    p("byte showing the fill character 48), in the frame or in the block's own rows, against")
    p("the picture's area-averaged gray at the same framing, over the dots the picture covers")
    p("(around it every method shows the same fill; a framing that puts more than half the")
    p("picture outside the region the mode shows, such as 图框模式 with `--fit screen`, is left")
    p("out). Both are blurred with a Gaussian of σ = 1 dot over the same surround: the eye")
    p("blurs across the picture's edge into what the calculator shows around it, which is the")
    p("same in the reference and the result, so the error is zero around the picture and the")
    p("blurred error that spills past its edge counts, per dot of the picture. (The earlier")
    p("measure mirrored both at the edge instead, which counts the edge dots' error twice and")
    p("costs a picture 9 rows high about 2 dB, one in the frame about 1 dB; the linear-light")
    p("goal gives both.) PSNR and SSIM")
    p("(window σ 1.5) are taken on sRGB levels and in linear light. ImageMagick's dithers are")
    p("fed the same gray and placed at the same dot.")
    p("")
    p("Photos: " + ", ".join(PHOTOS) + ". Graphics: " + ", ".join(GRAPHICS) + " (the last two")
    p("made by the script; horse is a silhouette and page a scanned text). Every row is in `import-quality.csv`; the contact sheet")
    p("`import-quality-sheet.png` shows 图框模式 with `--fit area`, one row per picture in the")
    p("order above, one column per method: " + ", ".join(sheet_labels) + ".")
    p("")
    for title, prefix in (("What the calculator shows", ""),
                          ("The dots alone (empty bytes left blank)", "dots_")):
        p(f"## {title}")
        p("")
        p("Over the framings that show the picture: PSNR of the mean squared error, mean SSIM.")
        p("")
        p("| Method | photos sRGB dB | SSIM | photos linear dB | SSIM | graphics sRGB dB | SSIM |"
          " graphics linear dB | SSIM |")
        p("|---|---|---|---|---|---|---|---|---|")
        for label in labels:
            ph = [r for r in rows if r["method"] == label and r["picture"] in PHOTOS]
            gr = [r for r in rows if r["method"] == label and r["picture"] in GRAPHICS]
            cells = []
            for group in (ph, gr):
                for space, peak in (("srgb", 255.0), ("linear", 1.0)):
                    mse = mean(group, prefix + "mse_" + space)
                    cells.append(f"{psnr_of(mse, peak):.2f}")
                    cells.append(f"{mean(group, prefix + 'ssim_' + space):.3f}")
            p(f"| {label} | " + " | ".join(cells) + " |")
        p("")
    goals(p, rows, kept)
    p("## Untypeable entries of the key list (sum over the pictures, fit area and screen)")
    p("")
    if not cli.typeable_only:
        p("The command line has no `--typeable-only` yet: that column stays empty.")
        p("")
    p("| Method | mode | plain | --typeable-only | --fewest-untypeable |")
    p("|---|---|---|---|---|")
    for label in labels:
        for mode in ("frame", "single"):
            sel = [r for r in rows if r["method"] == label and r["mode"] == mode
                   and r["untypeable"] != ""]
            if not sel:
                continue

            def col(k):
                return str(sum(int(r[k]) for r in sel)) if all(r[k] != "" for r in sel) else ""

            p(f"| {label} | {mode} | {col('untypeable')} | {col('untypeable_typeable_only')} |"
              f" {col('untypeable_fewest')} |")
    p("")
    p("## Thin lines")
    p("")
    p("Share of the dots crossed by the 1-pixel lines of the line drawing (shrunk 10 times into")
    p("the frame) that are set:")
    p("")
    p("| Method | dots kept |")
    p("|---|---|")
    for label, share in kept.items():
        p(f"| {label} | {100 * share:.0f} % |")
    p("")
    with open(path, "w") as f:
        f.write("\n".join(out))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=os.path.join(here, "..", "build", "dev", "src", "cli",
                                                      "lumidot-cli"))
    parser.add_argument("--docs", default=os.path.join(here, "..", "docs"))
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--only", metavar="REGEX",
                        help="score only the methods whose label matches (for a quick look;"
                        " write the result elsewhere with --docs)")
    opts = parser.parse_args()
    cli = Cli(os.path.abspath(opts.cli))
    all_methods = methods(cli)
    if opts.only:
        all_methods = [m for m in all_methods if re.search(opts.only, m[0])]
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        pictures = make_pictures(folder)
        cases = [(n, m, f) for n in PHOTOS + GRAPHICS for m in ["frame", "single"]
                 for f in ["area", "screen"]]
        with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
            futures = [pool.submit(score_case, cli, pictures, folder, *c, all_methods)
                       for c in cases]
            for fut in futures:
                rows.extend(fut.result())
        kept = {label: line_dots_kept(cli, pictures, folder, args, f"lines-{k}")
                for k, (label, args) in enumerate(all_methods)
                if "+" not in label or "keep-lines" in label}

    labels = [m[0] for m in all_methods] + [m[0] for m in IM_METHODS]
    with open(os.path.join(opts.docs, "import-quality.csv"), "w", newline="") as f:
        fields = ["picture", "mode", "fit", "method", "psnr_srgb", "ssim_srgb", "psnr_linear",
                  "ssim_linear", "dots_psnr_srgb", "dots_ssim_srgb", "dots_psnr_linear",
                  "dots_ssim_linear", "untypeable", "untypeable_typeable_only", "untypeable_fewest"]
        w = csv.DictWriter(f, fields, extrasaction="ignore")
        w.writeheader()
        for r in rows:
            w.writerow({k: (f"{v:.3f}" if isinstance(v, float) else v) for k, v in r.items()})
    sheet_labels = [label for label in labels if "+" not in label or label in (
        "floyd-steinberg + linear", "best + linear", "auto threshold + keep-lines")]
    write_sheet(os.path.join(opts.docs, "import-quality-sheet.png"), rows, sheet_labels)
    write_markdown(os.path.join(opts.docs, "import-quality.md"), rows, labels, kept, cli,
                   sheet_labels)


if __name__ == "__main__":
    sys.exit(main())
