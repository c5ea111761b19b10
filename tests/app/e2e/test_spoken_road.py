"""What a screen reader speaks: Orca itself, on a private accessibility bus, along the
whole road in one run of the program, driven by keys, and what it spoke at each moment."""

import sys
import tempfile

import atspi
import screenreader
from desktop import CRASH_BOX, ERROR_DIALOG, FAREWELL_BOX, press, run_tests, wait_for
from heard import (BOOT_JOKES, BOOT_VALUES, CALM_VALUES, CRASH_VALUES, DIALOG_BUTTONS,
                   DIALOG_OPTIONS, DIALOG_TEXTS, ERROR_CAPTION, LOADED_CAPTION, START_CAPTION,
                   HeardTestCase, info_box_reading, is_announcement)

bus = None


def setUpModule():
    global bus
    bus = atspi.AccessibilityBus()


def tearDownModule():
    if bus is not None:
        bus.stop()


class SpokenRoad(HeardTestCase):
    def spoken(self, wanted, timeout=30):
        """Waits for Orca to speak a line with that text, and returns it."""
        return self.reader.wait_spoken(wanted, timeout)

    def announced(self, text, timeout=30):
        """Waits for Orca to speak the text as an announcement: a notification."""
        return self.reader.wait_spoken(lambda line: is_announcement(line, text), timeout,
                                       f"the announcement {text!r}")

    def focus_after_tab(self, focusable, timeout=30):
        """Waits for what Orca speaks of the focus after its echo of the Tab just pressed:
        under load, what it says of an earlier focus can still come after the press."""
        def heard():
            lines = self.reader.since_mark()
            echo = next((i for i, line in enumerate(lines) if line.strip() == "tab"), None)
            if echo is None:
                return None
            return next((line for line in lines[echo + 1:] if line.startswith(tuple(focusable))), None)

        return wait_for(heard, timeout, "the focus after Tab")

    def test_the_whole_road_as_orca_speaks_it(self):
        """One run from the welcome box to the credit box, driven by keys where a key
        closes no window, and what Orca speaks at each moment."""
        # Orca 48 takes Qt's own announcements, but drops the one made just before the
        # crash box appears (the new values); Orca 43 hears each as a notification.
        drops_announcement_before_a_window = screenreader.orca_version() >= 48
        self.reader = reader = screenreader.ScreenReader(
            tempfile.mkdtemp(prefix="zelvora-orca.", dir=bus.home))
        self.addCleanup(reader.stop)
        self.addCleanup(lambda: print("\nWhat Orca spoke along the road:\n  "
                                      + "\n  ".join(reader.spoken()), file=sys.stderr))
        program, _ = self.start_heard()
        self.spoken("alert Alpha_Welcome_Box", 60)
        self.spoken("Herzlichen Glückwunsch! Sie starten die Zelvora 2000 Demo!")
        main_window, _ = self.to_main_window(program)

        # Each joke of the status line, in order, as it comes.
        for joke in BOOT_JOKES:
            self.announced(joke)
        # 26 seconds after the welcome box: heard as a dialog, its caption and its texts.
        dialog = self.spoken(f"{ERROR_DIALOG} dialog", 90)
        for text in DIALOG_TEXTS[:3]:
            self.assertIn(text.strip(), dialog)
        self.assert_error_dialog_tree(program)

        # Tab to "Schon gut" as a person would, then Space: a box, then the dialog closes.
        dialog_window = program.wait_window(ERROR_DIALOG)
        focusable = [*DIALOG_BUTTONS, *DIALOG_OPTIONS, DIALOG_TEXTS[-1]]
        for _ in range(len(DIALOG_BUTTONS) + len(DIALOG_OPTIONS) + 2):
            reader.set_mark()
            press("Tab", window=dialog_window)
            line = self.focus_after_tab(focusable)
            if line.startswith("Schon gut"):
                break
        else:
            self.fail("Tab never reached the button Schon gut")
        press("space", window=dialog_window)
        self.spoken("Das war die richtige Antwort! 100 Punkte!")
        self.answer_heard(program, "Super!", "OK")

        # Loading goes on: two captions, then the box of values with its values.
        self.announced(ERROR_CAPTION)
        self.announced(LOADED_CAPTION)
        self.announced(info_box_reading(BOOT_VALUES))

        # Start: its caption and the values it sets, before the crash box speaks.
        reader.set_mark()
        press("Return", window=main_window)
        self.announced(START_CAPTION)
        self.spoken("Fehler Nr. 1: Zelvora abgestürzt")
        if not drops_announcement_before_a_window:
            self.announced(info_box_reading(CRASH_VALUES))
            spoken = reader.since_mark()
            self.assertLess(
                next(i for i, line in enumerate(spoken)
                     if is_announcement(line, info_box_reading(CRASH_VALUES))),
                next(i for i, line in enumerate(spoken) if "Fehler Nr. 1" in line), spoken)
        self.answer_heard(program, CRASH_BOX, "Abbrechen")
        self.spoken("Wir hoffen, diese Demo hat Ihnen gefallen. Ihr Korvantis-Team.")
        self.answer_heard(program, FAREWELL_BOX, "OK")
        self.announced(info_box_reading(CALM_VALUES))
        # Orca hears the program end, and ends itself with the session.
        reader.ask_to_stop()
        self.end_heard(program, main_window)
        self.assertTrue(reader.stop(), "Orca did not shut down by itself when asked to")

        # Nothing twice over the whole road: every announcement was made once.
        road = reader.spoken()
        announced = [*BOOT_JOKES, ERROR_CAPTION, LOADED_CAPTION, START_CAPTION,
                     *(info_box_reading(values) for values in (BOOT_VALUES, CRASH_VALUES,
                                                               CALM_VALUES))]
        for text in announced:
            times = sum(is_announcement(line, text) for line in road)
            if drops_announcement_before_a_window and text == info_box_reading(CRASH_VALUES):
                self.assertLessEqual(times, 1, f"{text!r} in {road}")
            else:
                self.assertEqual(times, 1, f"{text!r} in {road}")
        # The crash ticks move the box and the strip and announce nothing.
        self.assertFalse([line for line in road if line.startswith("notification ")
                          and not any(is_announcement(line, text) for text in announced)], road)



if __name__ == "__main__":
    missing = atspi.missing_tools() + screenreader.missing_tools()
    if missing:
        print(f"skipped: {', '.join(missing)} not installed", file=sys.stderr)
        sys.exit(77)
    atspi.run_on_private_bus()
    run_tests()
