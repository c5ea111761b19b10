"""What the accessibility tests share: the program's texts as a screen reader hears
them, and a test case that starts the program on a German desktop and answers its boxes
the way a screen reader does."""

import sys

import atspi
from desktop import (APPLICATION_TITLE, CREDIT_BOX, ERROR_DIALOG, WELCOME_BOX,
                     DesktopTestCase, wait_for)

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



def names(nodes):
    return [node.name for node in nodes]


def has(role, name):
    return lambda tree: bool(tree.find(role, name))


def shows(role, name):
    return lambda tree: any(node.showing for node in tree.find(role, name))



class HeardTestCase(DesktopTestCase):
    # The change announcements heard over AT-SPI, where a test module listens for them.
    announcements = None

    def start_heard(self):
        """Starts the program on a German desktop and waits until the welcome box is heard."""
        if self.announcements is not None:
            self.announcements.clear()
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

