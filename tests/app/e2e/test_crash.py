"""The crash demo on a real screen, set off by Enter on a fresh main window."""

import time

from desktop import (APPLICATION_TITLE, CRASH_BOX, CRASH_CAPTION, FAREWELL_BOX, DesktopTestCase,
                     Geometry, Screenshot, is_black, is_face, is_white, managed_windows, press,
                     run_tests, share, wait_for, window_name, window_pid, window_states)

# Rectangles are (left, top, right, bottom) in the main window's client pixels, right
# and bottom excluded.
FEATURE_LIST = (96, 112, 96 + 433, 112 + 177)
# What the program's random source, fresh at start-up, draws first: the top-left corners
# of the first three characters' cells.
FIRST_CELLS = [(551, 15), (429, 131), (238, 77)]
# Where the strip stands before the first crash tick, as far as it shows: its left edge,
# at -1, lies outside the client area.
STRIP_AT_START = (0, 456)
STRIP_HEIGHT = 28
# The shortest run of the strip's top bevel that find_strip takes for the strip.
MIN_STRIP_RUN = 30


def inside(rectangles, x, y):
    return any(left <= x < right and top <= y < bottom for left, top, right, bottom in rectangles)


def client_rectangle(window, origin, margin=8):
    """A window's frame, with a margin for its border, in the main window's client pixels."""
    area = Geometry(window)
    return (area.frame_x - margin - origin.x, area.frame_y - margin - origin.y,
            area.x + area.width + margin - origin.x, area.y + area.height + margin - origin.y)


def is_bevel(p):
    return min(p) > 230


def find_strip(shot, origin, covered=()):
    """(left, top, exact) of the strip, read off the screen. At any place the strip
    reaches past the client area's right edge, so its top bevel, with face two rows
    below, runs from its left edge to that edge; the Start button lies below both rows.
    Columns the covered rectangles hide are passed over; when the run ends next to one,
    the left edge may lie under it and is not exact. None when there is no such run."""
    for top in range(480):
        rows = [top] + ([top + 2] if top + 2 < 480 else [])
        x, seen, next_to_hidden = 639, 0, False
        while x >= 0:
            if any(inside(covered, x, y) for y in rows):
                next_to_hidden = True
                x -= 1
                continue
            face_below = len(rows) == 1 or is_face(shot.pixel(origin.x + x, origin.y + top + 2))
            if not (is_bevel(shot.pixel(origin.x + x, origin.y + top)) and face_below):
                break
            next_to_hidden = False
            seen += 1
            x -= 1
        if seen >= MIN_STRIP_RUN:
            return max(x + 1, 0), top, x < 0 or not next_to_hidden
    return None


class CrashSequence(DesktopTestCase):
    def test_enter_on_fresh_window_sets_off_the_crash_demo(self):
        program, main, _ = self.start_to_main_window()
        origin = Geometry(main)
        before = self.wait_painted(main)
        self.assertEqual(find_strip(before, origin), STRIP_AT_START + (True,))

        # The Start button has the focus on a fresh window.
        press("Return", window=main)
        crash_box = program.wait_window(CRASH_BOX)
        self.assertEqual(window_name(main), APPLICATION_TITLE, "renamed only after the box")
        answered = press("Return", window=crash_box)

        # Only a hang is too long: a loaded machine delays the ticks.
        farewell_box = program.wait_window(FAREWELL_BOX, timeout=60)
        elapsed = time.monotonic() - answered
        self.assertGreaterEqual(elapsed, 0.85, "98 or 99 crash ticks of 10 ms")
        farewell = client_rectangle(farewell_box, origin)

        def read_screen():
            shot = Screenshot()
            strip = find_strip(shot, origin, [farewell])
            if strip is None:
                # Placed far right, the strip shows only a sliver at the right edge, too
                # narrow to be read; at its old place it would show whole.
                strip_area = (640 - MIN_STRIP_RUN, 0, 640, 480)
            else:
                left, top, _ = strip
                strip_area = (left, top, 640, top + STRIP_HEIGHT)
            return shot, strip, strip_area

        def settled():
            # Under load the X server can show the sky where the crash box or the strip
            # stood a moment longer, until the main window's repaint arrives.
            reading = read_screen()
            shot, _, strip_area = reading
            covered = [strip_area, farewell, (0, STRIP_AT_START[1], 640, 480)]
            cells = [(x, y) for x, y in FIRST_CELLS if not inside(covered, x, y)]
            return reading if all(is_white(shot.pixel(origin.x + x, origin.y + y)) for x, y in cells) else None

        try:
            at_farewell, strip, strip_area = wait_for(settled, 15, "the first characters", interval=0.2)
        except AssertionError:
            at_farewell, strip, strip_area = read_screen()  # the checks below say what is wrong
        if strip is not None:
            left, top, exact = strip
            self.assertNotEqual((left, top), STRIP_AT_START, "the strip left its place")
        self.assert_characters_drawn(before, at_farewell, origin, [strip_area, farewell])
        program.answer(farewell_box)

        after = wait_for(lambda: self.feature_list_shown(origin), 15, "the feature list",
                         interval=0.2)
        # The timer is off: the strip stays where the last tick put it.
        final = find_strip(after, origin, [FEATURE_LIST])
        if strip is None:
            self.assertIsNone(final, "the strip stays at the right edge")
        else:
            self.assertIsNotNone(final, "the strip is in the client area")
            self.assertEqual(final[1], top)
            if exact and final[2]:
                self.assertEqual(final[0], left)
        time.sleep(0.5)
        self.assertEqual(find_strip(Screenshot(), origin, [FEATURE_LIST]), final)

        self.assertEqual(window_name(main), CRASH_CAPTION)
        clients = [w for w in managed_windows() if window_pid(w) == program.pid]
        self.assertIn(main, clients)
        on_taskbar = [w for w in clients if "_NET_WM_STATE_SKIP_TASKBAR" not in window_states(w)]
        self.assertEqual([window_name(w) for w in on_taskbar], [APPLICATION_TITLE])

        self.end_with_credit_box(program, main)

    def feature_list_shown(self, origin):
        shot = Screenshot()
        left, top, right, bottom = FEATURE_LIST
        inside = shot.region(origin.x + left + 4, origin.y + top + 4, origin.x + right - 4,
                             origin.y + bottom - 4)
        return shot if share(inside, is_white) > 0.6 and share(inside, is_black) > 0.01 else None

    def assert_characters_drawn(self, before, after, origin, covered):
        """Each character's cell is opaque white, so characters show as white cells on
        the sky; the sky between them stays as it was. Compared where neither the strip,
        at its old place or its new one, nor the covered rectangles lie."""
        covered = covered + [(0, STRIP_AT_START[1], 640, 480)]

        first = [(x, y) for x, y in FIRST_CELLS if not inside(covered, x, y)]
        self.assertTrue(first, "at least one of the first characters is uncovered")
        for x, y in first:
            self.assertTrue(is_white(after.pixel(origin.x + x, origin.y + y)),
                            f"the cell of a first character at ({x}, {y})")

        changed, turned_white, area = 0, 0, 0
        for y in range(0, 480, 2):
            for x in range(0, 640, 2):
                if inside(covered, x, y):
                    continue
                area += 1
                was = before.pixel(origin.x + x, origin.y + y)
                now = after.pixel(origin.x + x, origin.y + y)
                if was != now:
                    changed += 1
                    turned_white += is_white(now) and not is_white(was)
        # 200 cells of about 6 x 13 pixels, some crossing others; at most 16 x 13 each.
        self.assertGreater(turned_white, area * 0.015, "characters appear on the sky")
        self.assertLess(changed, area * 0.15, "the sky between the characters stays")


if __name__ == "__main__":
    run_tests()
