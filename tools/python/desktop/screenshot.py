"""The screen's pixels, read with ImageMagick, and what a pixel's colour is."""

import re
import subprocess


class Screenshot:
    """The whole screen as RGB triples."""

    def __init__(self, command=("import", "-silent", "-window", "root", "-depth", "8", "ppm:-")):
        data = subprocess.run(command, capture_output=True, check=True, timeout=30).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.pixels = data[header.end():]

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.pixels[offset:offset + 3])

    def region(self, left, top, right, bottom):
        """Pixels of the half-open rectangle [left, right) x [top, bottom)."""
        return [self.pixel(x, y) for y in range(top, bottom) for x in range(left, right)]

    @classmethod
    def of_file(cls, path):
        """A picture file read the same way, e.g. one of the program's own assets."""
        return cls(("convert", path, "-depth", "8", "ppm:-"))

    def save(self, path):
        with open(path, "wb") as out:
            out.write(b"P6 %d %d 255\n" % (self.width, self.height) + self.pixels)


def is_sky(p):
    r, g, b = p
    return b >= 140 and b >= r + 20


def is_face(p):
    """The classic button face, #C0C0C0."""
    return max(p) - min(p) <= 8 and 176 <= p[0] <= 208


def is_white(p):
    return min(p) >= 250


def is_black(p):
    return max(p) <= 40


def share(pixels, predicate):
    return sum(1 for p in pixels if predicate(p)) / max(1, len(pixels))
