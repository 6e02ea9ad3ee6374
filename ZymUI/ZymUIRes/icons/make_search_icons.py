#!/usr/bin/env python3
# Draws the search box's two button images (5031 search, 5032 clear) beside this script.
"""Usage: make_search_icons.py   (rewrites icon5031_16.png and icon5032_16.png)"""

import os

from make_icons import HERE, INK, LIGHT, GREY, Canvas, write_png


def search(c):
    c.line(9.5, 9.5, 14, 14, 2.2, INK)
    c.disc(6.5, 6.5, 4.6, INK)
    c.disc(6.5, 6.5, 3.4, LIGHT)


def clear(c):
    c.disc(8, 8, 6.5, GREY)
    c.line(5.2, 5.2, 10.8, 10.8, 1.8, (255, 255, 255))
    c.line(10.8, 5.2, 5.2, 10.8, 1.8, (255, 255, 255))


def main():
    for icon_id, draw in ((5031, search), (5032, clear)):
        canvas = Canvas(16)
        draw(canvas)
        write_png(os.path.join(HERE, "icon%d_16.png" % icon_id), 16, 16, canvas.pixels())


if __name__ == "__main__":
    main()
