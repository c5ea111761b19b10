"""A whole run writes no file: the program under strace from the welcome box through a
crash to the credit box, after a run without strace that leaves the system's own caches
(fonts above all) in place, as any earlier program would have."""

import os
import re
import subprocess
import tempfile
from unittest import mock

from desktop import (CRASH_BOX, FAREWELL_BOX, WELCOME_BOX, DesktopTestCase, Program, press,
                     run_tests, wait_for)
from programwindows import ProgramWindows
from wmprotocol import WindowManagerProtocol

# Every call that can create, change or remove a file, whichever way the C library
# spells it.
TRACED = ["open", "openat", "openat2", "creat", "truncate", "rename", "renameat",
          "renameat2", "link", "linkat", "symlink", "symlinkat", "unlink", "unlinkat",
          "mkdir", "mkdirat"]
CALL = re.compile(r"^(\d+)\s+(\w+)\((.*)$")
# With -f a call another thread interrupts is logged in two parts.
UNFINISHED = re.compile(r"^(\d+)\s+(\w+)\((.*) <unfinished \.\.\.>$")
RESUMED = re.compile(r"^(\d+)\s+<\.\.\. (\w+) resumed>(.*)$")
FAILED = re.compile(r"\)\s+= -1 ")
WRITING_FLAGS = re.compile(r"\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b")
# Devices are not files: the X connection's shared memory and the terminal are opened so.
ALLOWED = ("/dev/",)


def calls(log_text):
    """(call, arguments and result) for each traced call, both parts of a split one
    joined."""
    pending = {}
    for line in log_text.splitlines():
        unfinished = UNFINISHED.match(line)
        if unfinished:
            pending[unfinished.group(1)] = (unfinished.group(2), unfinished.group(3))
            continue
        resumed = RESUMED.match(line)
        if resumed and resumed.group(1) in pending:
            call, start = pending.pop(resumed.group(1))
            yield call, start + resumed.group(3)
            continue
        match = CALL.match(line)
        if match:
            yield match.group(2), match.group(3)


def writes(log_text):
    """The traced calls that changed a file. A failed one changed nothing: Qt, for one,
    tries to create its runtime directory even where it exists."""
    found = []
    for call, rest in calls(log_text):
        if call not in TRACED or FAILED.search(rest):
            continue
        if call.startswith("open") and not WRITING_FLAGS.search(rest):
            continue
        paths = re.findall(r'"((?:[^"\\]|\\.)*)"', rest)
        if paths and all(path.startswith(ALLOWED) for path in paths):
            continue
        found.append(f"{call}({rest}")
    return found


class TracedProgram(Program):
    """The program started by strace, which follows it into every thread and child and
    logs the file calls. The windows carry the program's own process id, strace's
    child; the exit code strace passes on is the program's."""

    def __init__(self, path, log):
        # LeakSanitizer cannot stop the world under ptrace; the other tests look for leaks.
        options = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        self.stderr_file = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            ["strace", "-f", "-qq", "-e", "trace=" + ",".join(TRACED), "-o", log, path],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.stderr_file,
            env=dict(os.environ, ASAN_OPTIONS=options))
        self.path = os.path.realpath(path)
        self.pid = wait_for(self._child, 30, "the traced program to start")

    def _child(self):
        """strace's child once it runs the program: before that strace forks short-lived
        children of its own to probe what the kernel offers."""
        try:
            with open(f"/proc/{self.process.pid}/task/{self.process.pid}/children") as f:
                children = [int(child) for child in f.read().split()]
        except FileNotFoundError:
            return None
        for child in children:
            try:
                if os.readlink(f"/proc/{child}/exe") == self.path:
                    return child
            except OSError:
                pass  # gone meanwhile, or not ours to read yet
        return None

    def stop(self):
        # A killed strace would leave the program running, detached.
        if self.running():
            os.kill(self.pid, 9)
        super().stop()


class NoFileWrites(DesktopTestCase):
    def setUp(self):
        super().setUp()
        # Qt makes itself a runtime directory in /tmp when none is given; a session has
        # one, so the program gets a private one here.
        runtime = tempfile.TemporaryDirectory()
        self.addCleanup(runtime.cleanup)
        os.chmod(runtime.name, 0o700)
        environment = mock.patch.dict(os.environ, XDG_RUNTIME_DIR=runtime.name)
        environment.start()
        self.addCleanup(environment.stop)
        self.log_dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.log_dir.cleanup)

    def test_a_whole_run_writes_no_file(self):
        warm_up = self.start_program()
        self.run_the_road(warm_up)

        log = os.path.join(self.log_dir.name, "strace.log")
        traced = TracedProgram(os.environ["ZELVORA_PROGRAM"], log)
        self.programs.append(traced)
        self.addCleanup(self.check_program, traced)
        self.run_the_road(traced)

        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
        self.assertRegex(text, r'openat\(.*"/', "strace logged the program's file calls")
        self.assertEqual(writes(text), [], "files written during the run")

    def test_the_log_reader_tells_writes(self):
        cases = [
            ("file created", '7 openat(AT_FDCWD, "/home/u/x", O_WRONLY|O_CREAT|O_TRUNC, 0644) = 5',
             True),
            ("file read", '7 openat(AT_FDCWD, "/usr/share/fonts/a.ttf", O_RDONLY|O_CLOEXEC) = 5',
             False),
            ("opened for writing in two parts",
             '8 openat(AT_FDCWD, "/home/u/.cache/f", O_RDWR|O_CLOEXEC <unfinished ...>\n'
             '7 openat(AT_FDCWD, "/etc/fonts/fonts.conf", O_RDONLY) = 4\n'
             '8 <... openat resumed>) = 6', True),
            ("failed attempt", '7 mkdir("/tmp/run", 0700) = -1 EEXIST (File exists)', False),
            ("device", '7 openat(AT_FDCWD, "/dev/shm/x", O_RDWR|O_CREAT, 0600) = 3', False),
            ("renamed", '7 rename("/home/u/a.tmp", "/home/u/a") = 0', True),
            ("removed", '7 unlink("/home/u/a") = 0', True),
        ]
        for name, log, written in cases:
            with self.subTest(name):
                self.assertEqual(bool(writes(log)), written, writes(log))

    def run_the_road(self, program):
        """Welcome box, Start, crash box, farewell box, closing, credit box, exit 0."""
        program.answer(program.wait_window(WELCOME_BOX))
        main = program.wait_main_window()
        # The Start button has the focus on a fresh main window.
        press("Return", window=main)
        program.answer(program.wait_window(CRASH_BOX))
        # The sequence ends at 100 or more, so one press is enough; the time only catches
        # a sequence that has stopped.
        program.answer(program.wait_window(FAREWELL_BOX, timeout=60))
        # A boot tick that met the counter at 52 on its way up shows the error dialog,
        # which holds the main window's close until it is dealt with.
        wm = WindowManagerProtocol()
        self.addCleanup(wm.close)
        ProgramWindows(program).unwind(wm, 60, quiet=1.0)
        self.end_with_credit_box(program, main)


if __name__ == "__main__":
    run_tests()
