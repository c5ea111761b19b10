"""The crash demo on a real screen, set off by Enter on a fresh main window."""

import time

from desktop import (APPLICATION_TITLE, CRASH_BOX, CRASH_CAPTION, FAREWELL_BOX, DesktopTestCase,
                     Geometry, Screenshot, is_black, is_face, is_white, managed_windows, press,
                     run_tests, share, wait_for, window_name, window_pid, window_states)

FEATURE_LIST = (96, 112, 96 + 433, 112 + 177)


def generator(seed):
    """The program's random source, restated: draws below n from a 32-bit LCG."""
    state = seed

    def draw_below(n):
        nonlocal state
        state = (state * 134775813 + 1) % 2**32
        return (state * n) >> 32

    return draw_below


def character_cells(seed):
    """Top-left corners of the 200 characters of a press of Start, in client pixels."""
    draw_below = generator(seed)
    cells = []
    for _ in range(200):
        draw_below(256)
        y = draw_below(480)
        cells.append((draw_below(1280) // 2, y))
    return cells


def strip_places():
    """Where a crash tick can leave the strip: one place for each of its 1000 seeds."""
    places = set()
    for seed in range(1000):
        draw_below = generator(seed)
        left = draw_below(640)
        places.add((left, draw_below(480)))
    return places


def outside_feature_list(x, y):
    left, top, right, bottom = FEATURE_LIST
    return not (left <= x < right and top <= y < bottom)


def strip_at(shot, origin, left, top):
    """Whether the strip's top bevel and face show at that place, as far as uncovered."""
    if top + 2 >= 480:
        return False
    columns = [x for x in range(max(0, left + 1), 640)
               if outside_feature_list(x, top) and outside_feature_list(x, top + 2)]
    if len(columns) < 30:
        return False
    bevel = [shot.pixel(origin.x + x, origin.y + top) for x in columns]
    face = [shot.pixel(origin.x + x, origin.y + top + 2) for x in columns]
    return share(bevel, lambda p: min(p) > 230) > 0.9 and share(face, is_face) > 0.9


class CrashSequence(DesktopTestCase):
    def test_enter_on_fresh_window_sets_off_the_crash_demo(self):
        program, main, _ = self.start_to_main_window()
        origin = Geometry(main)
        before = self.wait_painted(main)

        # The Start button has the focus on a fresh window.
        press("Return", window=main)
        crash_box = program.wait_window(CRASH_BOX)
        self.assertEqual(window_name(main), APPLICATION_TITLE, "renamed only after the box")
        answered = press("Return", window=crash_box)

        farewell_box = program.wait_window(FAREWELL_BOX, timeout=10)
        elapsed = time.monotonic() - answered
        self.assertGreaterEqual(elapsed, 0.85, "98 or 99 crash ticks of 10 ms")
        self.assertLessEqual(elapsed, 3.0)
        program.answer(farewell_box)

        after = wait_for(lambda: self.feature_list_shown(origin), 5, "the feature list",
                         interval=0.2)
        self.assert_characters_drawn(before, after, origin)
        self.assertFalse(strip_at(after, origin, -1, 456), "the strip left its place")
        self.assertTrue(any(strip_at(after, origin, *place) for place in strip_places()),
                        "the strip stays where a crash tick put it")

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

    def assert_characters_drawn(self, before, after, origin):
        """Each character's cell is opaque white, so its top-left pixel turns white where
        the sky was not; elsewhere the sky stays as it was."""

        def newly_white_share(cells):
            turned, candidates = 0, 0
            for x, y in cells:
                if not outside_feature_list(x, y):
                    continue
                was = before.pixel(origin.x + x, origin.y + y)
                if is_white(was):
                    continue
                candidates += 1
                turned += is_white(after.pixel(origin.x + x, origin.y + y))
            self.assertGreater(candidates, 50)
            return turned / candidates

        # The strip and the box may cover a few cells; later cells may cross earlier ones.
        self.assertGreater(newly_white_share(character_cells(seed=0)), 0.75)
        self.assertLess(newly_white_share(character_cells(seed=12345)), 0.3,
                        "places no character was drawn at stay as they were")


if __name__ == "__main__":
    run_tests()
