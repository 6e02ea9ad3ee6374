#!/usr/bin/env python3
# Draws the ribbon icons and image strips of the UI resource library as PNG files beside this script.
"""Usage: make_icons.py   (rewrites the PNG files; the library is built from the committed files)

Every picture is drawn on a 16 x 16 grid of units, supersampled and reduced, so the 16 and 32 pixel
icons are the same drawing at two sizes. Only the standard library is used.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))

from icon_canvas import BLUE, Canvas, GREEN, GREY, INK, LIGHT, ORANGE, PAPER, RED, write_png  # noqa: E402


def cursor(c):
    c.polygon([(3, 1.5), (3, 13), (6, 10.2), (8.2, 14.5), (10, 13.6), (7.8, 9.4), (11.5, 9.2)], INK)
    c.polygon([(4, 4), (4, 10.8), (6.2, 8.8), (8.6, 13.2), (8.8, 13.1), (6.6, 8.4), (9.2, 8.3)], PAPER)


def copy(c):
    c.rect(1.5, 1.5, 10, 10, INK)
    c.rect(2.5, 2.5, 9, 9, LIGHT)
    c.rect(6, 6, 14.5, 14.5, INK)
    c.rect(7, 7, 13.5, 13.5, PAPER)


def move(c):
    for end in ((8, 1), (8, 15), (1, 8), (15, 8)):
        c.arrow(8, 8, end[0], end[1], 1.6, BLUE, 3.2)


def delete(c):
    c.line(3, 3, 13, 13, 2.6, RED)
    c.line(13, 3, 3, 13, 2.6, RED)


def align_x(c):
    c.rect(2, 1, 3.2, 15, INK)
    c.rect(4, 3, 13, 6, BLUE)
    c.rect(4, 9, 10, 12, GREEN)


def align_y(c):
    c.rect(1, 12.8, 15, 14, INK)
    c.rect(3, 3, 6, 12, BLUE)
    c.rect(9, 6, 12, 12, GREEN)


def orbit(c):
    c.disc(8, 8, 2.5, BLUE)
    c.ring(8, 8, 6, 1.4, INK)
    c.polygon([(13.5, 4.5), (15.5, 8.5), (11.5, 8.5)], INK)


def constrained_orbit(c):
    c.line(8, 1, 8, 15, 1.2, GREY)
    c.disc(8, 8, 2.2, BLUE)
    c.ring(8, 8, 3.5, 1.4, INK, rx=7)
    c.polygon([(13, 5), (15.5, 8.5), (11.5, 9)], INK)


def pan(c):
    c.rect(4, 6, 12, 14, ORANGE)
    for x in (4.5, 6.5, 8.5, 10.5):
        c.rect(x, 2.5 + abs(x - 7.5) * 0.5, x + 1.5, 8, ORANGE)
    c.frame(4, 6, 12, 14, 0.8, INK)


def magnifier(c):
    c.line(9.5, 9.5, 14.5, 14.5, 2.4, INK)
    c.disc(6.5, 6.5, 5, INK)
    c.disc(6.5, 6.5, 3.8, LIGHT)


def zoom(c):
    magnifier(c)
    c.rect(4.5, 6, 8.5, 7, INK)
    c.rect(6, 4.5, 7, 8.5, INK)


def zoom_window(c):
    for x in range(0, 16, 3):
        c.rect(x, 0.5, x + 1.6, 1.5, GREY)
        c.rect(x, 14.5, x + 1.6, 15.5, GREY)
        c.rect(0.5, x, 1.5, x + 1.6, GREY)
        c.rect(14.5, x, 15.5, x + 1.6, GREY)
    c.line(9.5, 9.5, 13, 13, 2, INK)
    c.disc(7, 7, 4, INK)
    c.disc(7, 7, 2.9, LIGHT)


def fit(c):
    c.rect(5, 5, 11, 11, BLUE)
    for sx, sy in ((1, 1), (15, 1), (1, 15), (15, 15)):
        dx = 3 if sx == 1 else -3
        dy = 3 if sy == 1 else -3
        c.line(sx, sy, sx + dx, sy, 1.2, INK)
        c.line(sx, sy, sx, sy + dy, 1.2, INK)


def box(c, face=None):
    """A cube in parallel projection; face names the side drawn filled."""
    front = [(2, 6), (10, 6), (10, 14), (2, 14)]
    top = [(2, 6), (6, 2), (14, 2), (10, 6)]
    side = [(10, 6), (14, 2), (14, 10), (10, 14)]
    for name, points in (("front", front), ("top", top), ("right", side)):
        c.polygon(points, BLUE if face == name else PAPER)
    for a, b in ((0, 1), (1, 2), (2, 3), (3, 0)):
        c.line(*front[a], *front[b], 1, INK)
    c.line(2, 6, 6, 2, 1, INK)
    c.line(6, 2, 14, 2, 1, INK)
    c.line(14, 2, 14, 10, 1, INK)
    c.line(14, 2, 10, 6, 1, INK)
    c.line(14, 10, 10, 14, 1, INK)


def ortho(c):
    box(c)
    c.rect(11, 11, 16, 16, PAPER)
    c.frame(11, 11, 16, 16, 0.8, INK)
    c.rect(12.5, 12.5, 14.5, 14.5, BLUE)


def walk(c):
    c.polygon([(3, 9), (5, 7), (7, 8), (6.5, 12), (4, 13)], INK)
    c.disc(5, 14, 1.3, INK)
    c.polygon([(9, 3), (11, 1.5), (13, 2.5), (12.5, 6.5), (10, 7)], INK)
    c.disc(11, 8.3, 1.3, INK)


def workplane(c):
    c.polygon([(1, 12), (5, 5), (15, 5), (11, 12)], LIGHT)
    for t in (0.0, 0.33, 0.66, 1.0):
        c.line(1 + 4 * t, 12 - 7 * t, 11 + 4 * t, 12 - 7 * t, 0.9, INK)
        c.line(1 + 10 * t, 12, 5 + 10 * t, 5, 0.9, INK)


def annotation(c):
    c.line(2, 3, 2, 13, 1, INK)
    c.line(14, 3, 14, 13, 1, INK)
    c.arrow(8, 8, 2.5, 8, 1, RED, 2.5)
    c.arrow(8, 8, 13.5, 8, 1, RED, 2.5)
    c.rect(6, 3, 10, 5.5, ORANGE)


def edges(c):
    front = [(2, 6), (10, 6), (10, 14), (2, 14)]
    for a, b in ((0, 1), (1, 2), (2, 3), (3, 0)):
        c.line(*front[a], *front[b], 1.3, BLUE)
    for a, b in (((2, 6), (6, 2)), ((6, 2), (14, 2)), ((14, 2), (14, 10)), ((14, 2), (10, 6)),
                 ((14, 10), (10, 14))):
        c.line(*a, *b, 1.3, BLUE)


def faces(c):
    box(c, "front")
    c.polygon([(2.5, 5.5), (6, 2.5), (13.5, 2.5), (10, 5.5)], LIGHT)


def material(c):
    c.disc(8, 8, 6.5, (170, 60, 40))
    c.disc(7, 7, 4.5, (210, 110, 80))
    c.disc(6, 5.5, 2, (245, 200, 180))


def script(c):
    c.rect(3, 1, 13, 15, INK)
    c.rect(4, 2, 12, 14, PAPER)
    for y, x1 in ((4, 10), (6.5, 11), (9, 8), (11.5, 10)):
        c.rect(5.5 if y != 9 else 7, y, x1, y + 1, BLUE)


def pane(c):
    c.rect(1, 2, 15, 14, INK)
    c.rect(2, 5, 14, 13, PAPER)
    c.rect(2, 3, 14, 4.2, LIGHT)
    for y in (6.5, 9, 11.5):
        c.rect(3.5, y, 5, y + 1, BLUE)
        c.rect(6, y, 12.5, y + 1, GREY)


def output(c):
    c.rect(1, 2, 15, 14, INK)
    c.rect(2, 3, 14, 13, (30, 34, 40))
    c.line(3.5, 5.5, 6, 8, 1.2, GREEN)
    c.line(6, 8, 3.5, 10.5, 1.2, GREEN)
    c.rect(7.5, 10, 12, 11, PAPER)


def rect_select(c):
    for x in range(1, 15, 3):
        c.rect(x, 2, x + 1.8, 3, INK)
        c.rect(x, 13, x + 1.8, 14, INK)
    for y in range(2, 14, 3):
        c.rect(1, y, 2, y + 1.8, INK)
        c.rect(14, y, 15, y + 1.8, INK)


def vertex(c):
    box(c)
    c.disc(10, 6, 2.4, RED)


def edge(c):
    box(c)
    c.line(2, 6, 10, 6, 2.2, RED)


def face(c):
    box(c)
    c.polygon([(2, 6), (10, 6), (10, 14), (2, 14)], RED)
    c.frame(2, 6, 10, 14, 0.9, INK)


def node(c):
    box(c, "front")
    c.polygon([(2, 6), (6, 2), (14, 2), (10, 6)], BLUE)
    c.polygon([(10, 6), (14, 2), (14, 10), (10, 14)], BLUE)
    c.frame(1, 1, 15, 15, 0.7, RED)


def blank(c):
    pass


ICONS = {
    5000: constrained_orbit, 5001: orbit, 5002: fit, 5003: zoom, 5004: zoom_window, 5006: pan,
    5007: cursor, 5008: walk, 5012: delete, 5014: move, 5020: copy, 5022: pane, 5024: script,
    5025: output, 5026: ortho, 5027: edges, 5028: faces, 5029: material, 5030: workplane,
    5033: annotation, 5034: align_y, 5035: align_x,
}


def view_face(name):
    def draw(c):
        if name == "iso":
            box(c, "front")
            c.polygon([(2, 6), (6, 2), (14, 2), (10, 6)], LIGHT)
            c.polygon([(10, 6), (14, 2), (14, 10), (10, 14)], LIGHT)
            return
        if name in ("front", "top", "right"):
            box(c, name)
            return
        # The hidden sides: the cube seen through, the far side marked by a filled corner.
        box(c)
        corner = {"back": (12, 4), "left": (4, 10), "bottom": (8, 13)}[name]
        c.disc(corner[0], corner[1], 2.2, BLUE)

    return draw


# Cells of the image strips, left to right; a strip is 16 pixels high.
STRIPS = {
    5009: [view_face(n) for n in ("front", "back", "left", "right", "top", "bottom", "iso")],
    5010: [rect_select, cursor, blank, blank, vertex, edge, face, node],
}


def main():
    for icon_id, draw in sorted(ICONS.items()):
        for size in (16, 32):
            canvas = Canvas(size)
            draw(canvas)
            write_png(os.path.join(HERE, "icon%d_%d.png" % (icon_id, size)), size, size, canvas.pixels())
    for strip_id, cells in sorted(STRIPS.items()):
        rows = [[] for _ in range(16)]
        for draw in cells:
            canvas = Canvas(16)
            draw(canvas)
            for y, row in enumerate(canvas.pixels()):
                rows[y] += row
        write_png(os.path.join(HERE, "strip%d.png" % strip_id), 16 * len(cells), 16, rows)


if __name__ == "__main__":
    main()
