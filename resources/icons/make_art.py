#!/usr/bin/env python3
"""Draws the program's icons and cursors as PNG files beside this script.

The art is described below as simple shapes (circles, rounded rectangles, polygons and
thick strokes in a 0..1 square for icons, on a 16-unit grid for cursors) and rasterised
here with 4 x 4 supersampling, so it can be changed by editing the tables and running
`python3 make_art.py`. Icons are written at 16, 32 and 48 pixels as icons/<id>-<size>.png;
cursors at 32 x 32 as cursors/<id>.png (application cursors) and
cursors/framework/<n>.png (the framework's own), each with its hot spot in a tEXt chunk
"HotSpot" = "x,y".
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)
SAMPLES = 4


# Shapes: each answers whether a point (in the shape's own units) lies inside it.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(l, t, r, b):
    return lambda x, y: l <= x <= r and t <= y <= b


def round_rect(l, t, r, b, radius):
    def inside(x, y):
        if not (l <= x <= r and t <= y <= b):
            return False
        cx = min(max(x, l + radius), r - radius)
        cy = min(max(y, t + radius), b - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def polygon(points):
    def inside(x, y):
        crossings = False
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                crossings = not crossings
        return crossings
    return inside


def stroke(x1, y1, x2, y2, width):
    """A segment with round ends."""
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = min(max(((x - x1) * dx + (y - y1) * dy) / length2, 0.0), 1.0)
        px, py = x1 + t * dx, y1 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def arrow(x1, y1, x2, y2, shaft, head, heads=2):
    """An arrow polygon from (x1, y1) to (x2, y2) with a head at the end (and the start
    when heads is 2)."""
    length = math.hypot(x2 - x1, y2 - y1)
    ux, uy = (x2 - x1) / length, (y2 - y1) / length
    nx, ny = -uy, ux

    def at(along, across):
        return (x1 + ux * along + nx * across, y1 + uy * along + ny * across)
    s, h = shaft / 2, head / 2
    start = [at(0, 0), at(h, -h), at(h, -s)] if heads == 2 else [at(0, -s)]
    end = [at(length - h, -s), at(length - h, -h), at(length, 0), at(length - h, h), at(length - h, s)]
    back = [at(h, s), at(h, h)] if heads == 2 else [at(0, s)]
    return polygon(start + end + back)


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


# Rasterising.
def coverage(shape, size, scale):
    """Per pixel, the fraction of its subsamples inside the shape (shape units = pixel / scale)."""
    grid = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / scale
                    y = (py + (sy + 0.5) / SAMPLES) / scale
                    hits += shape(x, y)
            row.append(hits / (SAMPLES * SAMPLES))
        grid.append(row)
    return grid


def over(dst, colour, alpha):
    """Paints an (r, g, b) colour with alpha over a non-premultiplied RGBA pixel."""
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a == 0:
        return (0, 0, 0, 0)
    mix = lambda c, d: (c * alpha + d * a * (1 - alpha)) / out_a
    return (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out_a)


def write_png(path, pixels, text=None):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(
        b"\x00" + bytes(int(round(c * 255)) if i == 3 else int(round(c)) for p in row for i, c in enumerate(p))
        for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    if text:
        for key, value in text.items():
            png += chunk(b"tEXt", key.encode() + b"\x00" + value.encode())
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def paint(size, layers, scale):
    """layers: (shape, colour function (x, y in shape units) -> (r, g, b)), bottom first."""
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for shape, colour in layers:
        cover = coverage(shape, size, scale)
        for py in range(size):
            for px in range(size):
                if cover[py][px] > 0:
                    c = colour((px + 0.5) / scale, (py + 0.5) / scale)
                    pixels[py][px] = over(pixels[py][px], c, cover[py][px])
    return pixels


def flat(r, g, b):
    return lambda x, y: (r, g, b)


def shaded_ball(base, light=(0.35, 0.32)):
    """A sphere lit from the upper left: lighter towards the highlight."""
    def colour(x, y):
        d = min(math.hypot(x - light[0], y - light[1]) / 0.75, 1.0)
        k = 1.35 - 0.75 * d
        return tuple(min(255, c * k) for c in base)
    return colour


def vertical_gradient(top, bottom, t0=0.0, t1=1.0):
    def colour(x, y):
        t = min(max((y - t0) / (t1 - t0), 0.0), 1.0)
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return colour


# Icons, in a unit square.
ICONS = {
    # The default case icon: a gold ball.
    381: [
        (circle(0.5, 0.5, 0.44), flat(122, 86, 0)),
        (circle(0.5, 0.5, 0.40), shaded_ball((230, 170, 20))),
    ],
    # The push button's face, normal: a light bevelled bar that its caps stretch across.
    1793: [
        (round_rect(0.0, 0.0, 1.0, 1.0, 0.14), flat(96, 96, 104)),
        (round_rect(0.04, 0.04, 0.96, 0.96, 0.11), vertical_gradient((252, 252, 252), (206, 208, 214), 0.04, 0.96)),
    ],
    # The push button's face, pressed: the same bar, darker and lit from below.
    1794: [
        (round_rect(0.0, 0.0, 1.0, 1.0, 0.14), flat(64, 64, 72)),
        (round_rect(0.04, 0.04, 0.96, 0.96, 0.11), vertical_gradient((150, 154, 164), (196, 198, 206), 0.04, 0.96)),
    ],
}


# The tool shelf's tools: each drawing off (on the shelf's face) and on (the same over a
# pressed tile), as (off id, on id).
def normal_curve(left, right, base, height, samples=40):
    points = [(left + (right - left) * i / samples,
               base - height * math.exp(-0.5 * ((i / samples - 0.5) * 6.0) ** 2)) for i in range(samples + 1)]
    return points


INK = (40, 48, 64)
BLUE = (52, 104, 196)
GOLD = (230, 170, 20)
RED = (204, 52, 40)


def ball(cx, cy, r):
    return [(circle(cx, cy, r), flat(122, 86, 0)), (circle(cx, cy, r * 0.86), shaded_ball(GOLD, (cx - r * 0.3, cy - r * 0.3)))]


def grid(l, t, r, b, columns, rows, line):
    shapes = [rect(l + (r - l) * i / columns - line / 2, t, l + (r - l) * i / columns + line / 2, b) for i in range(columns + 1)]
    shapes += [rect(l, t + (b - t) * j / rows - line / 2, r, t + (b - t) * j / rows + line / 2) for j in range(rows + 1)]
    return union(*shapes)


curve = normal_curve(0.08, 0.92, 0.8, 0.58)
TOOL_ART = {
    # Collection: a box of cases.
    (517, 536): [(round_rect(0.06, 0.14, 0.94, 0.9, 0.08), flat(*INK)),
                 (round_rect(0.1, 0.26, 0.9, 0.86, 0.05), flat(255, 255, 255)),
                 (rect(0.1, 0.18, 0.9, 0.24), flat(150, 170, 210))]
                + ball(0.3, 0.45, 0.12) + ball(0.62, 0.42, 0.12) + ball(0.45, 0.7, 0.12) + ball(0.74, 0.7, 0.12),
    # Case table: a grid with its header row.
    (518, 519): [(rect(0.08, 0.14, 0.92, 0.88), flat(255, 255, 255)),
                 (rect(0.08, 0.14, 0.92, 0.32), flat(150, 170, 210)),
                 (grid(0.08, 0.14, 0.92, 0.88, 3, 4, 0.05), flat(*INK))],
    # Graph: axes and a scatter of points.
    (520, 521): [(union(rect(0.12, 0.08, 0.18, 0.88), rect(0.12, 0.82, 0.94, 0.88)), flat(*INK))]
                + [(circle(x, y, 0.07), flat(*BLUE)) for x, y in ((0.34, 0.66), (0.48, 0.52), (0.6, 0.58), (0.72, 0.34), (0.84, 0.24))],
    # Summary table: a grid whose first row and column hold the categories.
    (526, 527): [(rect(0.08, 0.14, 0.92, 0.88), flat(255, 255, 255)),
                 (union(rect(0.08, 0.14, 0.92, 0.38), rect(0.08, 0.14, 0.36, 0.88)), flat(150, 170, 210)),
                 (grid(0.08, 0.14, 0.92, 0.88, 3, 3, 0.05), flat(*INK))],
    # Interval estimate: an interval on a line, its estimate in the middle.
    (530, 531): [(rect(0.06, 0.72, 0.94, 0.76), flat(*INK)),
                 (union(rect(0.2, 0.38, 0.8, 0.46), rect(0.18, 0.26, 0.24, 0.58), rect(0.76, 0.26, 0.82, 0.58)), flat(*BLUE)),
                 (circle(0.5, 0.42, 0.08), flat(*RED))],
    # Hypothesis test: a density with its upper tail shaded.
    (528, 529): [(polygon([p for p in curve if p[0] >= 0.7] + [(0.92, 0.8), (0.7, 0.8)]), flat(*RED)),
                 (union(*[stroke(x1, y1, x2, y2, 0.06) for (x1, y1), (x2, y2) in zip(curve, curve[1:])]), flat(*INK)),
                 (rect(0.04, 0.79, 0.96, 0.84), flat(*INK))],
    # Linear model: points and the line through them.
    (532, 533): [(circle(x, y, 0.065), flat(*BLUE)) for x, y in ((0.2, 0.72), (0.36, 0.66), (0.48, 0.46), (0.66, 0.42), (0.8, 0.22))]
                + [(stroke(0.1, 0.8, 0.9, 0.2, 0.06), flat(*RED))],
    # Slider: a track with its thumb.
    (524, 525): [(round_rect(0.06, 0.46, 0.94, 0.56, 0.05), flat(*INK)),
                 (polygon([(0.48, 0.22), (0.72, 0.22), (0.72, 0.6), (0.6, 0.78), (0.48, 0.6)]), flat(*BLUE)),
                 (polygon([(0.52, 0.26), (0.68, 0.26), (0.68, 0.58), (0.6, 0.7), (0.52, 0.58)]), flat(150, 180, 230))],
    # Meter: a dial and its needle.
    (534, 535): [(minus(circle(0.5, 0.7, 0.44), union(circle(0.5, 0.7, 0.36), rect(0.0, 0.7, 1.0, 1.0))), flat(*INK)),
                 (stroke(0.5, 0.7, 0.74, 0.4, 0.07), flat(*RED)),
                 (circle(0.5, 0.7, 0.08), flat(*INK))],
    # Text: lines of writing on a page.
    (522, 523): [(rect(0.16, 0.08, 0.84, 0.92), flat(*INK)), (rect(0.2, 0.12, 0.8, 0.88), flat(255, 255, 255))]
                + [(rect(0.28, y, 0.72 if i % 3 != 2 else 0.56, y + 0.06), flat(*INK)) for i, y in enumerate((0.24, 0.38, 0.52, 0.66))],
}
PRESSED_TILE = [(round_rect(0.0, 0.0, 1.0, 1.0, 0.16), flat(120, 140, 180)),
                (round_rect(0.03, 0.03, 0.97, 0.97, 0.14), vertical_gradient((170, 186, 216), (206, 216, 236)))]
for (off, on), layers in TOOL_ART.items():
    ICONS[off] = layers
    ICONS[on] = PRESSED_TILE + layers
# The slider's and meter's controls. The thumb: a pointer hanging over the track; locked
# (a formula or a sensor sets the value) it is grey with a bar across.
THUMB = polygon([(0.18, 0.04), (0.82, 0.04), (0.82, 0.6), (0.5, 0.96), (0.18, 0.6)])
THUMB_FACE = polygon([(0.26, 0.12), (0.74, 0.12), (0.74, 0.56), (0.5, 0.84), (0.26, 0.56)])
ICONS[263] = [(THUMB, flat(*INK)), (THUMB_FACE, vertical_gradient((150, 180, 230), (52, 104, 196)))]
ICONS[378] = [(THUMB, flat(90, 90, 96)), (THUMB_FACE, flat(190, 190, 196)), (rect(0.26, 0.3, 0.74, 0.4), flat(90, 90, 96))]
# The play button: a triangle to start, two bars to stop; each also pressed.
BUTTON = [(round_rect(0.02, 0.02, 0.98, 0.98, 0.18), flat(110, 110, 120)),
          (round_rect(0.08, 0.08, 0.92, 0.92, 0.14), vertical_gradient((250, 250, 252), (206, 208, 214)))]
BUTTON_DOWN = [(round_rect(0.02, 0.02, 0.98, 0.98, 0.18), flat(70, 70, 80)),
               (round_rect(0.08, 0.08, 0.92, 0.92, 0.14), vertical_gradient((150, 154, 164), (196, 198, 206)))]
PLAY = [(polygon([(0.34, 0.24), (0.76, 0.5), (0.34, 0.76)]), flat(40, 140, 60))]
STOP = [(union(rect(0.3, 0.26, 0.44, 0.74), rect(0.56, 0.26, 0.7, 0.74)), flat(*RED))]
ICONS[264] = BUTTON + PLAY
ICONS[266] = BUTTON_DOWN + PLAY
ICONS[265] = BUTTON + STOP
ICONS[267] = BUTTON_DOWN + STOP
# The meter's buttons: zero (a ring with a bar to the zero mark) and reverse (two arrows).
ZERO = [(minus(circle(0.5, 0.5, 0.26), circle(0.5, 0.5, 0.16)), flat(*INK))]
REVERSE = [(arrow(0.22, 0.38, 0.78, 0.38, 0.08, 0.2, heads=1), flat(*INK)),
           (arrow(0.78, 0.62, 0.22, 0.62, 0.08, 0.2, heads=1), flat(*RED))]
ICONS[787] = BUTTON + ZERO
ICONS[786] = BUTTON_DOWN + ZERO
ICONS[789] = BUTTON + REVERSE
ICONS[788] = BUTTON_DOWN + REVERSE
# The plug a meter is dragged by: a plug body with two prongs and its cable.
ICONS[769] = [(union(rect(0.36, 0.1, 0.44, 0.34), rect(0.56, 0.1, 0.64, 0.34)), flat(150, 150, 156)),
              (round_rect(0.26, 0.3, 0.74, 0.62, 0.08), flat(*INK)),
              (rect(0.46, 0.62, 0.54, 0.92), flat(*INK))]
# An experiment's collection: the collection box with a sensor's trace across it and a
# red dot running along the trace, a step further in each of eight frames that the box
# shows in turn while the experiment runs (770 to 777 empty, 778 to 785 with cases).
def trace_y(x):
    return 0.5 - 0.13 * math.sin((x - 0.16) / 0.68 * 2 * math.pi)


TRACE_X = [0.16 + 0.68 * i / 16 for i in range(17)]
TRACE = union(*[stroke(x1, trace_y(x1), x2, trace_y(x2), 0.05) for x1, x2 in zip(TRACE_X, TRACE_X[1:])])
EXPERIMENT_BOX = [(round_rect(0.06, 0.14, 0.94, 0.9, 0.08), flat(*INK)),
                  (round_rect(0.1, 0.26, 0.9, 0.86, 0.05), flat(255, 255, 255)),
                  (rect(0.1, 0.18, 0.9, 0.24), flat(150, 170, 210))]
for frame in range(8):
    dot_x = 0.16 + 0.68 * frame / 7
    dot = [(circle(dot_x, trace_y(dot_x), 0.085), flat(*RED))]
    ICONS[770 + frame] = EXPERIMENT_BOX + [(TRACE, flat(*BLUE))] + dot
    ICONS[778 + frame] = (EXPERIMENT_BOX + ball(0.3, 0.74, 0.09) + ball(0.5, 0.76, 0.09) + ball(0.7, 0.74, 0.09)
                          + [(TRACE, flat(*BLUE))] + dot)
# The separator between groups of tools: a thin groove.
ICONS[496] = [(rect(0.46, 0.04, 0.5, 0.96), flat(150, 150, 156)), (rect(0.5, 0.04, 0.54, 0.96), flat(255, 255, 255))]
# The inspector's case buttons: a triangle pointing to the next (299 to 301) or previous
# (302 to 304) case, normal, pressed and disabled.
def case_arrow(right):
    return polygon([(0.3, 0.18), (0.3, 0.82), (0.78, 0.5)] if right else [(0.7, 0.18), (0.7, 0.82), (0.22, 0.5)])


for base, right in ((299, True), (302, False)):
    ICONS[base] = [(case_arrow(right), flat(*INK))]
    ICONS[base + 1] = PRESSED_TILE + [(case_arrow(right), flat(*INK))]
    ICONS[base + 2] = [(case_arrow(right), flat(170, 170, 176))]
ICON_SIZES = (16, 32, 48)


# Cursors, on a 16-unit grid (drawn at 32 pixels): black shapes with a white rim.
def hand(closed, pointing=False):
    palm = round_rect(3.5, 7.0, 12.5, 14.5, 2.0)
    if closed:
        fingers = [round_rect(3.5 + 2.3 * i, 5.5, 5.5 + 2.3 * i, 9.0, 1.0) for i in range(4)]
        thumb = stroke(3.5, 11.0, 2.2, 8.8, 2.0)
    elif pointing:
        fingers = [round_rect(5.0, 0.8, 7.0, 9.0, 1.0)] + [round_rect(7.0 + 1.9 * i, 5.5, 8.9 + 1.9 * i, 9.0, 0.9) for i in range(3)]
        thumb = stroke(4.0, 11.5, 1.8, 8.0, 2.0)
    else:
        fingers = [round_rect(3.6 + 2.3 * i, 1.5 + abs(i - 1.5) * 0.8, 5.4 + 2.3 * i, 9.0, 0.9) for i in range(4)]
        thumb = stroke(4.0, 11.5, 1.2, 7.0, 1.9)
    return union(palm, thumb, *fingers)


def ibeam():
    return union(rect(7.25, 2.5, 8.75, 13.5), rect(5.0, 1.5, 7.5, 2.75), rect(8.5, 1.5, 11.0, 2.75),
                 rect(5.0, 13.25, 7.5, 14.5), rect(8.5, 13.25, 11.0, 14.5), rect(6.0, 7.4, 10.0, 8.6))


def hourglass():
    frame = union(rect(3.5, 1.0, 12.5, 2.5), rect(3.5, 13.5, 12.5, 15.0))
    glass = polygon([(4.5, 2.5), (11.5, 2.5), (11.5, 4.0), (8.8, 8.0), (11.5, 12.0), (11.5, 13.5),
                     (4.5, 13.5), (4.5, 12.0), (7.2, 8.0), (4.5, 4.0)])
    sand = union(polygon([(6.0, 4.0), (10.0, 4.0), (8.0, 7.0)]), polygon([(8.0, 9.5), (10.6, 12.8), (5.4, 12.8)]))
    return union(frame, minus(glass, minus(polygon([(5.6, 3.5), (10.4, 3.5), (8.2, 7.6), (10.4, 12.6),
                                                    (5.6, 12.6), (7.8, 7.6)]), sand)))


def with_bar(shape, bar):
    return union(shape, bar)


def menu_arrow():
    pointer = polygon([(2.0, 1.0), (2.0, 12.0), (4.6, 9.6), (6.4, 13.6), (8.0, 12.9), (6.3, 9.0), (9.6, 9.0)])
    return union(pointer, polygon([(9.5, 11.0), (15.0, 11.0), (12.25, 14.5)]))


CURSORS = {
    # (path under resources/cursors, shape, hot spot on the 16-unit grid)
    "framework/1": (ibeam(), (8, 8)),
    "framework/4": (hourglass(), (8, 8)),
    "128": (hand(closed=False), (8, 8)),
    "129": (hand(closed=True), (8, 8)),
    "130": (arrow(1.0, 8.0, 15.0, 8.0, 2.0, 6.0), (8, 8)),
    "131": (arrow(8.0, 1.0, 8.0, 15.0, 2.0, 6.0), (8, 8)),
    "132": (arrow(2.5, 2.5, 13.5, 13.5, 2.0, 6.0), (8, 8)),
    "133": (arrow(13.5, 2.5, 2.5, 13.5, 2.0, 6.0), (8, 8)),
    "134": (menu_arrow(), (2, 1)),
    "135": (with_bar(arrow(1.0, 8.0, 15.0, 8.0, 1.6, 5.5), rect(7.2, 3.0, 8.8, 13.0)), (8, 8)),
    "136": (with_bar(arrow(8.0, 1.0, 8.0, 15.0, 1.6, 5.5), rect(3.0, 7.2, 13.0, 8.8)), (8, 8)),
    "137": (with_bar(arrow(0.5, 8.0, 15.5, 8.0, 1.6, 5.0), union(rect(6.0, 1.0, 7.2, 15.0), rect(8.8, 1.0, 10.0, 15.0))),
            (8, 8)),
    "138": (with_bar(arrow(8.0, 0.5, 8.0, 15.5, 1.6, 5.0), union(rect(1.0, 6.0, 15.0, 7.2), rect(1.0, 8.8, 15.0, 10.0))),
            (8, 8)),
    "139": (union(arrow(0.5, 8.0, 15.5, 8.0, 1.8, 5.0), arrow(8.0, 0.5, 8.0, 15.5, 1.8, 5.0)), (8, 8)),
    "141": (hand(closed=False, pointing=True), (6, 1)),
    # The graph's cursors: stretching and moving axis scales, dragging cases, resizing bins
    # and turning movable lines, and tracing.
    "4096": (arrow(15.0, 8.0, 1.0, 8.0, 2.0, 6.0, heads=1), (1, 8)),
    "4097": (hand(closed=False), (8, 8)),
    "4098": (arrow(1.0, 8.0, 15.0, 8.0, 2.0, 6.0, heads=1), (15, 8)),
    "4099": (arrow(8.0, 1.0, 8.0, 15.0, 2.0, 6.0, heads=1), (8, 15)),
    "4100": (arrow(1.0, 8.0, 15.0, 8.0, 2.0, 6.0, heads=1), (15, 8)),
    "4101": (hand(closed=False), (8, 8)),
    "4102": (arrow(14.0, 8.0, 2.0, 8.0, 1.6, 5.0, heads=1), (2, 8)),
    "4103": (arrow(1.0, 8.0, 15.0, 8.0, 1.6, 5.5), (8, 8)),
    "4105": (arrow(8.0, 1.0, 8.0, 15.0, 1.6, 5.5), (8, 8)),
    "4108": (arrow(2.5, 13.5, 13.5, 2.5, 1.6, 5.0, heads=1), (13, 2)),
    "4109": (arrow(2.5, 2.5, 13.5, 13.5, 1.6, 5.0, heads=1), (13, 13)),
    "4110": (arrow(13.5, 2.5, 2.5, 13.5, 1.6, 5.0, heads=1), (2, 13)),
    "4111": (arrow(13.5, 13.5, 2.5, 2.5, 1.6, 5.0, heads=1), (2, 2)),
    "4112": (arrow(8.0, 4.0, 8.0, 12.0, 1.6, 4.0), (8, 8)),
    "4113": (union(rect(7.4, 1.0, 8.6, 15.0), rect(1.0, 7.4, 15.0, 8.6)), (8, 8)),
}
CURSOR_SIZE = 32
RIM = 1.1  # grid units of white around the black


def grown(shape, amount):
    """The shape widened by amount in every direction (tested on a ring of offsets)."""
    offsets = [(amount * math.cos(a), amount * math.sin(a)) for a in
               (i * math.pi / 8 for i in range(16))] + [(0.0, 0.0)]
    return lambda x, y: any(shape(x + dx, y + dy) for dx, dy in offsets)


def main():
    for icon_id, layers in ICONS.items():
        for size in ICON_SIZES:
            pixels = paint(size, layers, size)
            write_png(os.path.join(HERE, "%d-%d.png" % (icon_id, size)), pixels)
    scale = CURSOR_SIZE / 16
    for name, (shape, (hx, hy)) in CURSORS.items():
        pixels = paint(CURSOR_SIZE, [(grown(shape, RIM), flat(255, 255, 255)), (shape, flat(0, 0, 0))], scale)
        path = os.path.join(RESOURCES, "cursors", name + ".png")
        write_png(path, pixels, {"HotSpot": "%d,%d" % (int(hx * scale), int(hy * scale))})


if __name__ == "__main__":
    main()
