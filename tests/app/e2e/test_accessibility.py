"""What a screen reader hears over AT-SPI: the program's accessible tree read on a
private accessibility bus at the boot screen and after the crash demo, with the change
announcements a screen reader that keeps what it read relies on. The error dialog is
read in the test of the whole road as Orca speaks it (test_spoken_road.py)."""

import sys

import atspi
from desktop import (APPLICATION_TITLE, CRASH_BOX, CRASH_CAPTION, ERROR_DIALOG, FAREWELL_BOX,
                     WELCOME_BOX, press, run_tests)
from heard import (ABORT_RETRY_IGNORE, BOOT_VALUES, CALM_VALUES, CRASH_VALUES, FEATURES,
                   FIRST_STATUS, START_CAPTION, STATUS_AT_STEP_8, HeardTestCase, has, shows)

bus = None


def setUpModule():
    global bus
    bus = atspi.AccessibilityBus()
    AccessibleTree.announcements = atspi.Announcements()


def tearDownModule():
    if AccessibleTree.announcements is not None:
        AccessibleTree.announcements.stop()
    if bus is not None:
        bus.stop()


class AccessibleTree(HeardTestCase):
    def test_boot_screen_with_start_and_the_status_line(self):
        program, tree = self.start_heard()
        # Before the main window exists only the welcome box is there to hear.
        self.assert_windows(tree, ("alert", WELCOME_BOX))
        self.assert_box(tree.one("alert", WELCOME_BOX),
                        "Herzlichen Glückwunsch! Sie starten die Zelvora 2000 Demo!",
                        ABORT_RETRY_IGNORE)

        main_window, tree = self.to_main_window(program)
        # The status line is there from the start, hidden until the first boot step.
        tree = atspi.wait_tree(program.pid, shows("push button", FIRST_STATUS), 10,
                               "the first status caption")
        print(f"\nThe boot screen:\n{tree.dump()}", file=sys.stderr)
        self.assert_windows(tree, ("frame", APPLICATION_TITLE))
        main = tree.one("frame", APPLICATION_TITLE)
        sky = main.one("image", "Himmel mit Wolken")
        self.assertEqual(sky.description, "Hellblauer Himmel mit weichen weißen Wolken")
        strip = main.one("panel", "Taskleiste")
        start = strip.one("push button", "Start")
        self.assertTrue(start.focused, "the Start button has the focus on a fresh window")
        self.assertEqual(strip.description, "", "no caption before Start")
        status = main.one("push button", FIRST_STATUS)
        self.assertTrue(status.showing)
        self.assert_info_box(main, BOOT_VALUES, showing=False)
        features = main.one("text", "")
        self.assertEqual(features.text, FEATURES)
        self.assertFalse(features.showing)
        self.assert_no_identifier_heard(tree)

        # The status line is heard with its new caption at step 8, four seconds on.
        tree = atspi.wait_tree(program.pid, has("push button", STATUS_AT_STEP_8), 20,
                               "the status caption of step 8")
        self.assertEqual(tree.find("push button", FIRST_STATUS), [])
        # A screen reader that keeps what it read is told of the change.
        self.announcements.wait("accessible-name", "push button", STATUS_AT_STEP_8)
        self.end_heard(program, main_window)


    def test_after_the_crash_calm_values_and_the_feature_list(self):
        program, _ = self.start_heard()
        main_window, _ = self.to_main_window(program)

        # The Start button has the focus: Enter sets off the crash demo.
        press("Return", window=main_window)
        tree = atspi.wait_tree(program.pid, has("alert", CRASH_BOX), 30, "the crash box")
        print(f"\nThe crash box:\n{tree.dump()}", file=sys.stderr)
        self.assert_windows(tree, ("frame", APPLICATION_TITLE), ("alert", CRASH_BOX))
        self.assert_box(tree.one("alert", CRASH_BOX), "Fehler Nr. 1: Zelvora abgestürzt",
                        ABORT_RETRY_IGNORE)
        main = tree.one("frame", APPLICATION_TITLE)
        self.assertEqual(main.one("panel", "Taskleiste").description, START_CAPTION)
        self.assert_info_box(main, CRASH_VALUES, showing=False)
        self.announcements.wait("accessible-description", "panel", START_CAPTION)
        self.announcements.wait("accessible-name", "label", "Stimmung: -999999")

        self.answer_heard(program, CRASH_BOX, "Abbrechen")
        self.answer_heard(program, FAREWELL_BOX, "OK")
        tree = atspi.wait_tree(program.pid, shows("text", ""), 30, "the feature list")
        print(f"\nAfter the crash:\n{tree.dump()}", file=sys.stderr)
        # The caption is heard as it reads now; the program still reads by its title. A
        # boot tick that met the counter at 52 among the crash ticks shows the dialog.
        if tree.find("dialog", ERROR_DIALOG):
            self.assert_windows(tree, ("frame", CRASH_CAPTION), ("dialog", ERROR_DIALOG))
        else:
            self.assert_windows(tree, ("frame", CRASH_CAPTION))
        main = tree.one("frame", CRASH_CAPTION)
        # Shown or not: a boot tick may have met step 68 among the crash ticks.
        self.assert_info_box(main, CALM_VALUES)
        self.assertEqual(main.one("text", "").text, FEATURES)
        self.assert_no_identifier_heard(tree)
        self.announcements.wait("accessible-name", "frame", CRASH_CAPTION)
        self.announcements.wait("accessible-name", "label", "Stimmung: 56")
        self.end_heard(program, main_window)



if __name__ == "__main__":
    missing = atspi.missing_tools()
    if missing:
        print(f"skipped: {', '.join(missing)} not installed", file=sys.stderr)
        sys.exit(77)
    atspi.run_on_private_bus()
    run_tests()
