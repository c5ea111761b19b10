"""Every command line and environment the program can be handed: it runs its whole road,
or it refuses at once with one clear line, never an abort or an invisible window.

Each row is an environment, a command line and the outcome expected. Rows that need an X
server of another kind, or that take the window manager or the server away mid-run, get
one of their own."""

import os
import re
import subprocess
import tempfile
import time
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass, field
from unittest import mock

from desktop import (SANITIZER_REPORT, WELCOME_BOX, DesktopTestCase, Geometry, Program,
                     managed_windows, run_tests, search, terminate, wait_for)

METAINFO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "app",
                        "desktop", "org.example.zelvora2000.metainfo.xml")
NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None}
DEAD_DISPLAY = "<a display number no server has>"
EMPTY_FONT_CONFIG = "<a font configuration naming no fonts>"
NO_COMPOSITOR = "zelvora-no-compositor"


@dataclass
class Runs:
    """Welcome box, main window, credit box, exit 0."""
    stderr_words: list = field(default_factory=list)
    scale: float = 1.0
    # None: the test's own display; else a private server's screen, WIDTHxHEIGHTxDEPTH.
    screen: str = None
    # What happens to the desktop while the main window is shown.
    meanwhile: str = None


@dataclass
class Refuses:
    """Ends by itself with this status and the words on one line of its stream, without
    a window."""
    status: int
    words: list
    stream: str = "stderr"


@dataclass
class Breaks:
    """The X server goes away while the main window is shown: Qt's message, this status."""
    status: int
    words: list


def newest_release():
    releases = ElementTree.parse(METAINFO).getroot().find("releases")
    return releases.find("release").get("version")


ROWS = [
    # No display at all, or none that answers.
    ("no display", NO_DISPLAY, [],
     Refuses(1, ["cannot open a display", "DISPLAY is not set", "WAYLAND_DISPLAY is not set",
                 "graphical session"])),
    ("DISPLAY naming a dead server", dict(NO_DISPLAY, DISPLAY=DEAD_DISPLAY), [],
     Refuses(1, ["cannot open a display", f"DISPLAY={DEAD_DISPLAY}"])),
    ("WAYLAND_DISPLAY naming no compositor", dict(NO_DISPLAY, WAYLAND_DISPLAY=NO_COMPOSITOR), [],
     Refuses(1, ["cannot open a display", f"WAYLAND_DISPLAY={NO_COMPOSITOR}"])),
    ("Wayland forced, no compositor",
     dict(NO_DISPLAY, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=NO_COMPOSITOR), [],
     Refuses(1, ["'wayland' that QT_QPA_PLATFORM asks for", f"WAYLAND_DISPLAY={NO_COMPOSITOR}"])),
    ("-platform xcb on a dead server", dict(NO_DISPLAY, DISPLAY=DEAD_DISPLAY), ["-platform", "xcb"],
     Refuses(1, ["'xcb' that -platform asks for", f"DISPLAY={DEAD_DISPLAY}"])),
    # Help and version need no display.
    ("--help", NO_DISPLAY, ["--help"],
     Refuses(0, ["Usage: zelvora2000 [options]", "-h, --help", "-v, --version", "-platform",
                 "QT_SCALE_FACTOR", "zelvora2000(6)"], "stdout")),
    ("-h", NO_DISPLAY, ["-h"], Refuses(0, ["Usage: zelvora2000 [options]"], "stdout")),
    ("--version", NO_DISPLAY, ["--version"], Refuses(0, [f"zelvora2000 {newest_release()}"], "stdout")),
    ("-v", NO_DISPLAY, ["-v"], Refuses(0, [f"zelvora2000 {newest_release()}"], "stdout")),
    # Mistakes on the command line, with a display there to be misused.
    ("unknown option", {}, ["--frobnicate"],
     Refuses(1, ["unknown option '--frobnicate'", "zelvora2000 --help"])),
    ("stray argument", {}, ["-reverse", "extra"],
     Refuses(1, ["unexpected argument 'extra'", "zelvora2000 --help"])),
    ("Qt option without its value", {}, ["-style"], Refuses(1, ["-style", "zelvora2000 --help"])),
    # Scale factors: nonsense is named and dropped, sense is kept.
    ("QT_SCALE_FACTOR=0", {"QT_SCALE_FACTOR": "0"}, [],
     Runs(["QT_SCALE_FACTOR=0 is not a positive number", "scale 1"])),
    ("QT_SCALE_FACTOR=-1", {"QT_SCALE_FACTOR": "-1"}, [], Runs(["QT_SCALE_FACTOR=-1 is not"])),
    ("QT_SCALE_FACTOR=abc", {"QT_SCALE_FACTOR": "abc"}, [], Runs(["QT_SCALE_FACTOR=abc is not"])),
    ("QT_SCALE_FACTOR=inf", {"QT_SCALE_FACTOR": "inf"}, [], Runs(["QT_SCALE_FACTOR=inf is not"])),
    ("QT_SCALE_FACTOR=1.5", {"QT_SCALE_FACTOR": "1.5"}, [], Runs(scale=1.5)),
    # Qt's own options stay Qt's.
    ("-reverse", {}, ["-reverse"], Runs()),
    ("-style fusion", {}, ["-style", "fusion"], Runs()),
    ("-platform xcb", {"QT_QPA_PLATFORM": None}, ["-platform", "xcb"], Runs()),
    # Hostile desktops that already end well.
    ("8-bit display", {}, [], Runs(screen="640x480x8")),
    ("16-bit display", {}, [], Runs(screen="640x480x16")),
    ("uninstalled locale", {"LANG": "xx_XX.UTF-8", "LC_ALL": None, "LANGUAGE": None}, [], Runs()),
    ("no fonts configured", {"FONTCONFIG_FILE": EMPTY_FONT_CONFIG}, [], Runs()),
    ("no HOME, no runtime folder", {"HOME": None, "XDG_RUNTIME_DIR": None}, [], Runs()),
    ("window manager replaced mid-run", {}, [], Runs(screen="1024x768x24", meanwhile="replace window manager")),
    # Qt ends the program with exit() where it finds the connection broken, before the
    # font library's caches are released: no leak of ours to look for there.
    ("X server gone mid-run", {"ASAN_OPTIONS": "detect_leaks=0"}, [],
     Breaks(1, ["X11 connection broke"])),
]


class PrivateServer:
    """An Xvfb with openbox, for rows that need another screen or that
    take it away."""

    def __init__(self, workdir, screen):
        self.workdir = workdir
        display_file = os.path.join(workdir, "display")
        with open(display_file, "w") as out:
            # The server writes its number once it listens.
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0", screen, "-nolisten",
                 "tcp", "-noreset"], pass_fds=(out.fileno(),), stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        number = wait_for(lambda: self._read(display_file), 30, "Xvfb's display number")
        self.display = f":{number}"
        self.window_managers = []
        self.start_window_manager()

    @staticmethod
    def _read(path):
        with open(path) as f:
            return f.read().strip()

    def start_window_manager(self, replace=False):
        before = self.check_window()
        args = ["openbox", "--sm-disable"] + (["--replace"] if replace else [])
        self.window_managers.append(subprocess.Popen(
            args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=dict(os.environ, DISPLAY=self.display,
                     XDG_CONFIG_HOME=os.path.join(self.workdir, "config"))))
        # A window manager announces itself on the root window once it has taken over.
        wait_for(lambda: self.check_window() not in (None, before), 30, "openbox to take over")

    def check_window(self):
        output = subprocess.run(
            ["xprop", "-display", self.display, "-root", "_NET_SUPPORTING_WM_CHECK"],
            capture_output=True, text=True).stdout
        match = re.search(r"window id # (0x[0-9a-f]+)", output)
        return match.group(1) if match else None

    def stop(self):
        for process in self.window_managers + [self.xvfb]:
            terminate(process)


def dead_display():
    """A display number no server on this machine listens on."""
    number = 90
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return f":{number}"


class ProgramWithArguments(Program):
    """Program, started with a command line."""

    def __init__(self, path, arguments, environment):
        self.stderr_file = tempfile.TemporaryFile()
        self.process = subprocess.Popen([path] + arguments, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr_file,
                                        env=environment)
        self.pid = self.process.pid


class CommandLinesAndEnvironments(DesktopTestCase):
    def setUp(self):
        super().setUp()
        self.workdir = tempfile.TemporaryDirectory()
        self.addCleanup(self.workdir.cleanup)
        self.dead = dead_display()
        self.fonts = os.path.join(self.workdir.name, "fonts.conf")
        with open(self.fonts, "w") as out:
            out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                      "<fontconfig></fontconfig>\n")

    def environment(self, changes):
        environment = dict(os.environ)
        for name, value in changes.items():
            value = {DEAD_DISPLAY: self.dead, EMPTY_FONT_CONFIG: self.fonts}.get(value, value)
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        # Without the test's display, a runtime folder of its own, where no compositor
        # listens (Wayland's library would also complain of a missing one).
        if "DISPLAY" in changes and "XDG_RUNTIME_DIR" not in changes:
            environment["XDG_RUNTIME_DIR"] = self.workdir.name
        return environment

    def words(self, words):
        return [word.replace(DEAD_DISPLAY, self.dead) for word in words]

    def test_each_row_runs_or_refuses_clearly(self):
        for name, changes, arguments, expected in ROWS:
            with self.subTest(name):
                environment = self.environment(changes)
                if isinstance(expected, Refuses):
                    self.check_refuses(environment, arguments, expected)
                elif isinstance(expected, Breaks):
                    self.check_breaks(environment, arguments, expected)
                elif expected.screen is None:
                    self.check_runs(environment, arguments, expected)
                else:
                    server = PrivateServer(self.workdir.name, expected.screen)
                    try:
                        environment["DISPLAY"] = server.display
                        with mock.patch.dict(os.environ, DISPLAY=server.display):
                            self.check_runs(environment, arguments, expected, server)
                    finally:
                        self.stop_server(server)

    def stop_server(self, server):
        # A program still running after a failure ends first: a server taken away under
        # it would add reports of its own to the failure's.
        for program in self.programs:
            program.stop()
        server.stop()

    def check_refuses(self, environment, arguments, expected):
        process = subprocess.Popen([os.environ["ZELVORA_PROGRAM"]] + arguments,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, env=environment)
        windows = set()
        started = time.monotonic()
        # Only a hang takes this long; the answer needs no window, so none may show.
        while process.poll() is None and time.monotonic() - started < 60:
            windows.update(search(pid=process.pid))
            time.sleep(0.02)
        if process.poll() is None:
            process.kill()
        out, err = (stream.decode("utf-8", errors="replace") for stream in process.communicate())
        self.assertEqual(process.returncode, expected.status, f"stdout: {out}\nstderr: {err}")
        self.assertEqual(windows, set())
        self.assertNotRegex(err, SANITIZER_REPORT)
        text, other = (out, err) if expected.stream == "stdout" else (err, out)
        self.assertEqual(other, "", "nothing on the other stream")
        if expected.stream == "stderr":
            self.assertEqual(len(text.splitlines()), 1, f"one line, not:\n{text}")
            self.assertNotIn("einstall", text)
        for word in self.words(expected.words):
            self.assertIn(word, text)

    def start(self, environment, arguments):
        program = ProgramWithArguments(os.environ["ZELVORA_PROGRAM"], arguments, environment)
        self.programs.append(program)
        self.addCleanup(self.check_program, program)
        return program

    def check_runs(self, environment, arguments, expected, server=None):
        program = self.start(environment, arguments)
        program.answer(program.wait_window(WELCOME_BOX))
        main = program.wait_main_window()
        geometry = Geometry(main)
        size = round(640 * expected.scale), round(480 * expected.scale)
        self.assertEqual((geometry.width, geometry.height), size)
        if expected.meanwhile == "replace window manager":
            server.start_window_manager(replace=True)
            wait_for(lambda: server.window_managers[0].poll() is not None, 30,
                     "the first window manager to leave")
            self.assertTrue(program.running(), program.stderr())
            main = program.wait_main_window()
            # Keys reach the window manager's bindings once it manages the window again.
            wait_for(lambda: main in managed_windows(), 30, "the new window manager to adopt it")
        self.end_with_credit_box(program, main)
        for word in expected.stderr_words:
            self.assertIn(word, program.stderr())
        if not expected.stderr_words:
            self.assertNotIn("zelvora2000:", program.stderr())

    def check_breaks(self, environment, arguments, expected):
        server = PrivateServer(self.workdir.name, "1024x768x24")
        try:
            environment["DISPLAY"] = server.display
            with mock.patch.dict(os.environ, DISPLAY=server.display):
                program = self.start(environment, arguments)
                program.answer(program.wait_window(WELCOME_BOX))
                program.wait_main_window()
                terminate(server.xvfb)
                status = program.wait_exit(60)
        finally:
            self.stop_server(server)
        self.assertEqual(status, expected.status, program.stderr())
        for word in expected.words:
            self.assertIn(word, program.stderr())


if __name__ == "__main__":
    run_tests()
