"""One run of the program under test: its windows, its answers to boxes, its exit, and
its stderr, kept for the sanitizer check."""

import os
import re
import subprocess
import sys
import tempfile

from desktop.process import wait_for
from desktop.titles import APPLICATION_TITLE, CRASH_CAPTION
from desktop.userinput import press
from desktop.windows import Geometry, search, window_name

SANITIZER_REPORT = re.compile(
    r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: \w+Sanitizer")


def program_path():
    path = os.environ.get("ZELVORA_PROGRAM") or (sys.argv[1] if len(sys.argv) > 1 else "")
    if not path or not os.access(path, os.X_OK):
        raise SystemExit(f"usage: {sys.argv[0]} <path of zelvora2000>")
    return path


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
