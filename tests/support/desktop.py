"""Drives the real program on an X server under a window manager.

Windows are found with xdotool, inspected with xwininfo and xprop, screenshots are
taken with ImageMagick's import, and input goes through the XTEST extension to the
focused window, so the window manager sees every key as a person's key would be.
"""

import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

WELCOME_BOX = "Alpha_Welcome_Box"
APPLICATION_TITLE = "Zelvora 2000 Demo"
CRASH_CAPTION = "Zelvora 2000 Abstürz-Demo"
CREDIT_BOX = "Wir haben Truxy Boy doch alle gern ;)"
CRASH_BOX = "Fehler"
FAREWELL_BOX = "Auf Wiedersehen"
ERROR_DIALOG = "Ein klitzekleiner Error has occured"

SANITIZER_REPORT = re.compile(
    r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: \w+Sanitizer")


def program_path():
    path = os.environ.get("ZELVORA_PROGRAM") or (sys.argv[1] if len(sys.argv) > 1 else "")
    if not path or not os.access(path, os.X_OK):
        raise SystemExit(f"usage: {sys.argv[0]} <path of zelvora2000>")
    return path


def run_tests():
    """unittest's main, with the program's path taken off the command line; names of
    tests after it (Class or Class.test_function) choose some."""
    program = program_path()
    os.environ["ZELVORA_PROGRAM"] = program
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)


def tool(*args, check=True):
    result = subprocess.run(args, capture_output=True, timeout=30)
    if check and result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)} failed: {result.stderr.decode(errors='replace')}")
    return result.stdout.decode("utf-8", errors="replace")


def wait_for(condition, timeout, what, interval=0.05):
    """Polls until condition() gives something true and returns it."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def terminate(process, patience=10):
    """Asks a helper process (a server, a compositor) to end, and kills it if it will not."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(patience)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


# --- Windows -----------------------------------------------------------------------

def _posix_regex_literal(text):
    return re.sub(r"([.\[\]{}()*+?^$|\\])", r"\\\1", text)


def search(pid=None, title=None, visible=True):
    args = ["xdotool", "search"]
    if visible:
        args.append("--onlyvisible")
    if pid is not None and title is not None:
        args.append("--all")
    if pid is not None:
        args += ["--pid", str(pid)]
    if title is not None:
        args += ["--name", "^" + _posix_regex_literal(title) + "$"]
    elif pid is None:
        args += ["--name", "."]
    output = tool(*args, check=False)
    return [int(line) for line in output.split()]


def window_name(window):
    # xprop would escape non-ASCII characters outside a UTF-8 locale.
    output = subprocess.run(["xprop", "-id", str(window), "-notype", "_NET_WM_NAME"],
                            capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8"),
                            timeout=30).stdout.decode("utf-8", errors="replace")
    match = re.search(r'= "(.*)"\s*$', output)
    return match.group(1).replace('\\"', '"').replace("\\\\", "\\") if match else None


def window_states(window):
    output = tool("xprop", "-id", str(window), "-notype", "_NET_WM_STATE", check=False)
    return set(re.findall(r"_NET_WM_STATE_\w+", output))


def window_pid(window):
    match = re.search(r"= (\d+)", tool("xprop", "-id", str(window), "-notype", "_NET_WM_PID",
                                        check=False))
    return int(match.group(1)) if match else None


def managed_windows():
    """The windows the window manager lists as its clients (what a taskbar shows)."""
    output = tool("xprop", "-root", "-notype", "_NET_CLIENT_LIST", check=False)
    return [int(value, 16) for value in re.findall(r"0x[0-9a-fA-F]+", output)]


class Geometry:
    def __init__(self, window):
        output = tool("xwininfo", "-id", str(window))

        def field(name):
            return int(re.search(rf"{name}:\s+(-?\d+)", output).group(1))

        self.x = field("Absolute upper-left X")
        self.y = field("Absolute upper-left Y")
        self.width = field("Width")
        self.height = field("Height")
        # The client window sits inside the window manager's frame at this offset.
        self.frame_x = self.x - field("Relative upper-left X")
        self.frame_y = self.y - field("Relative upper-left Y")

    def on_screen(self, screen_width=1024, screen_height=768):
        return (self.x + self.width > 0 and self.y + self.height > 0
                and self.x < screen_width and self.y < screen_height)


# --- Input -------------------------------------------------------------------------

def activate(window):
    tool("xdotool", "windowactivate", "--sync", str(window))
    wait_for(lambda: int(tool("xdotool", "getactivewindow", check=False) or 0) == window,
             5, f"window {window} to become active")


def press(*keys, window=None):
    """Presses keys in the active window (the given one, activated first). Returns the
    moment the last key was sent."""
    if window is not None:
        activate(window)
    sent = None
    for key in keys:
        if sent is not None:
            time.sleep(0.05)
        sent = time.monotonic()
        tool("xdotool", "key", key)
    return sent


def click(x, y):
    tool("xdotool", "mousemove", "--sync", str(x), str(y))
    tool("xdotool", "click", "1")


# --- Screenshots -------------------------------------------------------------------

class Screenshot:
    """The whole screen as RGB triples."""

    def __init__(self, command=("import", "-silent", "-window", "root", "-depth", "8", "ppm:-")):
        data = subprocess.run(command, capture_output=True, check=True, timeout=30).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.pixels = data[header.end():]

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.pixels[offset:offset + 3])

    def region(self, left, top, right, bottom):
        """Pixels of the half-open rectangle [left, right) x [top, bottom)."""
        return [self.pixel(x, y) for y in range(top, bottom) for x in range(left, right)]

    @classmethod
    def of_file(cls, path):
        """A picture file read the same way, e.g. one of the program's own assets."""
        return cls(("convert", path, "-depth", "8", "ppm:-"))

    def save(self, path):
        with open(path, "wb") as out:
            out.write(b"P6 %d %d 255\n" % (self.width, self.height) + self.pixels)


def is_sky(p):
    r, g, b = p
    return b >= 140 and b >= r + 20


def is_face(p):
    """The classic button face, #C0C0C0."""
    return max(p) - min(p) <= 8 and 176 <= p[0] <= 208


def is_white(p):
    return min(p) >= 250


def is_black(p):
    return max(p) <= 40


def share(pixels, predicate):
    return sum(1 for p in pixels if predicate(p)) / max(1, len(pixels))


# --- The program -------------------------------------------------------------------

class Program:
    """One run of the program, its stderr kept in a file for the sanitizer check."""

    def __init__(self, path, env=None):
        """env: variables to set for the program on top of this environment (None unsets)."""
        environment = dict(os.environ)
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        self.stderr_file = tempfile.TemporaryFile()
        self.process = subprocess.Popen([path], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr_file,
                                        env=environment)
        self.pid = self.process.pid

    def running(self):
        return self.process.poll() is None

    def windows(self, title=None):
        return search(pid=self.pid, title=title)

    def wait_window(self, title, timeout=60):
        return wait_for(lambda: self._one(title) if self.running() else self._died(title),
                        timeout, f'window "{title}"')[0]

    def _one(self, title):
        found = self.windows(title)
        return found[:1] if found else None

    def _died(self, title):
        raise AssertionError(f'program ended (code {self.process.returncode}) while waiting '
                             f'for "{title}"\n{self.stderr()}')

    def wait_gone(self, window, timeout=30):
        wait_for(lambda: window not in search(pid=self.pid), timeout, f"window {window} to close")

    def main_window(self):
        """The visible window bearing the title or the crash caption that is more than the
        program's zero-size taskbar entry (one pixel, a block of a few on a denser screen)."""
        for window in self.windows():
            if window_name(window) in (APPLICATION_TITLE, CRASH_CAPTION):
                geometry = Geometry(window)
                if geometry.width > 8 or geometry.height > 8:
                    return window
        return None

    def wait_main_window(self, timeout=60):
        return wait_for(self.main_window, timeout, "the main window")

    def answer(self, window, key="Return"):
        """Answers a message box with a key (Return takes its default button)."""
        press(key, window=window)
        self.wait_gone(window)

    def close_through_window_manager(self, window):
        # The window manager's own binding sends WM_DELETE_WINDOW, as a person's Alt+F4 does.
        press("alt+F4", window=window)

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"program still running {timeout} s later") from None

    def stderr(self):
        self.stderr_file.seek(0)
        return self.stderr_file.read().decode("utf-8", errors="replace")

    def stop(self):
        if self.running():
            self.process.kill()
            self.process.wait()


class DesktopTestCase(unittest.TestCase):
    """Starts programs for a test and, whatever its outcome, fails it on any sanitizer
    report the program wrote."""

    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X display (run under tools/with-display.sh)")
        self.programs = []

    def start_program(self, env=None):
        """Starts the program, with env added to the environment when given."""
        program = Program(os.environ["ZELVORA_PROGRAM"], env)
        self.programs.append(program)
        self.addCleanup(self.check_program, program)
        return program

    def check_program(self, program):
        program.stop()
        report = program.stderr()
        program.stderr_file.close()
        if SANITIZER_REPORT.search(report):
            self.fail(f"sanitizer report on stderr:\n{report}")

    def start_to_main_window(self, env=None):
        """Starts the program and answers the welcome box. Returns the program, its main
        window and the moment the welcome box was answered."""
        program = self.start_program(env)
        box = program.wait_window(WELCOME_BOX)
        answered = press("Return", window=box)
        main = program.wait_main_window()
        return program, main, answered

    def wait_painted(self, window):
        """Waits until the main window shows its sky and returns that screenshot."""
        geometry = Geometry(window)

        def painted():
            shot = Screenshot()
            sky = shot.region(geometry.x, geometry.y, geometry.x + 640, geometry.y + 200)
            return shot if share(sky, is_sky) > 0.5 else None

        return wait_for(painted, 30, "the sky to be painted", interval=0.2)

    def end_with_credit_box(self, program, main):
        # A boot tick that met the counter at 52 after Start shows the error dialog, and
        # the main window takes no close request while it is open.
        for dialog in program.windows(ERROR_DIALOG):
            program.close_through_window_manager(dialog)
            program.wait_gone(dialog)
        program.close_through_window_manager(main)
        credit = program.wait_window(CREDIT_BOX)
        self.assertTrue(program.running(), "the program must wait in its credit box")
        program.answer(credit)
        self.assertEqual(program.wait_exit(10), 0, program.stderr())
