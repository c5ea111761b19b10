"""The real program under Wayland compositors of its own, without a screen, drawing in
memory, so that their screenshots show what the program drew.

Weston, a stacking compositor, offers no way to type into its windows: with it, this
covers what can be seen without input (the welcome box as the program's only window,
drawn, and the session-end signal) and which window system the program takes when it is
not told. Sway, a tiling one, takes keys and close requests: with it, the program is
driven from the welcome box through the crash demo to the credit box. Exits with 77
(skipped) where neither compositor is installed.
"""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from desktop import (APPLICATION_TITLE, CRASH_BOX, CRASH_CAPTION, CREDIT_BOX, FAREWELL_BOX,
                     SANITIZER_REPORT,
                     WELCOME_BOX, Program, Screenshot, is_face, is_sky, program_path, share,
                     terminate, wait_for)
from sway import Sway, missing_tools as missing_sway_tools

SOCKET = "wayland-zelvora"
# A window made, in the client's protocol log: libwayland 1.23 writes object ids as
# "xdg_toplevel#17", older releases as "xdg_toplevel@17".
TOPLEVEL = re.compile(r"get_toplevel\(new id xdg_toplevel[@#](\d+)\)")


class ToplevelPattern(unittest.TestCase):
    """The pattern the window counts rest on, against both releases' log lines."""

    def test_finds_new_toplevels_in_either_spelling_and_nothing_else(self):
        for line, ids in [
            ("[1234.567]  -> xdg_surface@16.get_toplevel(new id xdg_toplevel@17)", ["17"]),
            ("[1234.567] {Default Queue}  -> xdg_surface#16.get_toplevel(new id xdg_toplevel#17)",
             ["17"]),
            ("[1234.567]  -> xdg_toplevel@17.set_title(\"Zelvora 2000\")", []),
            ("[1234.567]  -> xdg_toplevel#21.set_parent(xdg_toplevel#17)", []),
            ("[1234.567]  -> wl_compositor@4.create_surface(new id wl_surface@17)", []),
        ]:
            with self.subTest(line=line):
                self.assertEqual(TOPLEVEL.findall(line), ids)


class Compositor:
    """A headless weston on a private runtime directory."""

    def __init__(self):
        # mkdtemp makes the directory private (0700), as Wayland clients require.
        self.runtime = tempfile.mkdtemp(prefix="zelvora-wayland-")
        self.log = open(os.path.join(self.runtime, "weston.log"), "wb")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--width=1024",
             "--height=768", "--no-config", "--idle-time=0", f"--socket={SOCKET}",
             # The debug extension lets weston-screenshooter read the output.
             "--debug"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime))

    def wait_ready(self):
        wait_for(lambda: self.process.poll() is None
                 and os.path.exists(os.path.join(self.runtime, SOCKET)) or self._died(),
                 10, "weston's socket")

    def _died(self):
        if self.process.poll() is not None:
            raise AssertionError(f"weston ended with {self.process.returncode}:\n{self.logged()}")
        return False

    def logged(self):
        with open(os.path.join(self.runtime, "weston.log"), errors="replace") as log:
            return log.read()

    def client_env(self):
        # What the program is told of the compositor; its protocol log goes to stderr.
        return {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": SOCKET, "WAYLAND_DEBUG": "client"}

    def screenshot(self):
        for old in glob.glob(os.path.join(self.runtime, "wayland-screenshot*.png")):
            os.remove(old)
        env = dict(os.environ, **self.client_env())
        del env["WAYLAND_DEBUG"]
        subprocess.run(["weston-screenshooter"], cwd=self.runtime, env=env,
                       capture_output=True, check=True, timeout=30)
        shot = glob.glob(os.path.join(self.runtime, "wayland-screenshot*.png"))
        return Screenshot.of_file(shot[0]) if shot else None

    def stop(self):
        terminate(self.process)
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


@unittest.skipUnless(shutil.which("weston"), "weston is not installed")
class WaylandSession(unittest.TestCase):
    def setUp(self):
        self.compositor = Compositor()
        self.addCleanup(self.compositor.stop)
        self.compositor.wait_ready()

    def start(self, **env):
        program = Program(os.environ["ZELVORA_PROGRAM"], dict(self.compositor.client_env(), **env))
        self.addCleanup(program.stderr_file.close)
        self.addCleanup(program.stop)
        return program

    def wait_welcome_box_titled(self, program):
        def titled():
            if not program.running():
                raise AssertionError(f"program ended with {program.process.returncode}:\n"
                                     f"{program.stderr()[-4000:]}")
            return f'set_title("{WELCOME_BOX}")' in program.stderr()

        wait_for(titled, 60, "the welcome box's title on Wayland", interval=0.1)

    def end_by_signal(self, program):
        program.process.send_signal(signal.SIGTERM)
        sent = time.monotonic()
        # Only a hang takes this long; a loaded machine may need a while.
        self.assertEqual(program.wait_exit(20), 0)
        self.assertLess(time.monotonic() - sent, 20.0, "the signal ends the program")
        report = program.stderr()
        self.assertIsNone(SANITIZER_REPORT.search(report), report[-4000:])

    def test_on_wayland_the_welcome_box_is_drawn_and_alone(self):
        program = self.start(QT_QPA_PLATFORM="wayland", DISPLAY=None)
        self.wait_welcome_box_titled(program)

        def box_drawn():
            shot = self.compositor.screenshot()
            pixels = shot.region(0, 0, shot.width, shot.height) if shot else []
            # The box's face: the compositor's own desktop has little of that grey.
            return sum(1 for p in pixels if is_face(p) and p[0] == p[1] == p[2]) > 5000

        wait_for(box_drawn, 30, "the welcome box to be drawn", interval=0.3)
        # The box is the program's only window: no stray taskbar entry of its own.
        self.assertEqual(len(set(TOPLEVEL.findall(program.stderr()))), 1, "windows made")
        self.end_by_signal(program)

    def test_without_an_x_display_wayland_is_taken(self):
        program = self.start(QT_QPA_PLATFORM=None, DISPLAY=None)
        self.wait_welcome_box_titled(program)
        self.end_by_signal(program)

    def test_x11_stays_the_default_where_there_is_an_x_display(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X display too (run under tools/with-display.sh)")
        program = self.start(QT_QPA_PLATFORM=None, DISPLAY=os.environ["DISPLAY"])
        program.wait_window(WELCOME_BOX)
        self.assertEqual(TOPLEVEL.findall(program.stderr()), [], "no window on Wayland")
        self.end_by_signal(program)


@unittest.skipIf(missing_sway_tools(), f"not installed: {' '.join(missing_sway_tools())}")
class TilingWaylandSession(unittest.TestCase):
    def setUp(self):
        self.sway = Sway()
        self.addCleanup(self.sway.stop)
        self.sway.wait_ready()
        self.program = Program(os.environ["ZELVORA_PROGRAM"],
                               dict(self.sway.client_env(), QT_QPA_PLATFORM="wayland",
                                    DISPLAY=None))
        self.addCleanup(self.program.stderr_file.close)
        self.addCleanup(self.program.stop)

    def window(self, title, timeout=60):
        def shown():
            if not self.program.running():
                raise AssertionError(f"program ended with {self.program.process.returncode} while "
                                     f'waiting for "{title}":\n{self.program.stderr()[-4000:]}')
            windows = self.sway.windows(self.program.pid)
            return next((w for w in windows if w["title"] == title), None)

        return wait_for(shown, timeout, f'window "{title}" on sway', interval=0.1)

    def press_return(self, window):
        """Return in a window, once it has the focus."""
        def focused():
            return any(w["focused"] for w in self.sway.windows(self.program.pid)
                       if w["id"] == window["id"])

        wait_for(focused, 15, f'"{window["title"]}" to have the focus')
        self.sway.press("Return")

    def answer(self, box):
        """Return takes a box's first button."""
        self.press_return(box)
        self.sway.wait_gone(self.program.pid, box)

    def sky_share(self, main):
        x, y, _, _ = main["client"]
        shot = self.sway.screenshot()
        return share(shot.region(x, y, x + 640, y + 200), is_sky)

    def test_keys_and_close_carry_the_program_from_welcome_to_credits(self):
        self.answer(self.window(WELCOME_BOX))
        main = self.window(APPLICATION_TITLE)
        wait_for(lambda: self.sky_share(main) > 0.5, 30, "the sky to be painted", interval=0.2)

        # Start has the focus on a fresh main window.
        self.press_return(main)
        self.answer(self.window(CRASH_BOX))
        self.answer(self.window(FAREWELL_BOX, timeout=60))
        main = self.window(CRASH_CAPTION)

        self.sway.close(main)
        credit = self.window(CREDIT_BOX)
        self.assertTrue(self.program.running(), "the program must wait in its credit box")
        self.answer(credit)
        self.assertEqual(self.program.wait_exit(10), 0, self.program.stderr()[-4000:])
        report = self.program.stderr()
        self.assertIsNone(SANITIZER_REPORT.search(report), report[-4000:])


if __name__ == "__main__":
    if not shutil.which("weston") and missing_sway_tools():
        print("no Wayland compositor is installed: skipped")
        sys.exit(77)
    os.environ["ZELVORA_PROGRAM"] = program_path()
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
