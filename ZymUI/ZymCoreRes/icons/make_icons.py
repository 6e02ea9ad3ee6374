#!/usr/bin/env python3
# Draws the pane and ribbon icons of the shell resource library as PNG files beside this script.
"""Usage: make_icons.py   (rewrites the PNG files; the library is built from the committed files)

Every picture is drawn on a 16 x 16 grid of units, supersampled and reduced, so the 16 and 32 pixel
icons are the same drawing at two sizes. Only the standard library is used.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))

from icon_canvas import BLUE, Canvas, GREEN, GREY, INK, ORANGE, PAPER, write_png  # noqa: E402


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


PICTURES = {"output": output, "library": library, "project": project, "properties": properties,
            "export": export}


def main():
    for name, draw in PICTURES.items():
        for size in (16, 32):
            canvas = Canvas(size)
            draw(canvas)
            write_png(os.path.join(HERE, "%s%d.png" % (name, size)), size, size, canvas.pixels())


if __name__ == "__main__":
    main()
