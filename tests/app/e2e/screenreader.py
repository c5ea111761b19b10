"""A real screen reader, Orca, listening on the accessibility bus, and what it speaks.

Orca runs with settings of its own in a temporary folder and from memory, never the
user's, and without a speech server: its debug log records every line it would speak
("SPEECH OUTPUT: '...'"), in order, and that log is what the tests read. Orca writes
its log in blocks to a file but line by line to a terminal, so it writes to a pseudo
terminal that this module reads as it goes.
"""

import os
import pty
import re
import shutil
import signal
import subprocess
import threading

from desktop import wait_for

# The line, then the voice: "SPEECH OUTPUT: 'Start push button.'{'established': False}".
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s?(?:\{[^{}]*\}|None)?$", re.MULTILINE)
# The line Orca writes once it listens to the accessibility bus: Orca 43's, then 48's.
LISTENING = ("ORCA: Starting ATSPI registry.", "ORCA: Starting Atspi main event loop")


def orca_version():
    """Orca's major version, from `orca --version` ("Orca version 48.1, ...")."""
    output = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
    match = re.search(r"Orca version (\d+)", output)
    return int(match.group(1)) if match else 0


def missing_tools():
    return [] if shutil.which("orca") else ["orca"]


class ScreenReader:
    """Orca, started on the accessibility bus of this process's environment."""

    def __init__(self, folder):
        self.folder = folder
        self.log = os.path.join(folder, "orca-debug.out")
        self.lines = []
        self.lock = threading.Lock()
        self.terminal, follower = pty.openpty()
        settings = os.path.join(folder, "orca-settings")
        os.makedirs(settings, exist_ok=True)
        environment = dict(os.environ, HOME=settings, XDG_CONFIG_HOME=settings,
                           XDG_DATA_HOME=settings, XDG_CACHE_HOME=settings,
                           GSETTINGS_BACKEND="memory", LANG="C.UTF-8",
                           # No speech server: one of our own that nothing serves, and none
                           # started for it, so Orca logs what it would speak and no server
                           # outlives the test.
                           SPEECHD_ADDRESS=f"unix_socket:{folder}/speechd.sock",
                           SPEECHD_CMD="/bin/false")
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            environment.pop(name, None)
        self.output = open(os.path.join(folder, "orca-output.txt"), "w")
        # Speech stays enabled: Orca 48 logs an announcement only when it would speak.
        self.process = subprocess.Popen(
            ["orca", "--disable", "braille",
             "--debug-file", f"/dev/fd/{follower}"],
            stdin=subprocess.DEVNULL, stdout=self.output, stderr=subprocess.STDOUT,
            env=environment, start_new_session=True, pass_fds=(follower,))
        os.close(follower)
        self.reader = threading.Thread(target=self._follow, daemon=True)
        self.reader.start()
        self.mark = 0
        try:
            wait_for(lambda: self._ended() or any(line in self._log() for line in LISTENING), 60,
                     "Orca to listen")
            if self._ended():
                raise RuntimeError(f"Orca ended at its start:\n{self._output()}")
        except BaseException:
            self.stop()
            raise

    def _ended(self):
        return self.process.poll() is not None

    def _follow(self):
        """Keeps the log, line by line, in memory and in the folder, until Orca ends."""
        pending = b""
        with open(self.log, "wb") as copy:
            while True:
                try:
                    chunk = os.read(self.terminal, 65536)
                except OSError:  # Orca has closed the terminal
                    break
                if not chunk:
                    break
                copy.write(chunk)
                copy.flush()
                pending += chunk.replace(b"\r\n", b"\n")
                *complete, pending = pending.split(b"\n")
                with self.lock:
                    self.lines.extend(line.decode("utf-8", errors="replace") for line in complete)

    def _log(self):
        with self.lock:
            return "\n".join(self.lines)

    def _output(self):
        self.output.flush()
        with open(self.output.name, encoding="utf-8", errors="replace") as output:
            return output.read()

    def spoken(self):
        """Every line spoken so far, in order."""
        return [match.group(1) for match in SPOKEN.finditer(self._log())]

    def since_mark(self):
        return self.spoken()[self.mark:]

    def set_mark(self):
        """What is spoken from now on is what since_mark and wait_spoken look at."""
        self.mark = len(self.spoken())

    def wait_spoken(self, wanted, timeout, what=None):
        """Waits for a line spoken after the mark that wanted(line) accepts, or that
        contains wanted when it is a text, and returns that line."""
        accepts = wanted if callable(wanted) else (lambda line: wanted in line)

        def heard():
            return next((line for line in self.since_mark() if accepts(line)), None)

        try:
            return wait_for(heard, timeout, what or repr(wanted), interval=0.2)
        except AssertionError as error:
            raise AssertionError(f"{error}; spoken since the mark: {self.since_mark()}") from None

    def ask_to_stop(self):
        """Asks Orca to end, as the session does at its end. Orca's handler of the signal
        runs at the next event it hears from a program, and then Orca shuts down."""
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass

    def stop(self, patience=30):
        """Asks Orca to end unless it was asked already, waits, and tells whether it shut
        down by itself; otherwise it is killed."""
        ended_by_itself = True
        if self.process.poll() is None:
            self.ask_to_stop()
            try:
                self.process.wait(patience)
            except subprocess.TimeoutExpired:
                ended_by_itself = False
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        if self.terminal is not None:
            self.reader.join(10)
            os.close(self.terminal)
            self.terminal = None
            self.output.close()
        return ended_by_itself and "ORCA: Shutdown complete" in self._log()
