"""The boot sequence on a real screen: its timing and the error dialog it opens."""

import time

from desktop import (ERROR_DIALOG, DesktopTestCase, Geometry, Screenshot, click, is_face, press,
                     run_tests, share, wait_for)

OPTION_BOXES = ["Ohne Grafik isses doof!", "Abgesichert", "Gute Idee", "NoTriberLoad"]


def status_line(shot, origin):
    return shot.region(origin.x + 112, origin.y + 216, origin.x + 497, origin.y + 241)


def info_box(shot, origin):
    return shot.region(origin.x + 496, origin.y + 8, origin.x + 633, origin.y + 113)


class BootSequence(DesktopTestCase):
    def test_error_dialog_at_26_seconds_answered_by_keyboard_and_mouse(self):
        program, main, answered = self.start_to_main_window()
        origin = Geometry(main)
        # Ticks are never early, so the times have lower bounds; a loaded machine delays
        # them, so only the waits' limits bound them, to catch a boot sequence that stopped.
        wait_for(lambda: share(status_line(Screenshot(), origin), is_face) > 0.5, 15,
                 "the status line at step 1", interval=0.1)

        dialog = program.wait_window(ERROR_DIALOG, timeout=60)
        elapsed = time.monotonic() - answered
        self.assertGreaterEqual(elapsed, 25.7)

        # The keyboard: the focus starts in the list of causes, and Tab walks the buttons
        # in their order: "Schon gut", then "Registry neu schreiben".
        press("Tab", "Tab", "space", window=dialog)
        warning = program.wait_window("Was? Neu schreiben?")
        program.answer(warning)
        self.assertIn(dialog, program.windows(), "that answer keeps the dialog open")
        # Back on that button; past the last two buttons and the first option to
        # "Abgesichert".
        press("Tab", "Tab", "Tab", "Tab", "space", window=dialog)

        # The mouse: "Schon gut". Its own box comes first, then the ticked option's.
        dialog_area = Geometry(dialog)
        click(dialog_area.x + 8 + 37, dialog_area.y + 272 + 12)
        right_answer = program.wait_window("Super!")
        self.assertEqual(program.windows("Abgesichert"), [])
        program.answer(right_answer)
        option_box = program.wait_window("Abgesichert")
        self.assertIn(dialog, program.windows(), "the dialog closes after the options' boxes")
        program.answer(option_box)
        program.wait_gone(dialog)
        closed = time.monotonic()
        for caption in OPTION_BOXES:
            self.assertEqual(program.windows(caption), [], f'no box "{caption}" left open')

        # Loading goes on with the status line, and 8 s after the dialog closed (step 68) the
        # line gives way to the "KI Info" box.
        self.assertGreater(share(status_line(Screenshot(), origin), is_face), 0.5)
        # A windowed control: opaque, in the button face, over the sky.
        wait_for(lambda: share(info_box(Screenshot(), origin), is_face) > 0.6, 30,
                 'the "KI Info" box', interval=0.1)
        self.assertGreaterEqual(time.monotonic() - closed, 7.5)
        self.assertLess(share(status_line(Screenshot(), origin), is_face), 0.2,
                        "the status line is hidden at step 68")

        self.end_with_credit_box(program, main)


if __name__ == "__main__":
    run_tests()
