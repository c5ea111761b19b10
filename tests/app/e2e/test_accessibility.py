"""What a screen reader hears: Orca itself, on a private accessibility bus, along the
whole road, and the program's accessible tree read over AT-SPI at the boot screen, in
the error dialog and after the crash demo."""

import sys
import tempfile

import atspi
import screenreader
from desktop import (APPLICATION_TITLE, CRASH_BOX, CRASH_CAPTION, CREDIT_BOX, ERROR_DIALOG,
                     FAREWELL_BOX, WELCOME_BOX, DesktopTestCase, press, run_tests, wait_for)

# A German desktop, as the program's users have: the boxes' buttons come from Qt's own
# translations in the desktop's language.
GERMAN = {"LANG": "de_DE.UTF-8", "LANGUAGE": None, "LC_ALL": None, "LC_MESSAGES": None,
          # The bridge must come on because a screen reader is announced, not by force.
          "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": None}
ABORT_RETRY_IGNORE = ["Abbrechen", "Wiederholen", "Ignorieren"]

# The program's own names for its windows and controls: for tests, never to be heard.
IDENTIFIERS = {"TForm1", "TForm2", "Form1", "Form2", "Image1", "Panel1", "BitBtn1",
               "GroupBox1", "Memo1", "zelvora2000",
               *(f"Label{n}" for n in range(1, 6)), *(f"Button{n}" for n in range(1, 5)),
               *(f"CheckBox{n}" for n in range(1, 5))}

FIRST_STATUS = "Zelvora wird geladen...Bitte haben Sie etwas Geduld"
STATUS_AT_STEP_8 = "Sie können ruhig mal aufs Klo gehen, das hier dauert noch..."
START_CAPTION = ("Start wurde gedrückt! So ein Mist! Dieses Feature wurde noch nicht integriert! "
                 "Das zieht Fehler nach sich!")
BOOT_VALUES = ["Stimmung: -32", "Fehler pro Sekunde: 22", "Speicher frei: 0000",
               "KI-Version: 0.0005", "Hunger: Sehr"]
CRASH_VALUES = ["Stimmung: -999999", "Fehler pro Sekunde: 5478", "Speicher frei: -2000",
                "KI-Version: 0.0005", "Hunger: Extrem"]
CALM_VALUES = ["Stimmung: 56", "Fehler pro Sekunde: 0", "Speicher frei: 32768",
               "KI-Version: 0.0005", "Hunger: Nicht vorhanden"]
FEATURES = """Features von Zelvora 2000:

- Eine System KI, die auf Ihre Eingaben reagiert und Ihnen behilflich ist
- 1000 neue Fehlermeldungen
- 5 neue Exceptions
- Erweitertes Plug&Punish
- Neue Spiele: Bewerf Trux mit Torten, Bugkill 2
- 22 neue Sicherheitslücken im Browser, der Kampf gegen Hacker wird noch spannender
- Eine Registry, die nach 2 Monaten von selbst zerfällt
- Die neuen Multimedia-Errors: Freuen Sie sich über ein tolles Video beim Systemabsturz
- Error-Multitasking: Zeigt bis zu 20 Fehler gleichzeitig an
- Der neue Speedboost beschleunigt Ihren P-II 450 auf die Geschwindigkeit eines 486/33
- Ein Hardware-Manager kann diesmal sogar die Hardware beschädigen"""

DIALOG_TEXTS = ["Fehler während des Ladens von Zelvora 2000!",
                "Was haben Sie jetzt schon wieder angestellt?",
                "Leider kann die tolle Oberfläche nicht so richtig geladen werden! ",
                "Das ist alles schiefgegangen:"]
CAUSES = """1. Zelvora wurde gestartet
2. Ihre Grafikkarte ist nicht kompatibel
3. Ihr Monitor auch nicht
4. Eigentlich ist überhaupt nichts kompatibel
5. Sie haben die Maus bewegt
6. Ihre Tastatur ist falsch
7. Error at 09h5:006e. Illegal Operation
8. Befehl oder Dateiname nicht gefunden
9. Diese Anwendung hat einen unerwünschten Befehl ausgeführt
10. Nicht genug Speicher 
11. Virus detected: Kernel32.dll infected
12. Ihr Computer ist sowieso viel zu langsam
13. 22,34,55,43//int(72);start_zelvora(noerror.please)"""
DIALOG_BUTTONS = ["Schon gut", "Registry neu schreiben", "Zelvora löschen", "Weiß auch nicht"]
DIALOG_OPTIONS = ["Grafik deaktivieren", "Abgesichert", "Gar nix laden", "Ohne Treiber"]

BOOT_JOKES = [STATUS_AT_STEP_8,
              "Haben Sie etwa geglaubt, alles würde SCHNELLER werden???",
              "Wenn nicht bald was passiert, rufen Sie die Korvantis Hotline an!",
              "Nicht einschlafen!",
              "Kaufen Sie alles von Korvantis! JETZT! SOFORT!"]
ERROR_CAPTION = "Error: System ist instabil, virtuelle Zelvora 2000 KI beleidigt!"
LOADED_CAPTION = "Zelvora trotzdem geladen (was ein Glück)"


def info_box_reading(values):
    return ", ".join(["KI Info", *values])


def is_announcement(line, text):
    """Orca speaks an announcement under Qt 6.4 as a notification, under a later Qt as
    the text alone, and may end a text that ends in a letter or digit with a full stop."""
    return line.removeprefix("notification ") in (text, f"{text}.")


bus = None
announcements = None


def setUpModule():
    global bus, announcements
    bus = atspi.AccessibilityBus()
    announcements = atspi.Announcements()


def tearDownModule():
    if announcements is not None:
        announcements.stop()
    if bus is not None:
        bus.stop()


def names(nodes):
    return [node.name for node in nodes]


def has(role, name):
    return lambda tree: bool(tree.find(role, name))


def shows(role, name):
    return lambda tree: any(node.showing for node in tree.find(role, name))


class ScreenReader(DesktopTestCase):
    def start_heard(self):
        """Starts the program on a German desktop and waits until the welcome box is heard."""
        announcements.clear()
        program = self.start_program(GERMAN)
        tree = atspi.wait_tree(program.pid, has("alert", WELCOME_BOX), 60, "the welcome box")
        return program, tree

    def answer_heard(self, program, title, button):
        """Answers a box by pressing its button the way a screen reader does. A key that
        closes a box would do too, but Qt 6.4's bridge loses its copy of the key's release
        when the box is gone before the release has passed the accessibility bus, and the
        leak check reports that copy when the program ends."""
        tree = atspi.wait_tree(program.pid, has("alert", title), 30, f'the box "{title}"')
        tree.one("alert", title).one("push button", button).press()

        def closed():
            # The last box ends the program, and its tree with it.
            try:
                tree = atspi.application(program.pid)
            except Exception:
                return False
            return tree is None or not tree.find("alert", title)

        wait_for(closed, 30, f'the box "{title}" to close')

    def to_main_window(self, program):
        self.answer_heard(program, WELCOME_BOX, "Ignorieren")
        main = program.wait_main_window()
        tree = atspi.wait_tree(program.pid, has("frame", APPLICATION_TITLE), 30,
                               "the main window as a frame")
        return main, tree

    def assert_no_identifier_heard(self, tree):
        for node in tree.walk():
            self.assertNotIn(node.name, IDENTIFIERS, f"an identifier as a name in:\n{tree.dump()}")
            self.assertNotIn(node.description, IDENTIFIERS, tree.dump())

    def assert_windows(self, tree, *expected):
        """The windows heard, by role and name, in the order Qt lists them; the window that
        carries the taskbar entry is never one of them."""
        heard = [(window.role, window.name) for window in tree.children]
        self.assertEqual(heard, list(expected), tree.dump())
        # The program reads by its title, whatever the main window's caption.
        self.assertEqual(tree.role, "application")
        self.assertEqual(tree.name, APPLICATION_TITLE)

    def assert_box(self, box, text, buttons):
        self.assertIn(text, [node.name for node in box.find("label")], box.dump())
        self.assertEqual(names(box.find("push button")), buttons, box.dump())

    def assert_info_box(self, main, values, showing=None):
        info = main.one("panel", "KI Info")
        self.assertEqual(names(info.find("label")), values, info.dump())
        if showing is not None:
            self.assertEqual(info.showing, showing)

    def end_heard(self, program, main_window):
        """Ends the program through its credit box, answered as the other boxes are."""
        for dialog in program.windows(ERROR_DIALOG):
            program.close_through_window_manager(dialog)
            program.wait_gone(dialog)
        program.close_through_window_manager(main_window)
        tree = atspi.wait_tree(program.pid, has("alert", CREDIT_BOX), 30, "the credit box")
        credit = tree.one("alert", CREDIT_BOX)
        self.assert_box(credit, "(c) 2000 Truxy Boy & die Korvantis-Bande - "
                        "www.korvantis.example.org", ["OK"])
        self.answer_heard(program, CREDIT_BOX, "OK")
        self.assertEqual(program.wait_exit(30), 0, program.stderr())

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
        announcements.wait("accessible-name", "push button", STATUS_AT_STEP_8)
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
        announcements.wait("accessible-description", "panel", START_CAPTION)
        announcements.wait("accessible-name", "label", "Stimmung: -999999")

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
        announcements.wait("accessible-name", "frame", CRASH_CAPTION)
        announcements.wait("accessible-name", "label", "Stimmung: 56")
        self.end_heard(program, main_window)

    def assert_error_dialog_tree(self, program):
        tree = atspi.wait_tree(program.pid, has("dialog", ERROR_DIALOG), 30, "the error dialog")
        print(f"\nThe error dialog:\n{tree.dump()}", file=sys.stderr)
        self.assert_windows(tree, ("frame", APPLICATION_TITLE), ("dialog", ERROR_DIALOG))
        dialog = tree.one("dialog", ERROR_DIALOG)
        self.assertTrue(dialog.showing)
        self.assertEqual(names(dialog.find("label")), DIALOG_TEXTS)
        # The list of causes is named by the label above it and reads its whole text.
        causes = dialog.one("text", "Das ist alles schiefgegangen:")
        self.assertEqual(causes.text, CAUSES)
        self.assertTrue(causes.focused, "the focus starts in the list of causes")
        self.assertEqual(names(dialog.find("push button")), DIALOG_BUTTONS)
        self.assertEqual(names(dialog.find("check box")), DIALOG_OPTIONS)
        self.assert_no_identifier_heard(tree)

    def spoken(self, wanted, timeout=30):
        """Waits for Orca to speak a line with that text, and returns it."""
        return self.reader.wait_spoken(wanted, timeout)

    def announced(self, text, timeout=30):
        """Waits for Orca to speak the text as an announcement: a notification."""
        return self.reader.wait_spoken(lambda line: is_announcement(line, text), timeout,
                                       f"the announcement {text!r}")

    def test_the_whole_road_as_orca_speaks_it(self):
        """One run from the welcome box to the credit box, driven by keys where a key
        closes no window, and what Orca speaks at each moment."""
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
            line = self.spoken(lambda line: line.startswith(tuple(focusable)))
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
        self.announced(info_box_reading(CRASH_VALUES))
        self.spoken("Fehler Nr. 1: Zelvora abgestürzt")
        spoken = reader.since_mark()
        self.assertLess(
            next(i for i, line in enumerate(spoken) if is_announcement(line, info_box_reading(CRASH_VALUES))),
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
            self.assertEqual(sum(is_announcement(line, text) for line in road), 1,
                             f"{text!r} in {road}")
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
