"""The main window at twice the pixel density: twice as large, its pictures enlarged by
whole pixels, its texts drawn at the finer resolution, every control in its place."""

import os
import re

from desktop import DesktopTestCase, Geometry, Screenshot, is_face, is_sky, run_tests, share, tool, wait_for

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets")
SCALE = 2
# Rows of the picture above the status line: sky with the edges of several clouds.
SKY_ROWS = 200
STATUS_LINE = (112, 216, 112 + 385, 216 + 25)
START_BUTTON = (2, 459, 2 + 54, 459 + 22)


def blocks(shot, origin, left, top, right, bottom):
    """The SCALE x SCALE blocks of device pixels, one per picture pixel of the rectangle
    [left, right) x [top, bottom) of the client area (in picture pixels)."""
    for y in range(top, bottom):
        for x in range(left, right):
            dx, dy = origin.x + SCALE * x, origin.y + SCALE * y
            yield (x, y), [shot.pixel(dx + i, dy + j) for j in range(SCALE) for i in range(SCALE)]


def is_opaque_text(p):
    return p == (0, 0, 0)


def icon_images_of(window):
    """The icons the program hands the window manager, as (width, height, RGB list)."""
    output = tool("xprop", "-id", str(window), "-notype", "32c", "_NET_WM_ICON")
    values = [int(v) for v in re.findall(r"\d+", output.partition("=")[2])]
    images = []
    while len(values) >= 2:
        width, height = values[0], values[1]
        argb = values[2:2 + width * height]
        images.append((width, height, [((v >> 16) & 255, (v >> 8) & 255, v & 255) for v in argb]))
        values = values[2 + width * height:]
    return images


class TwiceTheDensity(DesktopTestCase):
    def test_scaled_by_whole_pixels_with_sharp_text(self):
        cases = [
            ("one factor for the whole program", {"QT_SCALE_FACTOR": "2"}),
            ("a factor for the screen", {"QT_SCREEN_SCALE_FACTORS": "2"}),
        ]
        for name, env in cases:
            with self.subTest(name):
                self.check_main_window(env)

    def check_main_window(self, env):
        program, main, _ = self.start_to_main_window(env)
        geometry = Geometry(main)
        self.assertEqual((geometry.width, geometry.height), (640 * SCALE, 480 * SCALE))

        def status_line_shown():
            shot = Screenshot()
            left, top, right, bottom = STATUS_LINE
            texts = [p for _, block in blocks(shot, geometry, left + 4, top + 4, right - 4, bottom - 4)
                     for p in block]
            return shot if share(texts, is_opaque_text) > 0.02 else None

        # The status line shows at the first boot step, half a second in.
        shot = wait_for(status_line_shown, 30, "the status line", interval=0.2)

        # The sky: every device pixel is the picture pixel it enlarges, not a blend.
        sky = Screenshot.of_file(os.path.join(ASSETS, "background.bmp"))
        colours = set(sky.region(0, 0, 640, SKY_ROWS))
        self.assertGreater(len(colours), 20, "the rows compared hold cloud edges, not flat sky")
        for (x, y), block in blocks(shot, geometry, 0, 0, 640, SKY_ROWS):
            if block != [sky.pixel(x, y)] * SCALE * SCALE:
                self.fail(f"picture pixel ({x}, {y}) {sky.pixel(x, y)} shows as {block}")

        # The strip keeps its place: its top bevel is the two device rows at 2 x 456.
        def row(y):
            return shot.region(geometry.x + 120, geometry.y + y, geometry.x + 1280, geometry.y + y + 1)

        self.assertGreater(share(row(911), is_sky), 0.95)
        for y in (912, 913):
            self.assertGreater(share(row(y), lambda p: min(p) > 230), 0.95, f"bevel row {y}")
        for y in range(914, 918):
            self.assertGreater(share(row(y), is_face), 0.99, f"strip face row {y}")

        # The Start glyph is the asset enlarged by whole pixels, somewhere on the button.
        self.assertIsNotNone(self.find_glyph(shot, geometry), "no whole-pixel Start glyph on the button")

        # Texts are drawn at the finer resolution: an enlarged 96-dpi text would consist of
        # uniform blocks only, while strokes drawn for the denser screen split many of them.
        for name, (left, top, right, bottom) in (("status line", STATUS_LINE), ("Start", START_BUTTON)):
            with_text = [block for _, block in blocks(shot, geometry, left + 4, top + 4, right - 4,
                                                      min(bottom, 480) - 3)
                         if any(map(is_opaque_text, block))]
            self.assertGreater(len(with_text), 30, f"no text on the {name}")
            split = sum(1 for block in with_text if len(set(block)) > 1)
            self.assertGreater(split / len(with_text), 0.2, f"{name} text looks enlarged, not drawn")

        # The window manager gets the icon in sizes for the denser screen, none of them blurred.
        icon = Screenshot.of_file(os.path.join(ASSETS, "icon.png"))
        images = icon_images_of(main)
        self.assertIn(32 * SCALE, [width for width, _, _ in images])
        for width, height, pixels in images:
            factor = width // icon.width
            expected = [icon.pixel(x // factor, y // factor) for y in range(height) for x in range(width)]
            self.assertEqual(pixels, expected, f"the {width} x {height} icon is not a whole-pixel enlargement")

        self.end_with_credit_box(program, main)

    @staticmethod
    def find_glyph(shot, geometry):
        glyph = Screenshot.of_file(os.path.join(ASSETS, "startglyph.bmp"))
        transparent = glyph.pixel(0, glyph.height - 1)
        opaque = [(x, y, glyph.pixel(x, y)) for y in range(glyph.height) for x in range(glyph.width)
                  if glyph.pixel(x, y) != transparent]
        left, top, right, bottom = START_BUTTON
        for gy in range(top, bottom - glyph.height + 1):
            for gx in range(left, right - glyph.width + 1):
                if all(block == [colour] * SCALE * SCALE
                       for x, y, colour in opaque
                       for _, block in blocks(shot, geometry, gx + x, gy + y, gx + x + 1, gy + y + 1)):
                    return gx, gy
        return None


if __name__ == "__main__":
    run_tests()
