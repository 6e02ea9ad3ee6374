#!/usr/bin/env python3
# Draws the image strips of the shell's tree panes, the project toolbar and the library tools as PNG files.
"""Usage: make_strips.py   (rewrites the PNG files; the library is built from the committed files)

Each image is 16 x 16 pixels drawn on a pixel grid; the strips are the images side by side.
Only the standard library is used.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))

from icon_canvas import write_png  # noqa: E402
CLEAR = (0, 0, 0, 0)


def blank():
    return [[CLEAR] * 16 for _ in range(16)]


def rect(img, x0, y0, x1, y1, colour, fill=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            if edge:
                img[y][x] = colour
            elif fill:
                img[y][x] = fill


def folder():
    img = blank()
    rect(img, 1, 3, 6, 5, (150, 110, 20, 255), (235, 190, 70, 255))
    rect(img, 1, 5, 14, 13, (150, 110, 20, 255), (250, 210, 90, 255))
    return img


def cube():
    img = blank()
    rect(img, 3, 5, 11, 13, (40, 70, 130, 255), (110, 150, 220, 255))
    for i in range(3):
        img[4 - i][4 + i] = (40, 70, 130, 255)
        img[4 - i][12 + i - 0] = (40, 70, 130, 255) if 12 + i < 16 else CLEAR
    rect(img, 6, 2, 14, 2, (40, 70, 130, 255))
    rect(img, 14, 2, 14, 10, (40, 70, 130, 255))
    for i in range(3):
        img[12 - i][12 + i] = (40, 70, 130, 255)
    return img


def document():
    img = blank()
    rect(img, 3, 1, 12, 14, (90, 90, 90, 255), (255, 255, 255, 255))
    for y in (4, 7, 10):
        rect(img, 5, y, 10, y, (120, 120, 120, 255))
    return img


def glyph(kind):
    img = blank()
    ink = (30, 90, 40, 255) if kind in ("plus", "up") else (150, 40, 30, 255)
    if kind == "plus":
        rect(img, 7, 3, 8, 12, ink, ink)
        rect(img, 3, 7, 12, 8, ink, ink)
    elif kind == "minus":
        rect(img, 3, 7, 12, 8, ink, ink)
    elif kind in ("up", "down"):
        for i in range(6):
            y = 4 + i if kind == "up" else 11 - i
            rect(img, 7 - i, y, 8 + i, y, ink, ink)
    return img


def strip(images):
    return [sum((img[y] for img in images), []) for y in range(16)]


def save(name, images):
    write_png(os.path.join(HERE, name), 16 * len(images), 16, strip(images))


if __name__ == "__main__":
    # Tree images: 0 document, 1 the root "Models", 2 document, 3 an element.
    tree = [document(), folder(), document(), cube()]
    save("tree177.png", tree)
    save("tree178.png", tree)
    # Project toolbar commands 135 to 138.
    save("toolbar170.png", [glyph("plus"), glyph("minus"), glyph("up"), glyph("down")])
    # Library tools: image 0 is the icon of a file without its own bitmap.
    save("strip316.png", [cube()])
