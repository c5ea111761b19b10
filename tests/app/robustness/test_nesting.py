"""Start pressed again and again inside crash and farewell boxes, fifty boxes deep, each
waiting in a loop nested inside the one below; then every box answered, newest first. And
the liveness check these tests rely on: only a running event loop answers the ping."""

import signal
import time

from desktop import (CRASH_BOX, FAREWELL_BOX, WELCOME_BOX, DesktopTestCase, run_tests, tool,
                     wait_for)
from programwindows import ProgramWindows, click_at
from wmprotocol import WindowManagerProtocol

DEPTH = 50
# Every so many levels the newest crash box is answered, so that its crash sequence
# runs nested in the boxes below and ends in a farewell box on top of them.
FAREWELL_EVERY = 5
# A window that misses the first ping gets a second, longer one before it counts as hung.
FIRST_PING = 2.0
SECOND_PING = 10.0


class DeepNesting(DesktopTestCase):
    def setUp(self):
        super().setUp()
        self.wm = WindowManagerProtocol()
        self.addCleanup(self.wm.close)

    def test_fifty_nested_boxes_unwind_and_the_program_goes_on(self):
        program, main, _ = self.start_to_main_window()
        self.wait_painted(main)
        self.windows = ProgramWindows(program)
        self.windows.refresh()

        for _ in range(3 * DEPTH):
            if len(self.windows.boxes()) >= DEPTH:
                break
            self.keep_dialog_away()
            depth = len(self.windows.boxes())
            newest = max(self.windows.boxes(), default=None)
            if depth % FAREWELL_EVERY == FAREWELL_EVERY - 1 and self.is_crash_box(newest):
                self.answer_into_farewell(newest)
            else:
                self.press_start()
            self.assert_answering()
        self.assertGreaterEqual(self.windows.most_open, DEPTH)
        nested = self.windows.seen
        print(f"nested {nested[CRASH_BOX]} crash boxes and {nested[FAREWELL_BOX]} farewell "
              f"boxes, {self.windows.most_open} open at once")

        self.windows.unwind(self.wm, 400, check=self.assert_answering, quiet=3.0)
        self.assertEqual(self.windows.boxes(), [])

        # Still the same program: Start opens its crash box, and the crash runs its course.
        self.press_start()
        self.windows.unwind(self.wm, 30, check=self.assert_answering, quiet=3.0)
        self.assertEqual(self.windows.boxes(), [])
        self.end_with_credit_box(program, main)

    def is_crash_box(self, window):
        return window is not None and self.windows.name(window) == CRASH_BOX

    def assert_answering(self):
        """The main window and the newest box answer the window manager's ping: all
        windows share the one event loop, which runs in the innermost box's loop. Fifty
        boxes deep in the sanitizer build on a loaded machine a slow answer is normal: a
        missed ping is printed, and only a second, longer one missed too fails."""
        boxes = self.windows.boxes()
        for window in [self.windows.main] + ([max(boxes)] if boxes else []):
            if self.wm.ping(window, FIRST_PING) is not None:
                continue
            if window not in self.windows.visible_now():
                continue
            print(f"missed ping: {self.windows.name(window)} gave no answer within "
                  f"{FIRST_PING:.0f} s, {len(boxes)} boxes deep", flush=True)
            if self.wm.ping(window, SECOND_PING) is None and window in self.windows.visible_now():
                self.fail(f"{self.windows.name(window)} answered neither the window manager's "
                          f"ping within {FIRST_PING:.0f} s nor a new one within "
                          f"{SECOND_PING:.0f} s, {len(boxes)} boxes deep")

    def press_start(self):
        """A click on the Start button where it can be seen, else (and on later tries, as a
        jumping strip can evade the click) Enter on the main window, where the button
        keeps the focus. Waits for the new crash box."""
        crash_boxes = self.windows.seen[CRASH_BOX]
        for attempt in range(5):
            place = self.windows.start_button() if attempt == 0 else None
            if place:
                click_at(*place)
            elif self.windows.activate(self.windows.main):
                tool("xdotool", "key", "Return")
            try:
                wait_for(lambda: self.windows.refresh()
                         or self.windows.seen[CRASH_BOX] > crash_boxes, 3, "a new crash box")
                return
            except AssertionError:
                if self.windows.dialog():
                    return  # the main window takes no input until the dialog is dealt with
        self.fail(f"Start pressed five times while {len(self.windows.boxes())} boxes wait, and no "
                  "new crash box: a box must leave the main window usable")

    def answer_into_farewell(self, crash_box):
        farewells = self.windows.seen[FAREWELL_BOX]
        self.assertTrue(self.windows.answer(crash_box, only_if_active=True))
        self.windows.wait_gone(crash_box, 3)
        # A boot tick taking the counter from 99 to 100 keeps the strip jumping without a
        # farewell box until the next press of Start; go on then.
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline and self.windows.seen[FAREWELL_BOX] == farewells:
            time.sleep(0.1)
            self.windows.refresh()

    def keep_dialog_away(self):
        """A boot tick that lands on the dialog's step during a crash shows the error dialog,
        which holds every box open before it; close it, answering only the farewell boxes
        that opened on top of it (a box that takes no answer is one it holds)."""
        self.windows.refresh()
        dialog = self.windows.dialog()
        if not dialog:
            return
        shown = self.windows.dialog_shown_at()
        held = set()
        deadline = time.monotonic() + 30
        while self.windows.dialog():
            self.assertLess(time.monotonic(), deadline, "the error dialog does not close")
            newer = [w for w in self.windows.boxes()
                     if self.windows.appeared_at(w) > shown - 1.0 and w not in held]
            if newer:
                box = max(newer)
                if not (self.windows.answer(box, only_if_active=True)
                        and self.windows.wait_gone(box, 2)):
                    held.add(box)
            else:
                self.wm.request_close(dialog)
                self.windows.wait_gone(dialog, 2)
            self.windows.refresh()


class LivenessCheck(DesktopTestCase):
    def test_only_a_running_event_loop_answers_the_ping(self):
        wm = WindowManagerProtocol()
        self.addCleanup(wm.close)
        program = self.start_program()
        box = program.wait_window(WELCOME_BOX)
        self.assertIsNotNone(wm.ping(box, SECOND_PING))
        program.process.send_signal(signal.SIGSTOP)
        try:
            self.assertIsNone(wm.ping(box, 1.0), "a stopped program answered")
        finally:
            program.process.send_signal(signal.SIGCONT)
        self.assertIsNotNone(wm.ping(box, SECOND_PING), "no answer once it runs again")


if __name__ == "__main__":
    run_tests()
