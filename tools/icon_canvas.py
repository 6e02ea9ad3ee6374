#!/usr/bin/env python3
# Drawing helpers of the resource libraries' icon scripts: a supersampled canvas in units of 1/16 of
# its side, the house colours, and a PNG writer. Only the standard library is used.
"""Imported by the make_*.py scripts beside each resource library's icons."""

import math
import struct
import zlib

SUPER = 4  # supersampling factor per axis


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


class Canvas:
    """A square picture in units of 1/16 of its side; shapes are painted in order over each other."""

    def __init__(self, size):
        self.size = size
        self.n = size * SUPER
        self.scale = self.n / 16.0
        self.px = [[(0, 0, 0, 0)] * self.n for _ in range(self.n)]

    def _fill(self, inside, colour):
        r, g, b = colour
        for y in range(self.n):
            uy = (y + 0.5) / self.scale
            row = self.px[y]
            for x in range(self.n):
                if inside((x + 0.5) / self.scale, uy):
                    row[x] = (r, g, b, 255)

    def rect(self, x0, y0, x1, y1, colour):
        self._fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, colour)

    def frame(self, x0, y0, x1, y1, width, colour):
        self._fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1 and
                   not (x0 + width < x < x1 - width and y0 + width < y < y1 - width), colour)

    def disc(self, cx, cy, radius, colour):
        self._fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2, colour)

    def ring(self, cx, cy, radius, width, colour, rx=None):
        rx = rx or radius
        ry = radius

        def inside(x, y):
            d = math.sqrt(((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2) * ry
            return abs(d - ry) <= width / 2.0

        self._fill(inside, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            px, py = x0 + t * dx, y0 + t * dy
            return (x - px) ** 2 + (y - py) ** 2 <= (width / 2.0) ** 2

        self._fill(inside, colour)

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        self._fill(inside, colour)

    def arrow(self, x0, y0, x1, y1, width, colour, head=3.0):
        angle = math.atan2(y1 - y0, x1 - x0)
        bx, by = x1 - head * math.cos(angle), y1 - head * math.sin(angle)
        self.line(x0, y0, bx, by, width, colour)
        nx, ny = -math.sin(angle) * head * 0.6, math.cos(angle) * head * 0.6
        self.polygon([(x1, y1), (bx + nx, by + ny), (bx - nx, by - ny)], colour)

    def pixels(self):
        """The supersampled picture reduced to its size, alpha-weighted."""
        out = []
        for y in range(self.size):
            row = []
            for x in range(self.size):
                r = g = b = a = 0
                for sy in range(SUPER):
                    for sx in range(SUPER):
                        pr, pg, pb, pa = self.px[y * SUPER + sy][x * SUPER + sx]
                        r += pr * pa
                        g += pg * pa
                        b += pb * pa
                        a += pa
                if a:
                    row.append((r // a, g // a, b // a, a // (SUPER * SUPER)))
                else:
                    row.append((0, 0, 0, 0))
            out.append(row)
        return out


INK = (40, 48, 64)
BLUE = (40, 110, 200)
LIGHT = (150, 190, 235)
RED = (205, 50, 45)
GREEN = (60, 150, 70)
ORANGE = (225, 140, 30)
GREY = (130, 136, 145)
PAPER = (250, 250, 245)
