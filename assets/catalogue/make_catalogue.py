#!/usr/bin/env python3
"""Draws the sample catalogue's SVG sources and builds them into picture files.

  python3 make_catalogue.py svg              # (re)write svg/*.svg
  python3 make_catalogue.py build PICTOOL    # run pictool on every source, write manifest.json

Every drawing is generated from a fixed seed, so the output is the same on every run.
"""
import json
import math
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SVG_DIR = os.path.join(HERE, "svg")
OUT_DIR = os.path.join(HERE, "pictures")

PALETTES = {
    "sunset": ["#f94144", "#f3722c", "#f8961e", "#f9c74f", "#90be6d", "#43aa8b", "#577590"],
    "ocean": ["#03045e", "#0077b6", "#00b4d8", "#90e0ef", "#caf0f8", "#48cae4", "#023e8a"],
    "jewel": ["#9b2226", "#ae2012", "#bb3e03", "#ca6702", "#ee9b00", "#e9d8a6", "#94d2bd", "#0a9396", "#005f73"],
    "pastel": ["#ffadad", "#ffd6a5", "#fdffb6", "#caffbf", "#9bf6ff", "#a0c4ff", "#bdb2ff", "#ffc6ff"],
    "forest": ["#283618", "#606c38", "#dda15e", "#bc6c25", "#fefae0", "#a3b18a", "#588157"],
    "berry": ["#590d22", "#800f2f", "#a4133c", "#c9184a", "#ff4d6d", "#ff758f", "#ff8fa3", "#ffb3c1"],
    "glass": ["#e63946", "#f1c453", "#2a9d8f", "#264653", "#e76f51", "#8ab17d", "#6a4c93", "#1982c4", "#ffca3a"],
}


def n(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.parts = []

    def add(self, text):
        self.parts.append(text)

    def rect(self, x, y, w, h, fill, **kw):
        self.add('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"%s/>' % (n(x), n(y), n(w), n(h), fill, attrs(kw)))

    def circle(self, cx, cy, r, fill, **kw):
        self.add('<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (n(cx), n(cy), n(r), fill, attrs(kw)))

    def ellipse(self, cx, cy, rx, ry, fill, **kw):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (n(cx), n(cy), n(rx), n(ry), fill, attrs(kw)))

    def polygon(self, pts, fill, **kw):
        self.add('<polygon points="%s" fill="%s"%s/>' % (" ".join("%s,%s" % (n(x), n(y)) for x, y in pts), fill, attrs(kw)))

    def path(self, d, fill, **kw):
        self.add('<path d="%s" fill="%s"%s/>' % (d, fill, attrs(kw)))

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %s %s" width="%s" height="%s">\n' % (n(self.w), n(self.h), n(self.w), n(self.h))
                + "\n".join(self.parts) + "\n</svg>\n")


def attrs(kw):
    return "".join(' %s="%s"' % (k.replace("_", "-"), v) for k, v in kw.items())


def polar(cx, cy, r, a):
    return cx + r * math.cos(a), cy + r * math.sin(a)


def petal(cx, cy, r0, r1, a, width):
    """A pointed petal from radius r0 to r1 at angle a, as path data."""
    x0, y0 = polar(cx, cy, r0, a)
    x1, y1 = polar(cx, cy, r1, a)
    mid = (r0 + r1) / 2
    c1 = polar(cx, cy, mid, a - width)
    c2 = polar(cx, cy, mid, a + width)
    return "M%s %s Q%s %s %s %s Q%s %s %s %sZ" % (n(x0), n(y0), n(c1[0]), n(c1[1]), n(x1), n(y1), n(c2[0]), n(c2[1]), n(x0), n(y0))


def ring_sector(cx, cy, r0, r1, a0, a1):
    p = [polar(cx, cy, r1, a0), polar(cx, cy, r1, a1), polar(cx, cy, r0, a1), polar(cx, cy, r0, a0)]
    return "M%s %s A%s %s 0 0 1 %s %s L%s %s A%s %s 0 0 0 %s %sZ" % (
        n(p[0][0]), n(p[0][1]), n(r1), n(r1), n(p[1][0]), n(p[1][1]), n(p[2][0]), n(p[2][1]), n(r0), n(r0), n(p[3][0]), n(p[3][1]))


def star(cx, cy, r0, r1, points, rot=0.0):
    pts = []
    for i in range(points * 2):
        r = r1 if i % 2 == 0 else r0
        pts.append(polar(cx, cy, r, rot + math.pi * i / points))
    return pts


# ---------------------------------------------------------------- mandalas

def mandala(seed, rings, palette, size=1000, dense=False):
    rnd = random.Random(seed)
    s = Svg(size, size)
    pal = PALETTES[palette]
    c = size / 2
    s.rect(0, 0, size, size, "#fdf6e3")
    r = c * 0.98
    for k, (count, depth, shape) in enumerate(rings):
        colour = pal[k % len(pal)]
        s.circle(c, c, r, pal[(k + 3) % len(pal)])
        inner = r - depth
        for i in range(count):
            a = 2 * math.pi * (i + (0.5 if k % 2 else 0)) / count
            if shape == "petal":
                s.path(petal(c, c, inner, r, a, math.pi / count * 0.9), colour)
            elif shape == "dot":
                x, y = polar(c, c, (r + inner) / 2, a)
                s.circle(x, y, min(depth * 0.4, math.pi * r / count * 0.8), colour)
            elif shape == "sector":
                s.path(ring_sector(c, c, inner, r, a, a + 2 * math.pi / count * 0.5), pal[(k + i) % len(pal)])
            elif shape == "diamond":
                x0, y0 = polar(c, c, inner, a)
                x1, y1 = polar(c, c, r, a)
                xm, ym = polar(c, c, (r + inner) / 2, a - math.pi / count * 0.8)
                xn, yn = polar(c, c, (r + inner) / 2, a + math.pi / count * 0.8)
                s.polygon([(x0, y0), (xm, ym), (x1, y1), (xn, yn)], colour)
        r = inner
    s.circle(c, c, r, pal[-1])
    for i, p in enumerate(star(c, c, r * 0.4, r * 0.9, 8)):
        pass
    s.polygon(star(c, c, r * 0.45, r * 0.9, 8), pal[1])
    s.circle(c, c, r * 0.35, pal[2])
    return s


def mandala_dense():
    rings = []
    for k in range(15):
        rings.append((48 + 16 * k if k < 12 else 100, 30 if k < 14 else 20, ["petal", "diamond", "dot"][k % 3]))
    rings.reverse()
    rings = [(max(16, cnt), d, sh) for cnt, d, sh in rings]
    return mandala(4, rings, "jewel")


# ---------------------------------------------------------------- stained glass

def voronoi(sites, w, h):
    """Cells of the sites inside the box, by half-plane clipping against near neighbours."""
    cell = math.sqrt(w * h / max(1, len(sites))) * 1.5
    grid = {}
    for i, (x, y) in enumerate(sites):
        grid.setdefault((int(x // cell), int(y // cell)), []).append(i)
    cells = []
    for i, (x, y) in enumerate(sites):
        poly = [(0, 0), (w, 0), (w, h), (0, h)]
        gx, gy = int(x // cell), int(y // cell)
        near = []
        for dx in range(-3, 4):
            for dy in range(-3, 4):
                near += grid.get((gx + dx, gy + dy), [])
        near.sort(key=lambda j: (sites[j][0] - x) ** 2 + (sites[j][1] - y) ** 2)
        for j in near[:40]:
            if j == i:
                continue
            qx, qy = sites[j]
            mx, my = (x + qx) / 2, (y + qy) / 2
            nx, ny = qx - x, qy - y
            poly = clip(poly, mx, my, nx, ny)
            if not poly:
                break
        cells.append(poly)
    return cells


def clip(poly, mx, my, nx, ny):
    out = []
    for k in range(len(poly)):
        p, q = poly[k], poly[(k + 1) % len(poly)]
        dp = (p[0] - mx) * nx + (p[1] - my) * ny
        dq = (q[0] - mx) * nx + (q[1] - my) * ny
        if dp <= 0:
            out.append(p)
        if (dp < 0) != (dq < 0) and dp != dq:
            t = dp / (dp - dq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


def stained_glass(seed, count, palette, w=800, h=1000, lead=3):
    rnd = random.Random(seed)
    s = Svg(w, h)
    sites = [(rnd.uniform(0, w), rnd.uniform(0, h)) for _ in range(count)]
    # A few relaxation steps give even, pleasant cells.
    for _ in range(2):
        cells = voronoi(sites, w, h)
        sites = [centroid(c) if c else p for c, p in zip(cells, sites)]
    cells = voronoi(sites, w, h)
    pal = PALETTES[palette]
    for i, c in enumerate(cells):
        if len(c) >= 3:
            cx, cy = centroid(c)
            # Colour by a gentle field so neighbours relate.
            k = int((math.sin(cx / w * 5 + seed) + math.cos(cy / h * 4) + 2) / 4 * len(pal) + rnd.random() * 1.5) % len(pal)
            s.polygon(c, pal[k], stroke="#2b2b2b", stroke_width=lead)
    return s


def centroid(poly):
    a = cx = cy = 0.0
    for k in range(len(poly)):
        x0, y0 = poly[k]
        x1, y1 = poly[(k + 1) % len(poly)]
        f = x0 * y1 - x1 * y0
        a += f
        cx += (x0 + x1) * f
        cy += (y0 + y1) * f
    if abs(a) < 1e-9:
        return poly[0]
    return cx / (3 * a), cy / (3 * a)


def rose_window():
    s = Svg(1000, 1000)
    pal = PALETTES["glass"]
    c = 500
    s.rect(0, 0, 1000, 1000, "#1d3557")
    radii = [480, 400, 320, 240, 160, 80]
    counts = [32, 24, 16, 12, 8]
    for k in range(len(counts)):
        for i in range(counts[k]):
            a0 = 2 * math.pi * i / counts[k]
            a1 = 2 * math.pi * (i + 1) / counts[k]
            s.path(ring_sector(c, c, radii[k + 1], radii[k], a0, a1), pal[(i + k) % len(pal)], stroke="#222", stroke_width=4)
    s.circle(c, c, 80, pal[1], stroke="#222", stroke_width=4)
    s.polygon(star(c, c, 30, 70, 6), pal[3], stroke="#222", stroke_width=3)
    return s


# ---------------------------------------------------------------- landscapes

def wave_band(w, y, amp, period, phase, bottom):
    pts = ["M0 %s" % n(bottom)]
    steps = 40
    for i in range(steps + 1):
        x = w * i / steps
        pts.append("L%s %s" % (n(x), n(y + amp * math.sin(2 * math.pi * x / period + phase))))
    pts.append("L%s %sZ" % (n(w), n(bottom)))
    return " ".join(pts)


def hill(w, y, amp, seed, bottom):
    rnd = random.Random(seed)
    d = "M0 %s L0 %s" % (n(bottom), n(y))
    x = 0
    while x < w:
        step = rnd.uniform(w / 5, w / 3)
        x2 = min(w, x + step)
        d += " C%s %s %s %s %s %s" % (n(x + step / 3), n(y - amp * rnd.uniform(0.5, 1.2)), n(x + 2 * step / 3), n(y - amp * rnd.uniform(0.2, 1.0)), n(x2), n(y + rnd.uniform(-amp / 3, amp / 3)))
        x = x2
    return d + " L%s %sZ" % (n(w), n(bottom))


def cloud(s, x, y, r, fill):
    for dx, dy, k in [(-1.2, 0.2, 0.7), (0, 0, 1), (1.1, 0.25, 0.75), (0.5, -0.5, 0.7)]:
        s.circle(x + dx * r, y + dy * r, r * k, fill)


def tree(s, x, y, h, leaf, trunk="#7f5539"):
    s.rect(x - h * 0.06, y - h * 0.3, h * 0.12, h * 0.3, trunk)
    s.polygon([(x - h * 0.3, y - h * 0.25), (x + h * 0.3, y - h * 0.25), (x, y - h)], leaf)
    s.polygon([(x - h * 0.24, y - h * 0.5), (x + h * 0.24, y - h * 0.5), (x, y - h * 1.1)], leaf)


def mountains():
    w, h = 1200, 800
    s = Svg(w, h)
    sky = ["#ffd6a5", "#ffc4a3", "#ffb4a2", "#e5989b", "#b5838d"]
    for i, col in enumerate(reversed(sky)):
        s.rect(0, i * 90, w, 90 if i < 4 else h, col)
    s.circle(880, 260, 90, "#fff3b0")
    for k, (base, col) in enumerate([(520, "#6d597a"), (580, "#355070"), (640, "#264653")]):
        rnd = random.Random(k)
        pts = [(0, h)]
        x = 0
        while x <= w:
            pts.append((x, base - rnd.uniform(60, 260 - k * 50)))
            x += rnd.uniform(90, 180)
        pts += [(w, base - 80), (w, h)]
        s.polygon(pts, col)
    s.path(wave_band(w, 690, 6, 200, 0, h), "#8ecae6")
    s.path(wave_band(w, 730, 5, 150, 1, h), "#219ebc")
    for i, x in enumerate(range(40, 1200, 110)):
        tree(s, x, 700 + (i % 2) * 12, 120 + (i * 37) % 50, ["#2a9d8f", "#40916c", "#52b788"][i % 3])
    return s


def sea_sunset():
    w, h = 1200, 800
    s = Svg(w, h)
    for i, col in enumerate(["#03071e", "#370617", "#6a040f", "#9d0208", "#d00000", "#dc2f02", "#e85d04", "#f48c06"]):
        s.rect(0, i * 55, w, h - i * 55, col)
    s.circle(600, 440, 150, "#ffba08")
    for i, col in enumerate(["#023e8a", "#0077b6", "#0096c7", "#00b4d8", "#48cae4"]):
        s.path(wave_band(w, 440 + i * 70, 10 + i * 3, 180 - i * 15, i, h), col)
    s.path("M480 470 L720 470 L680 520 L520 520 Z", "#6c584c")
    s.path("M600 300 L600 465 L500 465 Z", "#f0efeb")
    s.path("M610 320 L610 465 L690 465 Z", "#ddbea9")
    for i in range(6):
        x, y = 180 + i * 140, 120 + (i % 3) * 40
        s.path("M%d %d q15 -15 30 0 q15 -15 30 0 q-15 -5 -30 8 q-15 -13 -30 -8z" % (x, y), "#1b1b1e")
    return s


def village():
    w, h = 1200, 900
    s = Svg(w, h)
    s.rect(0, 0, w, h, "#bde0fe")
    s.circle(1040, 140, 70, "#ffd166")
    cloud(s, 260, 150, 50, "#ffffff")
    cloud(s, 700, 110, 40, "#f8f9fa")
    for k, col in enumerate(["#95d5b2", "#74c69d", "#52b788", "#40916c"]):
        s.path(hill(w, 430 + k * 110, 80, 10 + k, h), col)
    rnd = random.Random(5)
    for i in range(7):
        x, y = 80 + i * 160 + rnd.uniform(-20, 20), 600 + (i % 3) * 70
        wd, ht = 90, 70
        s.rect(x, y - ht, wd, ht, ["#f4a261", "#e9c46a", "#ffb4a2", "#cdb4db"][i % 4])
        s.polygon([(x - 12, y - ht), (x + wd + 12, y - ht), (x + wd / 2, y - ht - 50)], ["#9d0208", "#6a040f", "#bc4749"][i % 3])
        s.rect(x + 35, y - 35, 20, 35, "#6f4518")
        s.rect(x + 10, y - 55, 16, 16, "#caf0f8")
        s.rect(x + 64, y - 55, 16, 16, "#caf0f8")
    return s


def night_city():
    w, h = 1000, 1000
    s = Svg(w, h)
    s.rect(0, 0, w, h, "#0b132b")
    s.circle(760, 200, 90, "#fefae0")
    s.circle(800, 180, 80, "#0b132b")
    rnd = random.Random(9)
    for i in range(18):
        s.polygon(star(rnd.uniform(40, 960), rnd.uniform(40, 460), 5, 14, 5, -math.pi / 2), "#ffd60a")
    x = 0
    while x < w:
        bw = rnd.uniform(70, 130)
        bh = rnd.uniform(250, 520)
        col = ["#1c2541", "#3a506b", "#2b2d42", "#4a4e69"][int(x) % 4]
        s.rect(x, h - bh, bw, bh, col)
        for wy in range(int(h - bh + 20), h - 40, 45):
            for wx in range(int(x + 12), int(x + bw - 20), 30):
                if rnd.random() < 0.5:
                    s.rect(wx, wy, 16, 24, "#ffd166" if rnd.random() < 0.7 else "#f77f00")
        x += bw + 6
    return s


# ---------------------------------------------------------------- animals

def cat():
    s = Svg(1000, 1000)
    s.rect(0, 0, 1000, 1000, "#ffe5ec")
    for i in range(10):
        s.circle(100 + (i * 97) % 800, 100 + (i * 181) % 800, 40, "#ffc2d1")
    s.path("M720 760 C900 700 900 500 820 420 C870 520 840 640 700 700 Z", "#f4a261")
    s.ellipse(500, 700, 260, 220, "#f4a261")
    s.ellipse(500, 740, 150, 150, "#ffe8d6")
    s.polygon([(320, 330), (350, 130), (470, 270)], "#f4a261")
    s.polygon([(680, 330), (650, 130), (530, 270)], "#f4a261")
    s.polygon([(350, 300), (365, 190), (440, 275)], "#ffafcc")
    s.polygon([(650, 300), (635, 190), (560, 275)], "#ffafcc")
    s.circle(500, 400, 200, "#f4a261")
    for dx in (-1, 1):
        s.ellipse(500 + dx * 80, 380, 45, 55, "#ffffff")
        s.ellipse(500 + dx * 80, 385, 25, 40, "#2a9d8f")
        s.circle(500 + dx * 80, 385, 12, "#000000")
        s.ellipse(500 + dx * 150, 470, 35, 22, "#ffafcc")
    s.polygon([(470, 460), (530, 460), (500, 495)], "#e76f51")
    s.path("M420 520 Q460 560 500 520 Q540 560 580 520 Q540 545 500 530 Q460 545 420 520 Z", "#6d2e46")
    for dx in (-1, 1):
        for k in range(3):
            s.path("M%d %d L%d %d" % (500 + dx * 110, 480 + k * 18, 500 + dx * 260, 450 + k * 35), "none", stroke="#333", stroke_width=4)
    s.ellipse(400, 900, 70, 40, "#f4a261")
    s.ellipse(600, 900, 70, 40, "#f4a261")
    return s


def fish():
    s = Svg(1200, 800)
    s.rect(0, 0, 1200, 800, "#caf0f8")
    s.path(wave_band(1200, 700, 15, 300, 0, 800), "#e9c46a")
    for i in range(5):
        x = 100 + i * 250
        s.path("M%d 800 C%d 650 %d 600 %d 480 C%d 600 %d 650 %d 800 Z" % (x, x - 30, x + 40, x + 10, x + 60, x + 20, x + 40), "#52b788")
    s.polygon([(820, 400), (1050, 250), (1000, 400), (1050, 550)], "#f77f00")
    s.ellipse(600, 400, 280, 180, "#fcbf49")
    for row in range(3):
        for k in range(5):
            s.circle(480 + k * 70 + row * 35, 320 + row * 80, 38, ["#f77f00", "#fcbf49", "#eae2b7"][(row + k) % 3])
    s.path("M520 230 Q600 120 700 240 Z", "#d62828")
    s.path("M540 570 Q600 660 680 560 Z", "#d62828")
    s.circle(420, 370, 45, "#ffffff")
    s.circle(410, 370, 22, "#003049")
    for i in range(6):
        s.circle(260 - i * 25, 300 - i * 45, 12 + i * 3, "#ade8f4", stroke="#0096c7", stroke_width=2)
    return s


def owl():
    s = Svg(1000, 1000)
    s.rect(0, 0, 1000, 1000, "#22223b")
    s.circle(800, 180, 100, "#f2e9e4")
    s.path("M0 820 C300 780 700 860 1000 800 L1000 870 C700 920 300 850 0 890 Z", "#6f4518")
    for x in (120, 300, 820):
        s.path(petal(x, 830, 0, 120, -math.pi / 2 - 0.5, 0.3), "#52b788")
    s.path("M300 500 C250 700 330 830 380 840 L400 560 Z", "#7f5539")
    s.path("M700 500 C750 700 670 830 620 840 L600 560 Z", "#7f5539")
    s.ellipse(500, 600, 220, 260, "#b08968")
    s.ellipse(500, 680, 140, 170, "#ede0d4")
    for row in range(3):
        for k in range(4 - row % 2):
            x = 420 + k * 55 + (row % 2) * 27
            s.path("M%d %d q20 25 40 0" % (x, 600 + row * 60), "none", stroke="#7f5539", stroke_width=5)
    s.polygon([(300, 300), (340, 180), (420, 280)], "#9c6644")
    s.polygon([(700, 300), (660, 180), (580, 280)], "#9c6644")
    s.ellipse(500, 380, 220, 160, "#9c6644")
    for dx in (-1, 1):
        s.circle(500 + dx * 95, 380, 85, "#ffffff")
        s.circle(500 + dx * 95, 380, 55, "#ffb703")
        s.circle(500 + dx * 95, 380, 28, "#000000")
    s.polygon([(470, 440), (530, 440), (500, 510)], "#fb8500")
    for dx in (-40, 0, 40):
        s.ellipse(500 + dx, 860, 18, 30, "#fb8500")
    return s


def butterfly():
    s = Svg(1000, 800)
    s.rect(0, 0, 1000, 800, "#f1faee")
    for x, y in [(100, 700), (200, 650), (800, 680), (900, 720)]:
        s.circle(x, y, 40, "#a8dadc")
    for side in (-1, 1):
        cx = 500
        s.path("M%d 380 C%d 80 %d 80 %d 360 Z" % (cx, cx + side * 120, cx + side * 460, cx + side * 20), "#e63946")
        s.path("M%d 400 C%d 500 %d 760 %d 420 Z" % (cx, cx + side * 380, cx + side * 200, cx + side * 10), "#f4a261")
        s.ellipse(cx + side * 250, 230, 70, 50, "#ffb703", transform="rotate(%d %d 230)" % (side * -30, cx + side * 250))
        s.circle(cx + side * 320, 190, 24, "#1d3557")
        s.circle(cx + side * 180, 310, 20, "#457b9d")
        s.ellipse(cx + side * 190, 520, 45, 60, "#2a9d8f")
        s.circle(cx + side * 200, 600, 18, "#1d3557")
    s.ellipse(500, 410, 22, 160, "#3d405b")
    s.circle(500, 240, 30, "#3d405b")
    s.path("M490 215 Q450 120 400 110", "none", stroke="#3d405b", stroke_width=6)
    s.path("M510 215 Q550 120 600 110", "none", stroke="#3d405b", stroke_width=6)
    return s


def turtle():
    s = Svg(1200, 900)
    s.rect(0, 0, 1200, 900, "#90e0ef")
    s.path(wave_band(1200, 760, 12, 260, 0.5, 900), "#ffe8a3")
    for dx, dy in [(-260, -150), (260, -150), (-250, 150), (250, 150)]:
        s.ellipse(600 + dx, 450 + dy, 90, 50, "#74c69d", transform="rotate(%d %d %d)" % (30 if dx * dy > 0 else -30, 600 + dx, 450 + dy))
    s.ellipse(900, 450, 110, 80, "#74c69d")
    s.circle(940, 430, 14, "#081c15")
    s.polygon([(280, 450), (330, 420), (330, 480)], "#74c69d")
    s.ellipse(600, 450, 320, 240, "#2d6a4f")
    # A hexagon shell pattern inside the shell.
    hexr = 70
    for row in range(-2, 3):
        for col in range(-3, 4):
            x = 600 + col * hexr * 1.5
            y = 450 + row * hexr * math.sqrt(3) + (col % 2) * hexr * math.sqrt(3) / 2
            if ((x - 600) / 290) ** 2 + ((y - 450) / 215) ** 2 < 0.75:
                s.polygon([polar(x, y, hexr * 0.85, math.pi / 3 * k) for k in range(6)], ["#40916c", "#52b788", "#95d5b2"][(row + col) % 3])
    return s


def bird():
    s = Svg(1000, 1000)
    s.rect(0, 0, 1000, 1000, "#fefae0")
    s.path("M0 720 C300 690 600 760 1000 700 L1000 740 C600 800 300 730 0 760 Z", "#7f4f24")
    for k in range(7):
        x = 80 + k * 140
        s.path(petal(x, 720 + (k % 2) * 15, 0, 110, -math.pi / 2 + (0.6 if k % 2 else -0.6), 0.35), ["#606c38", "#283618", "#a3b18a"][k % 3])
    s.path("M620 560 L820 640 L780 560 Z", "#1d3557")
    s.ellipse(480, 520, 200, 170, "#457b9d")
    s.ellipse(460, 580, 130, 100, "#f1faee")
    s.path("M380 480 C460 400 620 420 640 560 C560 520 460 530 380 480 Z", "#1d3557")
    s.circle(330, 380, 110, "#457b9d")
    s.circle(300, 360, 26, "#ffffff")
    s.circle(295, 360, 13, "#000000")
    s.polygon([(225, 385), (160, 410), (230, 420)], "#f4a261")
    s.ellipse(370, 420, 30, 18, "#e76f51")
    for x in (440, 520):
        s.path("M%d 680 L%d 725 L%d 725 L%d 680 Z" % (x, x - 10, x + 20, x + 10), "#f4a261")
    return s


# ---------------------------------------------------------------- patterns

def honeycomb():
    s = Svg(1000, 900)
    pal = PALETTES["sunset"]
    r = 130
    k = 0
    for row in range(4):
        for col in range(5):
            x = 130 + col * r * 1.5
            y = 130 + row * r * math.sqrt(3) + (col % 2) * r * math.sqrt(3) / 2
            if y + r < 1000:
                s.polygon([polar(x, y, r * 0.96, math.pi / 3 * i) for i in range(6)], pal[k % len(pal)], stroke="#6b4423", stroke_width=5)
                k += 1
    return s


def triangles():
    s = Svg(1200, 900)
    pal = PALETTES["ocean"]
    rnd = random.Random(3)
    cols, rows = 16, 10
    w, h = 1200 / cols, 900 / rows
    for r in range(rows):
        for c in range(cols):
            x, y = c * w, r * h
            a = [(x, y), (x + w, y), (x, y + h)] if (r + c) % 2 else [(x, y), (x + w, y), (x + w, y + h)]
            b = [(x + w, y), (x + w, y + h), (x, y + h)] if (r + c) % 2 else [(x, y), (x + w, y + h), (x, y + h)]
            t = (c / cols + r / rows) / 2
            s.polygon(a, pal[int(t * 5 + rnd.random() * 2) % len(pal)])
            s.polygon(b, pal[int(t * 5 + rnd.random() * 2 + 1) % len(pal)])
    return s


def bouquet():
    s = Svg(1000, 1100)
    s.rect(0, 0, 1000, 1100, "#fff1e6")
    for i in range(7):
        a = -math.pi / 2 + (i - 3) * 0.25
        x0, y0 = 500, 820
        x1, y1 = polar(500, 820, 450, a)
        s.path("M%s %s Q%s %s %s %s" % (n(x0), n(y0), n(x0 + 40 * (i - 3)), n(y0 - 200), n(x1), n(y1)), "none", stroke="#386641", stroke_width=8)
        s.path(petal(*polar(500, 820, 250, a), 0, 90, a + 0.8, 0.4), "#6a994e")
    pal = PALETTES["berry"] + ["#ffd166", "#ffb703"]
    for i in range(7):
        a = -math.pi / 2 + (i - 3) * 0.25
        cx, cy = polar(500, 820, 450, a)
        cnt = 8 + (i % 3) * 2
        for k in range(cnt):
            s.path(petal(cx, cy, 15, 95, 2 * math.pi * k / cnt, math.pi / cnt * 1.1), pal[(i * 2) % len(pal)])
        s.circle(cx, cy, 28, pal[-1 - i % 2])
    s.path("M330 780 L670 780 L620 1060 L380 1060 Z", "#90e0ef")
    s.rect(330, 760, 340, 40, "#00b4d8")
    s.path("M380 900 Q500 860 620 900 L610 950 Q500 910 390 950 Z", "#0077b6")
    return s


def seasons_tree():
    s = Svg(1000, 1000)
    s.rect(0, 0, 500, 500, "#fde2e4")
    s.rect(500, 0, 500, 500, "#e2ece9")
    s.rect(0, 500, 500, 500, "#fff1e6")
    s.rect(500, 500, 500, 500, "#dfe7fd")
    s.path("M470 950 C480 800 460 650 430 520 L470 520 C500 640 520 780 530 950 Z", "#7f5539")
    s.path("M450 620 C380 560 300 540 250 480 L270 470 C320 520 400 540 460 590 Z", "#7f5539")
    s.path("M500 640 C570 580 650 560 730 500 L740 515 C660 580 580 600 505 670 Z", "#7f5539")
    pals = [["#ffafcc", "#ffc8dd", "#cdb4db"], ["#52b788", "#40916c", "#95d5b2"], ["#f8961e", "#f3722c", "#f9c74f"], ["#bde0fe", "#a2d2ff", "#ffffff"]]
    rnd = random.Random(2)
    for q, (qx, qy) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        for _ in range(22):
            a = rnd.uniform(0, math.pi / 2)
            r = rnd.uniform(60, 300)
            x = 500 + qx * r * math.cos(a)
            y = 420 + qy * r * math.sin(a) * 0.8
            s.circle(x, y, rnd.uniform(35, 65), pals[q][rnd.randrange(3)])
    s.rect(0, 950, 1000, 50, "#6c584c")
    return s


def wave_mosaic():
    w, h = 1200, 900
    s = Svg(w, h)
    pal = PALETTES["ocean"] + ["#ffffff"]
    for i in range(14):
        s.path(wave_band(w, 40 + i * 62, 18, 240 - i * 6, i * 0.7, h), pal[i % len(pal)])
    for k in range(9):
        x, y = 90 + k * 125, 150 + (k * 173) % 600
        s.ellipse(x, y, 45, 22, "#f77f00")
        s.polygon([(x + 40, y), (x + 70, y - 20), (x + 70, y + 20)], "#fcbf49")
        s.circle(x - 25, y - 4, 5, "#000000")
    return s


def quilt():
    s = Svg(1000, 1000)
    pal = PALETTES["pastel"] + ["#ff9f1c", "#2ec4b6"]
    rnd = random.Random(11)
    step = 1000 / 6
    for r in range(6):
        for c in range(6):
            x, y = c * step, r * step
            kind = (r * 6 + c) % 4
            cols = [pal[rnd.randrange(len(pal))] for _ in range(4)]
            m = (x + step / 2, y + step / 2)
            if kind == 0:
                for k, (p, q) in enumerate([((x, y), (x + step, y)), ((x + step, y), (x + step, y + step)), ((x + step, y + step), (x, y + step)), ((x, y + step), (x, y))]):
                    s.polygon([p, q, m], cols[k])
            elif kind == 1:
                s.rect(x, y, step, step, cols[0])
                s.circle(m[0], m[1], step * 0.38, cols[1])
                s.circle(m[0], m[1], step * 0.18, cols[2])
            elif kind == 2:
                s.polygon([(x, y), (x + step, y), (x, y + step)], cols[0])
                s.polygon([(x + step, y), (x + step, y + step), (x, y + step)], cols[1])
            else:
                s.rect(x, y, step, step, cols[0])
                s.polygon([(m[0], y + 10), (x + step - 10, m[1]), (m[0], y + step - 10), (x + 10, m[1])], cols[1])
    return s


def wavy_hexes(seed=21, rows=40, cols=50):
    """Hexagons with wavy shared edges: thousands of blocks and well over 65,535 vertices."""
    r = 14.0
    w = cols * r * 1.5 + r
    h = rows * r * math.sqrt(3) + r * 2
    s = Svg(w, h)
    pal = PALETTES["jewel"]
    rnd = random.Random(seed)

    def key(p):
        return (round(p[0], 2), round(p[1], 2))

    def edge(p, q):
        # The same points for both neighbours: computed in a canonical direction.
        a, b = (p, q) if key(p) <= key(q) else (q, p)
        pts = []
        for i in range(1, 6):
            t = i / 6
            off = math.sin(t * math.pi * 2) * r * 0.12
            dx, dy = b[0] - a[0], b[1] - a[1]
            ln = math.hypot(dx, dy)
            pts.append((a[0] + dx * t - dy / ln * off, a[1] + dy * t + dx / ln * off))
        return pts if (a, b) == (p, q) else list(reversed(pts))

    for col in range(cols):
        for row in range(rows):
            x = r + col * r * 1.5
            y = r + row * r * math.sqrt(3) + (col % 2) * r * math.sqrt(3) / 2
            corners = [key(polar(x, y, r, math.pi / 3 * k)) for k in range(6)]
            pts = []
            for k in range(6):
                pts.append(corners[k])
                pts += edge(corners[k], corners[(k + 1) % 6])
            t = (math.sin(col / 6.0) + math.cos(row / 5.0) + 2) / 4
            s.polygon(pts, pal[int(t * len(pal) + rnd.random()) % len(pal)])
    return s


DRAWINGS = [
    ("m001", "mandala lotus", lambda: mandala(1, [(16, 90, "petal"), (24, 60, "dot"), (12, 100, "petal"), (8, 60, "diamond")], "sunset"), "normal"),
    ("m002", "mandala star", lambda: mandala(2, [(32, 60, "diamond"), (16, 80, "petal"), (20, 50, "dot"), (10, 90, "petal")], "berry"), "normal"),
    ("m003", "mandala sun", lambda: mandala(3, [(24, 50, "sector"), (18, 80, "petal"), (36, 40, "dot"), (12, 80, "diamond"), (8, 60, "petal")], "pastel"), "sr"),
    ("m004", "mandala dense", mandala_dense, "ssr"),
    ("g001", "stained glass window", lambda: stained_glass(5, 20, "glass", lead=6), "normal"),
    ("g002", "rose window", rose_window, "sr"),
    ("g003", "stained glass mosaic", lambda: stained_glass(7, 2400, "glass", w=1000, h=1000, lead=1.5), "ssr"),
    ("g004", "stained glass ocean", lambda: stained_glass(8, 150, "ocean", lead=4), "normal"),
    ("l001", "mountain lake", mountains, "normal"),
    ("l002", "sunset sea", sea_sunset, "normal"),
    ("l003", "hill village", village, "sr"),
    ("l004", "night city", night_city, "normal"),
    ("a001", "cat", cat, "normal"),
    ("a002", "fish", fish, "normal"),
    ("a003", "owl", owl, "sr"),
    ("a004", "butterfly", butterfly, "normal"),
    ("a005", "turtle", turtle, "normal"),
    ("a006", "bird", bird, "normal"),
    ("p001", "honeycomb", honeycomb, "normal"),
    ("p002", "triangles", triangles, "normal"),
    ("p003", "bouquet", bouquet, "sr"),
    ("p004", "seasons tree", seasons_tree, "normal"),
    ("p005", "wave mosaic", wave_mosaic, "normal"),
    ("p006", "quilt", quilt, "normal"),
    ("p007", "wavy hexagons", wavy_hexes, "ssr"),
]

# The subject of every picture, drawn or copied: the catalogue list's "category" key.
CATEGORIES = {
    "m001": "mandalas", "m002": "mandalas", "m003": "mandalas", "m004": "mandalas",
    "g001": "glass", "g002": "glass", "g003": "glass", "g004": "glass",
    "l001": "landscapes", "l002": "landscapes", "l003": "landscapes", "l004": "landscapes",
    "a001": "animals", "a002": "animals", "a003": "animals", "a004": "animals", "a005": "animals",
    "a006": "animals",
    "p001": "patterns", "p002": "patterns", "p003": "flowers", "p004": "flowers", "p005": "patterns",
    "p006": "patterns", "p007": "patterns",
    "d001": "animals", "d002": "animals", "d003": "animals", "d004": "animals", "d005": "patterns",
    "d006": "animals", "d007": "food", "d008": "food",
}


def write_svgs():
    os.makedirs(SVG_DIR, exist_ok=True)
    for code, _, draw, _ in DRAWINGS:
        with open(os.path.join(SVG_DIR, code + ".svg"), "w") as f:
            f.write(draw().text())


def info(pictool, path):
    out = subprocess.run([pictool, "info", path], check=True, capture_output=True, text=True).stdout
    return dict(line.split(": ", 1) for line in out.splitlines())


def build(pictool):
    os.makedirs(OUT_DIR, exist_ok=True)
    sources = json.load(open(os.path.join(HERE, "sources.json")))
    entries = []
    seq = 1
    for code, title, _, grade in DRAWINGS:
        entries.append({"code": code, "title": title, "qualityGrade": grade, "svg": "svg/%s.svg" % code,
                        "source": "drawn by make_catalogue.py", "licence": "same as this project"})
    for src in sources:
        entries.append(dict(src))
    manifest = []
    for k, e in enumerate(entries):
        code = e["code"]
        args = [pictool, "build", os.path.join(HERE, e["svg"]), OUT_DIR, "--code", code]
        if "colours" in e:
            # Line art coloured after a coloured version of the same drawing.
            args += ["--colours", os.path.join(HERE, e["colours"])]
        run = subprocess.run(args, capture_output=True, text=True)
        if run.returncode != 0:
            print("skipped %s: %s" % (code, run.stderr.strip()), file=sys.stderr)
            continue
        for line in run.stderr.splitlines():
            print("%s: %s" % (code, line), file=sys.stderr)
        facts = info(pictool, os.path.join(OUT_DIR, code + ".jvg"))
        item = {
            "code": code,
            "cId": 1000 + k + 1,
            "blockCount": int(facts["blocks"]),
            "colorCount": int(facts["colours"]),
            "qualityGrade": e["qualityGrade"],
            "sequence": seq,
            "title": e["title"],
            "category": CATEGORIES[code],
            "jvg": "pictures/%s.jvg" % code,
            "less": "pictures/%s_less.jvg" % code,
            "di": "pictures/%s_di.png" % code,
            "line": "pictures/%s_line.png" % code,
            "svg": e["svg"],
            **({"colours": e["colours"]} if "colours" in e else {}),
            "source": e["source"],
            "licence": e["licence"],
        }
        seq += 1
        manifest.append(item)
        print("%s: %d blocks, %d colours" % (code, item["blockCount"], item["colorCount"]))
    with open(os.path.join(HERE, "manifest.json"), "w") as f:
        json.dump({"pictures": manifest}, f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "svg":
        write_svgs()
    elif len(sys.argv) >= 3 and sys.argv[1] == "build":
        build(sys.argv[2])
    else:
        print(__doc__)
        sys.exit(2)
