#!/usr/bin/env python3
# Draws the pane and ribbon icons of the shell resource library as PNG files beside this script.
"""Usage: make_icons.py   (rewrites the PNG files; the library is built from the committed files)

Every picture is drawn on a 16 x 16 grid of units, supersampled and reduced, so the 16 and 32 pixel
icons are the same drawing at two sizes. Those are the high-colour forms; each pane icon also gets a
16-colour form (<name>16c.png: the 16 pixel picture in the 16 standard colours, each pixel opaque or
clear), the small icon shown when high-colour icons are off. The menu image collection is two strips
of 16 pixel cells in the order of its toolbar: menu179.png in 16 colours, menu180.png in high colour.
Only the standard library is used.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))

from icon_canvas import BLUE, Canvas, GREEN, GREY, INK, LIGHT, ORANGE, PAPER, RED, write_png  # noqa: E402


def output(c):
    c.rect(1, 2, 15, 14, PAPER)
    c.frame(1, 2, 15, 14, 1, INK)
    for y in (5, 8, 11):
        c.line(3.5, y, 12.5, y, 1.2, GREY)


def library(c):
    for i, colour in enumerate((BLUE, GREEN, ORANGE)):
        x = 2 + i * 4.2
        c.rect(x, 2, x + 3.4, 14, colour)
        c.frame(x, 2, x + 3.4, 14, 0.8, INK)


def project(c):
    c.rect(1, 4, 7, 6, ORANGE)
    c.rect(1, 5.5, 15, 14, ORANGE)
    c.frame(1, 5.5, 15, 14, 0.9, INK)


def properties(c):
    c.rect(1, 1, 15, 15, PAPER)
    c.frame(1, 1, 15, 15, 1, INK)
    for y in (4.5, 8, 11.5):
        c.rect(3, y - 1, 6, y + 1, BLUE)
        c.line(7.5, y, 13, y, 1.2, GREY)


def export(c):
    c.rect(2, 1, 11, 15, PAPER)
    c.frame(2, 1, 11, 15, 1, INK)
    c.arrow(6, 8, 15, 8, 2, GREEN, head=4.0)


def run(c):
    # The script pane's Run tool: a full-strength green play mark, unlike a disabled tool's grey.
    c.polygon(((3.5, 1.5), (14.5, 8), (3.5, 14.5)), INK)
    c.polygon(((4.6, 3.4), (12.4, 8), (4.6, 12.6)), GREEN)


def windows(c):
    for x, y, title in ((1, 2, BLUE), (6, 6, GREEN)):
        c.rect(x, y, x + 9, y + 8, PAPER)
        c.rect(x, y, x + 9, y + 2.2, title)
        c.frame(x, y, x + 9, y + 8, 0.9, INK)


def cut(c):
    c.line(5, 1.5, 10.5, 10, 1.3, GREY)
    c.line(11, 1.5, 5.5, 10, 1.3, GREY)
    c.ring(4.5, 12, 2.4, 1.3, RED)
    c.ring(11.5, 12, 2.4, 1.3, RED)


def copy(c):
    for x, y in ((1.5, 1.5), (6, 5.5)):
        c.rect(x, y, x + 8, y + 9.5, PAPER)
        c.frame(x, y, x + 8, y + 9.5, 0.9, INK)
        for ly in (y + 3, y + 5.5):
            c.line(x + 2, ly, x + 6, ly, 0.9, BLUE)


def paste(c):
    c.rect(1.5, 2.5, 11.5, 15, ORANGE)
    c.frame(1.5, 2.5, 11.5, 15, 0.9, INK)
    c.rect(4, 1, 9, 4, GREY)
    c.rect(7, 6, 14.5, 15, PAPER)
    c.frame(7, 6, 14.5, 15, 0.9, INK)
    for y in (9, 11.5):
        c.line(8.8, y, 12.8, y, 0.9, LIGHT)


PICTURES = {"output": output, "library": library, "project": project, "properties": properties,
            "export": export, "run": run}
# The panes' icons, which also have a 16-colour form.
PANES = ("output", "library", "project", "properties")
# The menu image collection, in the order of its toolbar: the windows dialog, Cut, Copy, Paste.
MENU_IMAGES = (windows, cut, copy, paste)

# The 16 standard colours of a 4-bit picture.
PALETTE_16 = ((0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
              (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
              (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255))


def sixteen_colours(pixels):
    """The picture with each pixel opaque in its nearest standard colour, or clear."""
    def nearest(r, g, b):
        return min(PALETTE_16, key=lambda p: (p[0] - r) ** 2 + (p[1] - g) ** 2 + (p[2] - b) ** 2)

    return [[(0, 0, 0, 0) if a < 128 else nearest(r, g, b) + (255,) for r, g, b, a in row]
            for row in pixels]


def strip(pictures):
    return [sum((picture[y] for picture in pictures), []) for y in range(16)]


def main():
    for name, draw in PICTURES.items():
        for size in (16, 32):
            canvas = Canvas(size)
            draw(canvas)
            write_png(os.path.join(HERE, "%s%d.png" % (name, size)), size, size, canvas.pixels())
            if size == 16 and name in PANES:
                write_png(os.path.join(HERE, "%s16c.png" % name), size, size,
                          sixteen_colours(canvas.pixels()))
    cells = []
    for draw in MENU_IMAGES:
        canvas = Canvas(16)
        draw(canvas)
        cells.append(canvas.pixels())
    write_png(os.path.join(HERE, "menu180.png"), 16 * len(cells), 16, strip(cells))
    write_png(os.path.join(HERE, "menu179.png"), 16 * len(cells), 16,
              strip([sixteen_colours(cell) for cell in cells]))


if __name__ == "__main__":
    main()
