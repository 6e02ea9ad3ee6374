#!/usr/bin/env python3
# Draws the procedural element editor's button strip (bitmap 2004: twelve cells of 16 x 15) beside
# this script.
"""Usage: make_editor_strip.py   (rewrites strip2004.png)"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))

from icon_canvas import BLUE, GREEN, GREY, INK, LIGHT, ORANGE, PAPER, RED, Canvas, write_png  # noqa: E402


def page(c):
    c.polygon([(3, 1), (10, 1), (13, 4), (13, 15), (3, 15)], INK)
    c.polygon([(4, 2), (9.5, 2), (12, 4.5), (12, 14), (4, 14)], PAPER)


def new(c):
    page(c)
    c.line(6, 7, 10, 7, 1, GREY)
    c.line(6, 10, 10, 10, 1, GREY)


def open_file(c):
    c.polygon([(1, 4), (6, 4), (7, 5.5), (14, 5.5), (14, 14), (1, 14)], ORANGE)
    c.polygon([(3, 8), (15.5, 8), (13.5, 14), (1, 14)], (245, 200, 90))


def disk(c):
    c.rect(2, 2, 14, 14, BLUE)
    c.rect(4.5, 2, 11.5, 6.5, PAPER)
    c.rect(4, 9, 12, 14, LIGHT)


def cut(c):
    c.line(4, 2, 10.5, 10, 1.4, INK)
    c.line(12, 2, 5.5, 10, 1.4, INK)
    c.ring(4.5, 12, 2.2, 1.2, RED)
    c.ring(11.5, 12, 2.2, 1.2, RED)


def copy(c):
    c.frame(2, 1, 10, 11, 1, INK)
    c.rect(6, 5, 14, 15, INK)
    c.rect(7, 6, 13, 14, PAPER)


def paste(c):
    c.rect(2, 2, 12, 15, ORANGE)
    c.rect(5, 1, 9, 3.5, GREY)
    c.rect(7, 6, 14.5, 15, INK)
    c.rect(8, 7, 13.5, 14, PAPER)


def save_as(c):
    disk(c)
    c.line(9, 13, 14.5, 7.5, 1.6, RED)


def blank(c):
    pass


def add(c):
    c.line(8, 3, 8, 13, 2.6, GREEN)
    c.line(3, 8, 13, 8, 2.6, GREEN)


def delete(c):
    c.line(4, 4, 12, 12, 2.4, RED)
    c.line(12, 4, 4, 12, 2.4, RED)


def undo(c):
    c.line(13, 13, 13, 7, 1.8, BLUE)
    c.arrow(13, 7, 2, 7, 1.8, BLUE, head=4.0)


def redo(c):
    c.line(3, 13, 3, 7, 1.8, BLUE)
    c.arrow(3, 7, 14, 7, 1.8, BLUE, head=4.0)


CELLS = [new, open_file, disk, cut, copy, paste, save_as, blank, add, delete, undo, redo]


def main():
    rows = [[] for _ in range(15)]
    for draw in CELLS:
        canvas = Canvas(16)
        draw(canvas)
        for y, row in enumerate(canvas.pixels()[:15]):
            rows[y] += row
    write_png(os.path.join(HERE, "strip2004.png"), 16 * len(CELLS), 15, rows)


if __name__ == "__main__":
    main()
