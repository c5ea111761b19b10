"""The installed desktop entry: what a menu shows of it, and the program started the way
a menu starts it.

Installs the build tree into a temporary prefix and reads the entry there. Then runs the
entry's Exec line with that prefix's games folder (where Debian puts games) first on
PATH, and checks that the windows carry the window class the entry's StartupWMClass
names, so a desktop groups them under the entry's icon.
"""

import configparser
import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest

from desktop import WELCOME_BOX, DesktopTestCase, tool

ENTRY = "share/applications/zelvora2000.desktop"
ICON_SIZES = (32, 48, 64, 128, 256)


def window_class(window):
    """The class part of WM_CLASS (instance name first, class second)."""
    output = tool("xprop", "-id", str(window), "-notype", "WM_CLASS", check=False)
    names = re.findall(r'"([^"]*)"', output)
    return names[1] if len(names) == 2 else None


class InstalledEntry:
    """The build tree installed into a temporary prefix, and its entry's main group."""

    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.TemporaryDirectory()
        subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", cls.prefix.name],
                       check=True, capture_output=True, timeout=120)
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str  # keys are case-sensitive
        parser.read(os.path.join(cls.prefix.name, ENTRY), encoding="utf-8")
        cls.entry = parser["Desktop Entry"]

    @classmethod
    def tearDownClass(cls):
        cls.prefix.cleanup()

    def installed(self, path):
        return os.path.join(self.prefix.name, path)


class DesktopEntryFields(InstalledEntry, unittest.TestCase):
    def test_menu_shows_the_program_among_games_and_amusements(self):
        for key, value in [("Type", "Application"), ("Name", "Zelvora 2000 Demo"),
                           ("Terminal", "false")]:
            with self.subTest(key=key):
                self.assertEqual(self.entry.get(key), value)
        self.assertTrue(self.entry.get("Comment"), "a menu shows the comment as a tooltip")
        categories = self.entry.get("Categories", "").split(";")
        for category in ["Game", "Amusement"]:
            self.assertIn(category, categories)

    def test_exec_and_icon_name_installed_files(self):
        program = shlex.split(self.entry["Exec"])[0]
        self.assertNotIn("/", program, "a menu finds the program through PATH")
        self.assertTrue(os.path.isfile(self.installed(os.path.join("games", program))), program)
        for size in ICON_SIZES:
            icon = f"share/icons/hicolor/{size}x{size}/apps/{self.entry['Icon']}.png"
            with self.subTest(icon=icon):
                self.assertTrue(os.path.isfile(self.installed(icon)))


class DesktopEntryLaunch(InstalledEntry, DesktopTestCase):
    def test_exec_line_starts_the_installed_program_with_the_entry_window_class(self):
        command = [word for word in shlex.split(self.entry["Exec"]) if not word.startswith("%")]
        self.assertEqual(len(command), 1, "the program takes no arguments")
        self.assertNotIn("/", command[0], "a menu finds the program through PATH")
        installed = self.installed(os.path.join("games", command[0]))
        os.environ["PATH"] = os.path.dirname(installed) + os.pathsep + os.environ["PATH"]
        os.environ["ZELVORA_PROGRAM"] = command[0]

        program = self.start_program()
        self.assertEqual(os.path.realpath(f"/proc/{program.pid}/exe"), os.path.realpath(installed))
        box = program.wait_window(WELCOME_BOX)
        program.answer(box)
        main = program.wait_main_window()

        wm_class = self.entry["StartupWMClass"]
        windows = program.windows()
        self.assertIn(main, windows)
        for window in windows:
            self.assertEqual(window_class(window), wm_class, f"WM_CLASS of window {window}")

        self.end_with_credit_box(program, main)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit(f"usage: {sys.argv[0]} <cmake> <build dir> [test name...]")
    CMAKE, BUILD_DIR = sys.argv[1:3]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
