#!/usr/bin/env python3
"""Draws every picture of the program into resources/images/.

Only the standard library is used. It also writes kvResources.h, which
declares the arrays that the build makes of the images. Shapes are drawn supersampled and averaged
down, then written as GIF (icons, transparent colour RGB(192,192,192)) or as a
24-bit BMP (the start-up picture). Run it after changing a picture and commit
the images; the build only reads the committed files.

    python3 resources/draw_pictures.py
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "images")
TRANSPARENT = (192, 192, 192)


def rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighter(c, t=0.35):
    return mix(c, (255, 255, 255), t)


def darker(c, t=0.35):
    return mix(c, (0, 0, 0), t)


class Canvas:
    """An RGBA picture drawn at `ss` times its size, in picture coordinates."""

    def __init__(self, w, h, ss=4):
        self.w, self.h, self.ss = w, h, ss
        self.W, self.H = w * ss, h * ss
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.W * self.H)]

    # -- painting -----------------------------------------------------------
    def _blend(self, X, Y, color, a):
        if a <= 0:
            return
        p = self.px[Y * self.W + X]
        inv = 1.0 - a
        p[0] = color[0] * a + p[0] * inv
        p[1] = color[1] * a + p[1] * inv
        p[2] = color[2] * a + p[2] * inv
        p[3] = a + p[3] * inv

    def polygon(self, pts, fill, alpha=1.0):
        """Fills a polygon (even-odd); fill is a colour or f(x, y) -> colour."""
        s = self.ss
        P = [(x * s, y * s) for x, y in pts]
        ymin = max(0, int(math.floor(min(p[1] for p in P))))
        ymax = min(self.H - 1, int(math.ceil(max(p[1] for p in P))))
        n = len(P)
        for Y in range(ymin, ymax + 1):
            yc = Y + 0.5
            xs = []
            for i in range(n):
                x0, y0 = P[i]
                x1, y1 = P[(i + 1) % n]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                a = max(0, int(math.ceil(xs[k] - 0.5)))
                b = min(self.W - 1, int(math.floor(xs[k + 1] - 0.5)))
                for X in range(a, b + 1):
                    c = fill((X + 0.5) / s, yc / s) if callable(fill) else fill
                    self._blend(X, Y, c, alpha)

    def rect(self, x0, y0, x1, y1, fill, alpha=1.0):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill, alpha)

    def rrect(self, x0, y0, x1, y1, r, fill, alpha=1.0):
        self.polygon(rounded(x0, y0, x1, y1, r), fill, alpha)

    def ellipse(self, cx, cy, rx, ry, fill, alpha=1.0):
        self.polygon(ellipse_pts(cx, cy, rx, ry), fill, alpha)

    def line(self, x0, y0, x1, y1, width, color, alpha=1.0, caps=True):
        dx, dy = x1 - x0, y1 - y0
        d = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / d * width / 2, dx / d * width / 2
        self.polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], color, alpha)
        if caps:
            self.ellipse(x0, y0, width / 2, width / 2, color, alpha)
            self.ellipse(x1, y1, width / 2, width / 2, color, alpha)

    def polyline(self, pts, width, color, alpha=1.0, closed=False):
        seq = list(pts) + ([pts[0]] if closed else [])
        for i in range(len(seq) - 1):
            self.line(seq[i][0], seq[i][1], seq[i + 1][0], seq[i + 1][1], width, color, alpha)

    def outline(self, pts, width, color, alpha=1.0):
        self.polyline(pts, width, color, alpha, closed=True)

    # -- output -------------------------------------------------------------
    def pixels(self, backdrop=None):
        """Averages down to the real size: list of rows of (r, g, b) or None."""
        s, out = self.ss, []
        for y in range(self.h):
            row = []
            for x in range(self.w):
                r = g = b = a = 0.0
                for Y in range(y * s, y * s + s):
                    base = Y * self.W
                    for X in range(x * s, x * s + s):
                        p = self.px[base + X]
                        r += p[0] * p[3]
                        g += p[1] * p[3]
                        b += p[2] * p[3]
                        a += p[3]
                n = s * s
                if backdrop is not None:
                    bg = backdrop(x, y)
                    al = a / n
                    c = tuple((v / n) + bg[i] * (1 - al) for i, v in enumerate((r, g, b)))
                    row.append(tuple(int(round(min(255, max(0, v)))) for v in c))
                elif a / n < 0.5:
                    row.append(None)
                else:
                    # Edges are laid on a light grey so they blend on menus.
                    al = a / n
                    c = ((r / a) * al + 214 * (1 - al), (g / a) * al + 212 * (1 - al), (b / a) * al + 208 * (1 - al))
                    c = tuple(int(round(min(255, max(0, v)))) for v in c)
                    if c == TRANSPARENT:
                        c = (193, 193, 193)
                    row.append(c)
            out.append(row)
        return out


def rounded(x0, y0, x1, y1, r, steps=6):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(steps + 1):
            a = math.radians(a0 + 90 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ellipse_pts(cx, cy, rx, ry, steps=40):
    return [(cx + rx * math.cos(2 * math.pi * i / steps), cy + ry * math.sin(2 * math.pi * i / steps)) for i in range(steps)]


def vgrad(y0, y1, c0, c1):
    return lambda x, y: mix(c0, c1, min(1, max(0, (y - y0) / ((y1 - y0) or 1))))


def hgrad(x0, x1, c0, c1):
    return lambda x, y: mix(c0, c1, min(1, max(0, (x - x0) / ((x1 - x0) or 1))))


def radial(cx, cy, r, c0, c1):
    return lambda x, y: mix(c0, c1, min(1, math.hypot(x - cx, y - cy) / r))


# -- file formats -------------------------------------------------------------

def quantize(rows):
    colors = {}
    for row in rows:
        for c in row:
            if c is not None:
                colors[c] = colors.get(c, 0) + 1
    if len(colors) <= 255:
        return sorted(colors)
    # Too many: keep the most used colours of a coarser grid, map to nearest.
    buckets = {}
    for c, n in colors.items():
        k = (c[0] >> 3, c[1] >> 3, c[2] >> 3)
        e = buckets.setdefault(k, [0, 0, 0, 0])
        e[0] += c[0] * n
        e[1] += c[1] * n
        e[2] += c[2] * n
        e[3] += n
    best = sorted(buckets.values(), key=lambda e: -e[3])[:255]
    return [tuple(int(v / e[3]) for v in e[:3]) for e in best]


def lzw(indices, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    size, next_code = min_size + 1, end + 1
    table = {(i,): i for i in range(clear)}
    bits, nbits, out = 0, 0, bytearray()

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    cur = ()
    for i in indices:
        nxt = cur + (i,)
        if nxt in table:
            cur = nxt
            continue
        emit(table[cur])
        if next_code < 4096:
            table[nxt] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {(k,): k for k in range(clear)}
            size, next_code = min_size + 1, end + 1
        cur = (i,)
    if cur:
        emit(table[cur])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def write_gif(path, rows):
    h, w = len(rows), len(rows[0])
    palette = quantize(rows)
    ti = len(palette)
    palette = palette + [TRANSPARENT]
    depth = max(1, (len(palette) - 1).bit_length())
    palette += [(0, 0, 0)] * ((1 << depth) - len(palette))
    exact = {c: i for i, c in enumerate(palette[:ti])}
    cache = {}

    def index(c):
        if c is None:
            return ti
        if c in exact:
            return exact[c]
        if c not in cache:
            cache[c] = min(range(ti), key=lambda i: sum((palette[i][k] - c[k]) ** 2 for k in range(3)))
        return cache[c]

    data = [index(c) for row in rows for c in row]
    min_size = max(2, depth)
    body = lzw(data, min_size)
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", w, h, 0x80 | ((depth - 1) << 4) | (depth - 1), ti, 0)
    for c in palette:
        out += bytes(c)
    out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0x01, 0, ti, 0)
    out += struct.pack("<BHHHHB", 0x2C, 0, 0, w, h, 0)
    out.append(min_size)
    for i in range(0, len(body), 255):
        chunk = body[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out += b"\x00\x3B"
    with open(path, "wb") as f:
        f.write(out)


def write_bmp(path, rows):
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for c in row:
            c = c or TRANSPARENT
            line += bytes((c[2], c[1], c[0]))
        line += b"\x00" * (stride - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


# -- parts of pictures --------------------------------------------------------

INK = rgb("2e3436")
PAPER = (255, 255, 255)
BLUE = rgb("3465a4")
SKY = rgb("729fcf")
GREEN = rgb("4e9a06")
LIME = rgb("8ae234")
RED = rgb("cc0000")
ORANGE = rgb("f57900")
YELLOW = rgb("fce94f")
BUTTER = rgb("edd400")
GREY = rgb("888a85")
LIGHT = rgb("d3d7cf")
PLUM = rgb("75507b")
BROWN = rgb("8f5902")
TAN = rgb("c17d11")


def sheet(c, x0, y0, x1, y1, fold=3.0):
    pts = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
    c.polygon(pts, vgrad(y0, y1, PAPER, rgb("eeeeec")))
    c.outline(pts, 0.8, GREY)
    c.polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], LIGHT)


def plate(c, x0, y0, x1, y1, rows, cols, well=None, frame=BLUE):
    c.rrect(x0, y0, x1, y1, 1.6, vgrad(y0, y1, lighter(frame, 0.2), darker(frame, 0.15)))
    c.outline(rounded(x0, y0, x1, y1, 1.6), 0.7, darker(frame, 0.45))
    px, py = (x1 - x0) / (cols + 0.6), (y1 - y0) / (rows + 0.6)
    r = min(px, py) * 0.36
    for j in range(rows):
        for i in range(cols):
            cx = x0 + px * (i + 0.8)
            cy = y0 + py * (j + 0.8)
            col = well(i, j) if well else PAPER
            c.ellipse(cx, cy, r, r, col)


def elisa_well(i, j):
    # Yellow shades as a developed plate shows them.
    t = ((i * 7 + j * 3) % 5) / 4.0
    return mix((255, 252, 230), BUTTER, t)


def cylinder(c, x0, y0, x1, y1, color):
    e = (x1 - x0) * 0.22
    cx, rx = (x0 + x1) / 2, (x1 - x0) / 2
    body = [(x0, y0 + e)] + [(cx + rx * math.cos(math.pi - math.pi * k / 20), y1 - e + e * math.sin(math.pi * k / 20)) for k in range(21)][::-1]
    body = [(x0, y0 + e)] + [(cx - rx * math.cos(math.pi * k / 20), y1 - e + e * math.sin(math.pi * k / 20)) for k in range(21)] + [(x1, y0 + e)]
    c.polygon(body, hgrad(x0, x1, lighter(color, 0.25), darker(color, 0.3)))
    for k in (0.36, 0.68):
        yy = y0 + e + (y1 - y0 - 2 * e) * k
        c.polyline([(cx - rx * math.cos(math.pi * t / 20), yy + e * math.sin(math.pi * t / 20)) for t in range(21)], 0.6, darker(color, 0.35))
    c.ellipse(cx, y0 + e, rx, e, lighter(color, 0.45))
    c.outline(ellipse_pts(cx, y0 + e, rx, e), 0.6, darker(color, 0.45))
    c.outline(body, 0.7, darker(color, 0.5))


def star(c, cx, cy, r, color=YELLOW):
    pts = []
    for k in range(10):
        rr = r if k % 2 == 0 else r * 0.45
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.polygon(pts, radial(cx, cy, r, (255, 255, 200), color))
    c.outline(pts, 0.6, darker(BUTTER, 0.35))


def arrow(c, x0, y0, x1, y1, color, width=2.4, head=3.4):
    a = math.atan2(y1 - y0, x1 - x0)
    bx, by = x1 - head * 0.8 * math.cos(a), y1 - head * 0.8 * math.sin(a)
    c.line(x0, y0, bx, by, width, darker(color, 0.25), caps=False)
    c.line(x0, y0, bx, by, width - 0.9, color, caps=False)
    nx, ny = -math.sin(a), math.cos(a)
    tri = [(x1, y1), (bx + nx * head, by + ny * head), (bx - nx * head, by - ny * head)]
    c.polygon(tri, color)
    c.outline(tri, 0.6, darker(color, 0.35))


def magnifier(c, cx, cy, r):
    a = math.radians(45)
    c.line(cx + r * math.cos(a), cy + r * math.sin(a), cx + r * 2.1 * math.cos(a), cy + r * 2.1 * math.sin(a), 2.2, BROWN)
    c.ellipse(cx, cy, r, r, darker(GREY, 0.3))
    c.ellipse(cx, cy, r * 0.72, r * 0.72, radial(cx - r * 0.3, cy - r * 0.3, r, (240, 248, 255), SKY))


def pencil(c, x0, y0, x1, y1, w=2.6):
    a = math.atan2(y1 - y0, x1 - x0)
    nx, ny = -math.sin(a) * w / 2, math.cos(a) * w / 2
    tx, ty = x1 - 2.6 * math.cos(a), y1 - 2.6 * math.sin(a)
    body = [(x0 + nx, y0 + ny), (tx + nx, ty + ny), (tx - nx, ty - ny), (x0 - nx, y0 - ny)]
    c.polygon(body, ORANGE)
    c.outline(body, 0.5, darker(ORANGE, 0.45))
    c.polygon([(tx + nx, ty + ny), (x1, y1), (tx - nx, ty - ny)], rgb("e9b96e"))
    c.polygon([(x1 - 1.0 * math.cos(a) + nx * 0.35, y1 - 1.0 * math.sin(a) + ny * 0.35), (x1, y1),
               (x1 - 1.0 * math.cos(a) - nx * 0.35, y1 - 1.0 * math.sin(a) - ny * 0.35)], INK)
    c.line(x0 + nx, y0 + ny, x0 - nx, y0 - ny, 1.2, rgb("ef2929"), caps=False)


def folder(c, x0, y0, x1, y1):
    c.polygon([(x0, y0 + 1), (x0 + 4, y0 + 1), (x0 + 5, y0 + 2.5), (x1, y0 + 2.5), (x1, y1), (x0, y1)], rgb("c4a000"))
    c.polygon([(x0 + 1.5, y0 + 4.5), (x1 + 1, y0 + 4.5), (x1, y1), (x0, y1)], vgrad(y0 + 4, y1, rgb("fce94f"), rgb("e6c200")))
    c.outline([(x0, y0 + 1), (x0 + 4, y0 + 1), (x0 + 5, y0 + 2.5), (x1, y0 + 2.5), (x1, y1), (x0, y1)], 0.6, BROWN)


def chart_axes(c, x0, y0, x1, y1):
    c.rrect(x0, y0, x1, y1, 1.2, vgrad(y0, y1, PAPER, rgb("eeeeec")))
    c.outline(rounded(x0, y0, x1, y1, 1.2), 0.7, GREY)
    c.line(x0 + 2.5, y0 + 2, x0 + 2.5, y1 - 2.2, 0.8, INK, caps=False)
    c.line(x0 + 2.5, y1 - 2.2, x1 - 1.5, y1 - 2.2, 0.8, INK, caps=False)


def bars(c, x, base, heights, colors, w=2.0, gap=0.8):
    for k, hgt in enumerate(heights):
        col = colors[k % len(colors)]
        bx = x + k * (w + gap)
        c.rect(bx, base - hgt, bx + w, base, hgrad(bx, bx + w, lighter(col, 0.3), darker(col, 0.15)))


def badge(c, cx, cy, r, color):
    c.ellipse(cx, cy, r, r, radial(cx - r / 3, cy - r / 3, r * 1.4, lighter(color, 0.4), darker(color, 0.1)))
    c.outline(ellipse_pts(cx, cy, r, r), 0.6, darker(color, 0.45))


# -- a small stroke font for the start-up picture -------------------------------
GLYPHS = {
    "K": [[(0, 0), (0, 10)], [(6, 0), (0, 6)], [(2, 4.5), (6.5, 10)]],
    "a": [[(5, 3.5), (5, 10)], "arc:2.6,6.75,2.6,3.25,0,360"],
    "v": [[(0, 3.5), (2.75, 10), (5.5, 3.5)]],
    "r": [[(0, 3.5), (0, 10)], "arc:3.2,6.6,3.2,3.1,180,290"],
    "e": [[(0.2, 6.6), (5.2, 6.6)], "arc:2.7,6.75,2.6,3.25,40,360"],
    "l": [[(0, 0), (0, 10)]],
    "1": [[(0.5, 2), (2.5, 0), (2.5, 10)]],
    "3": ["arc:2.5,2.6,2.4,2.5,200,450", "arc:2.6,7.4,2.6,2.6,270,520"],
    "6": ["arc:2.7,7.3,2.7,2.7,0,360", [(0.1, 7.3), (1.2, 3), (3.2, 0.2)]],
    ".": ["dot:0.6,9.6"],
    " ": [],
}
ADVANCE = {"K": 7.5, "a": 6.8, "v": 6.7, "r": 4.8, "e": 6.6, "l": 2.6, "1": 4.2, "3": 6.0, "6": 6.4, ".": 2.6, " ": 3.5}


def text(c, s, x, y, size, width, color):
    k = size / 10.0
    for ch in s:
        for stroke in GLYPHS[ch]:
            if isinstance(stroke, str) and stroke.startswith("arc:"):
                cx, cy, rx, ry, a0, a1 = (float(v) for v in stroke[4:].split(","))
                pts = [(x + (cx + rx * math.cos(math.radians(a))) * k, y + (cy + ry * math.sin(math.radians(a))) * k)
                       for a in range(int(a0), int(a1) + 1, 10)]
                c.polyline(pts, width, color)
            elif isinstance(stroke, str):
                px, py = (float(v) for v in stroke[4:].split(","))
                c.ellipse(x + px * k, y + py * k, width * 0.7, width * 0.7, color)
            else:
                c.polyline([(x + px * k, y + py * k) for px, py in stroke], width, color)
        x += ADVANCE[ch] * k
    return x


# -- the pictures ----------------------------------------------------------------
PICTURES = {}


def picture(name, w=16, h=16, kind="gif"):
    def register(fn):
        PICTURES[name] = (w, h, kind, fn)
        return fn
    return register


@picture("data_app_icon", 32, 32)
def app_icon(c):
    c.rrect(1, 3, 31, 29, 4, vgrad(3, 29, rgb("5c8ac4"), rgb("204a87")))
    c.outline(rounded(1, 3, 31, 29, 4), 1.0, rgb("19365f"))
    for j in range(4):
        for i in range(5):
            cx, cy = 5.5 + i * 5.25, 8 + j * 5.3
            c.ellipse(cx, cy, 2.1, 2.1, rgb("19365f"))
            c.ellipse(cx, cy, 1.75, 1.75, radial(cx - 0.6, cy - 0.6, 2.4, (255, 255, 245), elisa_well(i, j)))


@picture("data_app_mini")
def app_mini(c):
    c.rrect(0.5, 2, 15.5, 14, 2.2, vgrad(2, 14, rgb("5c8ac4"), rgb("204a87")))
    c.outline(rounded(0.5, 2, 15.5, 14, 2.2), 0.8, rgb("19365f"))
    for j in range(3):
        for i in range(4):
            c.ellipse(3 + i * 3.3, 5 + j * 3.1, 1.2, 1.2, elisa_well(i, j))


@picture("data_start_reading")
def start_reading(c):
    c.rrect(0.5, 4, 15.5, 14.5, 1.8, vgrad(4, 14.5, rgb("eeeeec"), rgb("babdb6")))
    c.outline(rounded(0.5, 4, 15.5, 14.5, 1.8), 0.8, rgb("555753"))
    c.rect(2.5, 6, 10.5, 8.2, rgb("2e3436"))
    c.rect(2.5, 10.5, 13.5, 12.2, rgb("888a85"))
    c.ellipse(13, 7.1, 1.1, 1.1, LIME)
    plate(c, 3.5, 0.5, 12.5, 6.2, 2, 4, elisa_well)


@picture("data_manual_reading")
def manual_reading(c):
    plate(c, 0.5, 3, 13, 12.5, 3, 4, elisa_well)
    pencil(c, 15.5, 2, 7.5, 14.5)


@picture("data_browse_readings")
def browse_readings(c):
    plate(c, 0.5, 2.5, 15.5, 13.5, 4, 6, elisa_well)


@picture("data_browse_cases")
def browse_cases(c):
    sheet(c, 1, 0.5, 11.5, 14)
    for k in range(5):
        c.line(3, 3.5 + k * 2, 9.5 - (k % 2) * 2, 3.5 + k * 2, 0.8, GREY, caps=False)
    magnifier(c, 10, 9.5, 3.3)


@picture("data_new_template")
def new_template(c):
    sheet(c, 1, 1.5, 13, 15)
    for k in range(4):
        c.line(3 + k * 2.6, 5, 3 + k * 2.6, 13, 0.6, SKY, caps=False)
    for k in range(4):
        c.line(3, 5 + k * 2.6, 11, 5 + k * 2.6, 0.6, SKY, caps=False)
    c.rect(5.7, 7.7, 8.2, 10.2, RED)
    c.rect(8.3, 10.3, 10.8, 12.8, GREEN)
    star(c, 12, 4, 3.8)


@picture("data_browse_templates")
def browse_templates(c):
    folder(c, 0.5, 2, 15.5, 14.5)
    c.rect(3, 6.5, 13, 13, PAPER)
    c.outline([(3, 6.5), (13, 6.5), (13, 13), (3, 13)], 0.5, GREY)
    for k in range(1, 4):
        c.line(3 + k * 2.5, 6.5, 3 + k * 2.5, 13, 0.5, SKY, caps=False)
    for k in range(1, 3):
        c.line(3, 6.5 + k * 2.2, 13, 6.5 + k * 2.2, 0.5, SKY, caps=False)
    c.rect(5.6, 8.8, 8, 10.9, RED)


@picture("data_db_properties")
def db_properties(c):
    cylinder(c, 1, 0.5, 12, 14.5, BLUE)
    badge(c, 11.5, 11.5, 4.2, PAPER)
    c.ellipse(11.5, 9.3, 0.8, 0.8, BLUE)
    c.line(11.5, 11, 11.5, 14, 1.4, BLUE)


@picture("data_new_db")
def new_db(c):
    cylinder(c, 1, 1.5, 12, 15.5, BLUE)
    star(c, 12, 4, 3.8)


@picture("data_open_db")
def open_db(c):
    cylinder(c, 2, 0.5, 14, 15.5, BLUE)


@picture("data_import")
def import_cases(c):
    cylinder(c, 4, 3, 15.5, 15.5, BLUE)
    arrow(c, 0.8, 1.2, 8.5, 8.5, GREEN)


@picture("data_export")
def export_cases(c):
    cylinder(c, 0.5, 3, 12, 15.5, BLUE)
    arrow(c, 7, 8.5, 15, 1, ORANGE)


@picture("data_inputs")
def inputs(c):
    c.rrect(0.5, 2.5, 15.5, 13.5, 1.5, vgrad(2.5, 13.5, PAPER, rgb("e8e8e4")))
    c.outline(rounded(0.5, 2.5, 15.5, 13.5, 1.5), 0.7, GREY)
    c.rect(0.9, 2.9, 15.1, 5, SKY)
    c.ellipse(4.5, 8, 1.8, 1.8, TAN)
    c.polygon(ellipse_pts(4.5, 12.5, 3, 2.4)[20:] + [(7.5, 12.5)], BLUE)
    c.rect(1.5, 12.2, 7.5, 13.1, PAPER)
    for k in range(3):
        c.line(9, 7 + k * 2, 14, 7 + k * 2, 0.8, GREY, caps=False)


def report_sheet(c):
    sheet(c, 1.5, 0.5, 14.5, 15.5)


@picture("data_reports_ca")
def reports_ca(c):
    report_sheet(c)
    c.line(3.5, 3, 9, 3, 1, INK, caps=False)
    bars(c, 4, 13.5, [4, 7, 5.5], [BLUE], 2.2, 0.9)


@picture("data_reports_cca")
def reports_cca(c):
    report_sheet(c)
    c.line(3.5, 3, 9, 3, 1, INK, caps=False)
    bars(c, 3.5, 13.5, [5, 7, 3.5, 6], [BLUE, ORANGE], 1.8, 0.6)


@picture("data_reports_mca")
def reports_mca(c):
    report_sheet(c)
    c.line(3.5, 3, 9, 3, 1, INK, caps=False)
    c.polyline([(3.5, 12.5), (6, 8.5), (8.5, 10.5), (12.5, 5.5)], 1.1, RED)
    c.polyline([(3.5, 13.5), (6, 11.5), (8.5, 12.5), (12.5, 9)], 1.1, BLUE)


@picture("data_reports_pot")
def reports_pot(c):
    for x in (0.5, 8.5):
        sheet(c, x, 1.5, x + 7, 14.5, 2.2)
        bars(c, x + 1.5, 13, [3, 5.5], [BLUE if x < 1 else GREEN], 1.6, 0.7)
        c.line(x + 1.5, 4, x + 5, 4, 0.8, INK, caps=False)


@picture("data_reports_vacc")
def reports_vacc(c):
    report_sheet(c)
    # A syringe across the sheet.
    c.line(4, 13, 6, 11, 0.8, GREY)
    body = [(5, 10), (10.5, 4.5), (12.5, 6.5), (7, 12)]
    c.polygon(body, hgrad(5, 12.5, rgb("eef6ff"), SKY))
    c.outline(body, 0.6, BLUE)
    c.line(8, 9, 10.5, 6.5, 1.6, RED, caps=False)
    c.line(11.5, 5.5, 13.5, 3.5, 1.2, INK)
    c.line(12.5, 2.5, 14.5, 4.5, 1.2, INK)


@picture("data_reports_vacd")
def reports_vacd(c):
    calendar(c)
    c.line(4, 10.5, 6, 12.5, 1.4, GREEN)
    c.line(6, 12.5, 11.5, 7.5, 1.4, GREEN)


def calendar(c):
    c.rrect(1, 2, 15, 15, 1.4, vgrad(2, 15, PAPER, rgb("eeeeec")))
    c.rrect(1, 2, 15, 5.6, 1.4, vgrad(2, 5.6, rgb("ef2929"), RED))
    c.outline(rounded(1, 2, 15, 15, 1.4), 0.7, GREY)
    for x in (4.5, 11.5):
        c.line(x, 0.8, x, 3.6, 1.2, INK)
    for j in range(3):
        for i in range(4):
            c.rect(2.6 + i * 3, 7 + j * 2.6, 4.2 + i * 3, 8.4 + j * 2.6, LIGHT)


@picture("data_calendar")
def data_calendar(c):
    calendar(c)
    c.rect(8.6, 9.6, 10.2, 11, RED)


@picture("data_settings_readers")
def settings_readers(c):
    start_reading(c)
    gear(c, 12, 12, 3.6)


def gear(c, cx, cy, r):
    pts = []
    for k in range(32):
        a = 2 * math.pi * k / 32
        rr = r if (k // 2) % 2 == 0 else r * 0.72
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.polygon(pts, radial(cx - 1, cy - 1, r * 1.5, LIGHT, GREY))
    c.outline(pts, 0.5, INK)
    c.ellipse(cx, cy, r * 0.32, r * 0.32, PAPER)


@picture("data_settings_printer")
def settings_printer(c):
    sheet(c, 4, 0.5, 12, 7, 2)
    c.rrect(0.5, 5.5, 15.5, 12.5, 1.5, vgrad(5.5, 12.5, rgb("eeeeec"), rgb("888a85")))
    c.outline(rounded(0.5, 5.5, 15.5, 12.5, 1.5), 0.7, INK)
    c.rect(3.5, 10.5, 12.5, 15.5, PAPER)
    c.outline([(3.5, 10.5), (12.5, 10.5), (12.5, 15.5), (3.5, 15.5)], 0.6, GREY)
    for k in range(2):
        c.line(5, 12.2 + k * 1.7, 11, 12.2 + k * 1.7, 0.6, GREY, caps=False)
    c.ellipse(13.3, 7.8, 0.8, 0.8, LIME)


@picture("data_chart_point")
def chart_point(c):
    chart_axes(c, 0.5, 0.5, 15.5, 15.5)
    for x, y in ((5.5, 10.5), (8, 7), (10.5, 9), (13, 4.5)):
        c.ellipse(x, y, 1.2, 1.2, BLUE)


@picture("data_chart_line")
def chart_line(c):
    chart_axes(c, 0.5, 0.5, 15.5, 15.5)
    c.polyline([(4.5, 11), (7.5, 6.5), (10, 9), (13.5, 3.5)], 1.2, RED)


@picture("data_chart_bar")
def chart_bar(c):
    chart_axes(c, 0.5, 0.5, 15.5, 15.5)
    bars(c, 4.5, 13.3, [4, 8, 6], [GREEN], 2.2, 0.9)


@picture("data_help")
def help_icon(c):
    badge(c, 8, 8, 7.3, BLUE)
    pts = [(5.4 + 2.6 - 2.6 * math.cos(math.radians(a)), 6.2 - 2.5 * math.sin(math.radians(a))) for a in range(0, 181, 15)]
    pts = [(8 + 2.6 * math.cos(math.radians(a)), 6.2 + 2.4 * math.sin(math.radians(a))) for a in range(180, 400, 15)]
    pts.append((8, 10))
    c.polyline(pts, 1.8, PAPER)
    c.ellipse(8, 12.6, 1.1, 1.1, PAPER)


def panel_base(c):
    c.rrect(0.5, 1.5, 15.5, 14.5, 1.2, PAPER)
    c.outline(rounded(0.5, 1.5, 15.5, 14.5, 1.2), 0.8, rgb("555753"))
    c.rect(1, 2, 15, 4.2, vgrad(2, 4.2, SKY, BLUE))


@picture("data_tool_show")
def tool_show(c):
    panel_base(c)
    c.polyline([(3.5, 6.5), (6, 9), (3.5, 11.5)], 1.4, BLUE)
    c.polyline([(7.5, 6.5), (10, 9), (7.5, 11.5)], 1.4, BLUE)


@picture("data_tool_hide")
def tool_hide(c):
    panel_base(c)
    c.rect(1, 4.2, 6, 14, rgb("dfe6ef"))
    c.line(6, 4.2, 6, 14, 0.7, GREY, caps=False)
    c.polyline([(12.5, 6.5), (10, 9), (12.5, 11.5)], 1.4, BLUE)


@picture("data_tool_close", 12, 12)
def tool_close(c):
    c.polyline([(6, 2.5), (2.5, 6), (6, 9.5)], 1.5, rgb("555753"))
    c.polyline([(10, 2.5), (6.5, 6), (10, 9.5)], 1.5, rgb("555753"))


# Species: 32 x 32 (the sheep 32 x 29).

@picture("data_species_poultry", 32, 32)
def poultry(c):
    c.line(14, 24, 13, 30, 1.4, ORANGE)
    c.line(18, 24, 19, 30, 1.4, ORANGE)
    c.line(11, 30, 15, 30, 1.2, ORANGE)
    c.line(17, 30, 21, 30, 1.2, ORANGE)
    tail = [(3, 8), (9, 14), (5, 18)]
    c.polygon(tail, rgb("a40000"))
    body = ellipse_pts(15, 18, 11, 8)
    c.polygon(body, radial(13, 15, 13, PAPER, rgb("d8d4cc")))
    c.outline(body, 0.9, GREY)
    c.ellipse(22, 9.5, 5, 5.2, radial(21, 8, 6, PAPER, rgb("dcd8d0")))
    c.polygon([(19, 5), (20, 1.5), (22, 4), (24, 1), (25, 5)], RED)
    c.polygon([(26.5, 8.5), (31, 10), (26.5, 11.5)], rgb("edb300"))
    c.ellipse(24.5, 13.8, 1.3, 2.2, RED)
    c.ellipse(23.5, 8.3, 0.9, 0.9, INK)
    c.polyline([(9, 17), (13, 21), (18, 20)], 1.0, rgb("babdb6"))


@picture("data_species_bovine", 32, 32)
def bovine(c):
    c.polygon([(4, 8), (0.5, 4), (2, 3.5), (8, 9)], rgb("eeeeec"))
    c.polygon([(28, 8), (31.5, 4), (30, 3.5), (24, 9)], rgb("eeeeec"))
    c.ellipse(4.5, 12, 4, 2.2, rgb("d3a28a"))
    c.ellipse(27.5, 12, 4, 2.2, rgb("d3a28a"))
    head = [(8, 8), (24, 8), (22.5, 22), (9.5, 22)]
    c.polygon(rounded(8, 6, 24, 24, 6), radial(16, 12, 14, PAPER, rgb("d8d4cc")))
    c.polygon(ellipse_pts(12, 10, 4.2, 3.5), INK)
    c.polygon(ellipse_pts(21.5, 15, 2.4, 3.4), INK)
    c.outline(rounded(8, 6, 24, 24, 6), 0.8, GREY)
    c.ellipse(16, 24.5, 8, 5.5, radial(16, 23, 8, rgb("fbc4c4"), rgb("e59393")))
    c.outline(ellipse_pts(16, 24.5, 8, 5.5), 0.7, rgb("a65c5c"))
    c.ellipse(13, 24.5, 1.2, 1.6, rgb("7a3d3d"))
    c.ellipse(19, 24.5, 1.2, 1.6, rgb("7a3d3d"))
    c.ellipse(12, 15.5, 1.2, 1.2, INK)
    c.ellipse(20.5, 15.5, 1.0, 1.0, PAPER)
    del head


@picture("data_species_swine", 32, 32)
def swine(c):
    pink, deep = rgb("f7b6c2"), rgb("d9778a")
    c.polygon([(5, 10), (4, 1.5), (13, 6)], deep)
    c.polygon([(27, 10), (28, 1.5), (19, 6)], deep)
    face = ellipse_pts(16, 16.5, 13.5, 12)
    c.polygon(face, radial(13, 12, 16, rgb("fde0e6"), pink))
    c.outline(face, 0.9, deep)
    c.ellipse(11, 12.5, 1.4, 1.6, INK)
    c.ellipse(21, 12.5, 1.4, 1.6, INK)
    snout = ellipse_pts(16, 20.5, 6.2, 4.5)
    c.polygon(snout, radial(15, 19, 7, rgb("fbc8d2"), rgb("ef98a9")))
    c.outline(snout, 0.8, deep)
    c.ellipse(13.6, 20.5, 1.2, 1.8, rgb("8f3f4f"))
    c.ellipse(18.4, 20.5, 1.2, 1.8, rgb("8f3f4f"))


@picture("data_species_equine", 32, 32)
def equine(c):
    # A horseshoe, as tack rooms show it.
    outer = [(16 + 13 * math.cos(math.radians(a)), 16 - 13 * math.sin(math.radians(a))) for a in range(-60, 241, 6)]
    inner = [(16 + 7.5 * math.cos(math.radians(a)), 16.5 - 7.5 * math.sin(math.radians(a))) for a in range(240, -61, -6)]
    shoe = outer + inner
    c.polygon(shoe, radial(12, 8, 22, rgb("eeeeec"), rgb("7a7d78")))
    c.outline(shoe, 0.9, INK)
    for a in (200, 165, 130, 50, 15, -20):
        r = math.radians(a)
        c.ellipse(16 + 10.3 * math.cos(r), 16.2 - 10.3 * math.sin(r), 1.0, 1.0, INK)


@picture("data_species_ovine", 32, 29)
def ovine(c):
    for x in (9, 13, 19, 23):
        c.line(x, 20, x, 27.5, 2.0, INK)
    wool = [(6, 12), (10, 8), (16, 7), (22, 8), (26, 12), (27, 17), (22, 21), (16, 22), (10, 21), (5, 17)]
    for x, y in wool:
        c.ellipse(x, y, 5, 4.6, rgb("babdb6"))
    for x, y in wool:
        c.ellipse(x, y, 4.4, 4.0, radial(x - 1, y - 1.5, 5, PAPER, rgb("e4e2dc")))
    c.ellipse(16, 14.5, 9, 6.5, radial(15, 13, 10, PAPER, rgb("eeeeec")))
    c.ellipse(28, 12, 3.6, 4.8, rgb("2e3436"))
    c.polygon([(25, 9), (22.5, 11.5), (25.5, 11)], INK)
    c.ellipse(29.2, 11, 0.7, 0.7, PAPER)


@picture("data_species_others", 32, 32)
def others(c):
    brown = rgb("8f5902")
    c.ellipse(16, 21, 8, 6.8, radial(15, 19, 9, rgb("c17d11"), brown))
    for x, y, r in ((6, 12, 3.2), (12, 6.5, 3.4), (20, 6.5, 3.4), (26, 12, 3.2)):
        c.ellipse(x, y, r * 0.85, r, radial(x - 0.6, y - 1, r * 1.4, rgb("c17d11"), brown))


@picture("data_splash", 400, 240, "bmp")
def splash(c):
    top, bottom = rgb("204a87"), rgb("0b1f3a")
    c.rect(0, 0, 400, 240, vgrad(0, 240, top, bottom))
    # A developed plate, seen from above and a little from the side.
    x0, y0, x1, y1 = 212, 52, 386, 172
    c.rrect(x0 + 4, y0 + 6, x1 + 4, y1 + 6, 9, (8, 20, 38), 0.6)
    c.rrect(x0, y0, x1, y1, 9, vgrad(y0, y1, rgb("f2f2ee"), rgb("c8ccc4")))
    c.outline(rounded(x0, y0, x1, y1, 9), 1.5, rgb("555753"))
    for j in range(8):
        for i in range(12):
            cx, cy = x0 + 14 + i * 13.5, y0 + 15 + j * 13
            t = ((i * 5 + j * 11) % 9) / 8.0
            if i < 2:
                t = 1.0 if j < 4 else 0.05
            col = mix((255, 253, 235), rgb("e0b000"), t)
            c.ellipse(cx, cy, 5.2, 5.2, rgb("9a9d96"))
            c.ellipse(cx, cy, 4.4, 4.4, radial(cx - 1.5, cy - 1.5, 6, lighter(col, 0.4), col))
    text(c, "Kavrel", 26, 70, 46, 5.0, (255, 255, 255))
    c.rect(28, 142, 196, 144, rgb("fce94f"))
    text(c, "1.3.6", 30, 156, 16, 1.7, rgb("b8cce4"))
    c.rect(0, 222, 400, 240, (8, 20, 38), 0.5)


HEADER = """#pragma once
// Pictures compiled into the program (GIF icons, the BMP start-up picture);
// RGB(192,192,192) is their transparent colour. Drawn by draw_pictures.py.
// The GIFs mark that colour transparent themselves: make icons with
// `new FXGIFIcon(app, data)` and default options (with IMAGE_ALPHACOLOR the
// transparent corners would show grey). The BMP has no transparency:
// FXBMPIcon(app, data_splash, FXRGB(192,192,192), IMAGE_ALPHACOLOR).

"""


def write_header():
    lines = ["extern const unsigned char %s[];\n" % name for name in sorted(PICTURES)]
    with open(os.path.join(HERE, "kvResources.h"), "w") as f:
        f.write(HEADER + "".join(lines))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (w, h, kind, fn) in sorted(PICTURES.items()):
        ss = 2 if kind == "bmp" else 4
        c = Canvas(w, h, ss)
        fn(c)
        if kind == "bmp":
            rows = c.pixels(backdrop=lambda x, y: (192, 192, 192))
            write_bmp(os.path.join(OUT, name + ".bmp"), rows)
        else:
            write_gif(os.path.join(OUT, name + ".gif"), c.pixels())
        print(name)
    write_header()


if __name__ == "__main__":
    main()
