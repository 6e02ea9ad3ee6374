#!/usr/bin/env python3
# Draws the toolbar strips of the document UI resource library as PNG files beside this script.
"""Usage: make_icons.py   (rewrites the PNG files; the library is built from the committed files)

Every picture is drawn on a 16 x 16 grid of units, supersampled and reduced, so the 16 and 32 pixel
icons are the same drawing at two sizes. Only the standard library is used.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))

from icon_canvas import BLUE, Canvas, GREEN, GREY, INK, LIGHT, PAPER, RED, write_png  # noqa: E402


def delete(c):
    c.line(3.5, 3.5, 12.5, 12.5, 2.6, RED)
    c.line(12.5, 3.5, 3.5, 12.5, 2.6, RED)


def properties(c):
    c.rect(2, 1.5, 14, 14.5, INK)
    c.rect(3, 2.5, 13, 13.5, PAPER)
    for y in (5, 8, 11):
        c.rect(4.5, y - 0.6, 6, y + 0.6, BLUE)
        c.rect(7, y - 0.6, 11.5, y + 0.6, GREY)


def import_(c):
    c.rect(2, 9, 14, 14.5, INK)
    c.rect(3, 10, 13, 13.5, LIGHT)
    c.arrow(8, 1, 8, 11, 2.2, GREEN, head=4.0)


def export(c):
    c.rect(2, 9, 14, 14.5, INK)
    c.rect(3, 10, 13, 13.5, LIGHT)
    c.arrow(8, 11.5, 8, 1, 2.2, BLUE, head=4.0)


def strip(path, drawings):
    """One 16 pixel cell per drawing, side by side."""
    cells = []
    for draw in drawings:
        c = Canvas(16)
        draw(c)
        cells.append(c.pixels())
    rows = [sum((cell[y] for cell in cells), []) for y in range(16)]
    write_png(path, 16 * len(cells), 16, rows)


if __name__ == "__main__":
    # Toolbar 2006, the parameter manager: delete, properties, import, export.
    strip(os.path.join(HERE, "toolbar2006.png"), [delete, properties, import_, export])
