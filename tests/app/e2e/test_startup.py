"""Start-up and shutdown of the real program under a window manager."""

import signal
import time

from desktop import (CREDIT_BOX, WELCOME_BOX, DesktopTestCase, Geometry, is_face, is_sky,
                     run_tests, search, share)


class StartupAndShutdown(DesktopTestCase):
    def test_welcome_box_then_main_window_then_credit_box(self):
        program = self.start_program()
        box = program.wait_window(WELCOME_BOX)
        # The box waits for an answer; however long it waits, no form may show meanwhile.
        time.sleep(1.5)
        for window in program.windows():
            if window != box:
                geometry = Geometry(window)
                self.assertFalse(
                    geometry.on_screen() and geometry.width * geometry.height > 4,
                    f"window {window} ({geometry.width}x{geometry.height}) visible before the "
                    "welcome box was answered")

        program.answer(box)
        main = program.wait_main_window()
        geometry = Geometry(main)
        self.assertEqual((geometry.width, geometry.height), (640, 480))
        self.assertEqual((geometry.frame_x, geometry.frame_y), (85, 75),
                         "the window's outer top-left corner is at a fixed place")

        shot = self.wait_painted(main)
        x, y = geometry.x, geometry.y
        self.assertGreater(share(shot.region(x, y, x + 640, y + 200), is_sky), 0.6)
        # Below the status line's place the sky goes on down to the strip.
        self.assertGreater(share(shot.region(x, y + 250, x + 640, y + 440), is_sky), 0.6)
        # The strip: only its top bevel and face show; the Start button lies at its left end.
        strip_face = shot.region(x + 60, y + 458, x + 640, y + 480)
        self.assertGreater(share(strip_face, is_face), 0.99)
        bevel = shot.region(x, y + 456, x + 640, y + 457)
        self.assertGreater(share(bevel, lambda p: min(p) > 230), 0.95, "top bevel is light")
        self.assertLess(share(shot.region(x + 2, y + 459, x + 56, y + 480), is_face), 0.95,
                        "the Start button shows its glyph, caption and bevel")

        self.end_with_credit_box(program, main)

    def test_session_end_signals_end_at_once_without_credit_box(self):
        cases = [
            ("SIGTERM on the main window", signal.SIGTERM, True),
            ("SIGHUP on the main window", signal.SIGHUP, True),
            ("SIGINT on the main window", signal.SIGINT, True),
            ("SIGTERM while the welcome box waits", signal.SIGTERM, False),
        ]
        for name, signum, answer_welcome_box in cases:
            with self.subTest(name):
                program = self.start_program()
                box = program.wait_window(WELCOME_BOX)
                if answer_welcome_box:
                    program.answer(box)
                    self.wait_painted(program.wait_main_window())

                program.process.send_signal(signum)
                sent = time.monotonic()
                credit_box_seen = False
                # Only a hang takes this long; a loaded machine may need a while.
                while program.running() and time.monotonic() - sent < 20.0:
                    credit_box_seen |= bool(search(pid=program.pid, title=CREDIT_BOX))
                    time.sleep(0.02)
                self.assertFalse(program.running(), "still running 20 s after the signal")
                self.assertEqual(program.process.wait(), 0, program.stderr())
                self.assertFalse(credit_box_seen)


if __name__ == "__main__":
    run_tests()
