"""Drives the real program on an X server under a window manager, for the tests, the
tools and the benchmarks alike.

Windows are found with xdotool, inspected with xwininfo and xprop, screenshots are
taken with ImageMagick's import, and input goes through the XTEST extension to the
focused window, so the window manager sees every key as a person's key would be.

The names below are the package's whole surface; each module holds one job:
process (helper processes and waiting), titles (the program's window titles),
windows (what the X server knows of a window), userinput (keys and clicks),
screenshot (the screen's pixels), program (one run of the program), testcase (the
test-case base).
"""

from desktop.process import cpu_seconds, terminate, tool, wait_for
from desktop.program import SANITIZER_REPORT, Program, program_path
from desktop.screenshot import Screenshot, is_black, is_face, is_sky, is_white, share
from desktop.testcase import DesktopTestCase, run_tests
from desktop.titles import (APPLICATION_TITLE, CRASH_BOX, CRASH_CAPTION, CREDIT_BOX,
                            ERROR_DIALOG, FAREWELL_BOX, WELCOME_BOX)
from desktop.userinput import activate, click, press
from desktop.windows import (Geometry, managed_windows, search, window_name, window_pid,
                             window_states)

__all__ = [
    "APPLICATION_TITLE", "CRASH_BOX", "CRASH_CAPTION", "CREDIT_BOX", "ERROR_DIALOG",
    "FAREWELL_BOX", "WELCOME_BOX", "SANITIZER_REPORT", "DesktopTestCase", "Geometry",
    "Program", "Screenshot", "activate", "click", "cpu_seconds", "is_black", "is_face",
    "is_sky", "is_white", "managed_windows", "press", "program_path", "run_tests",
    "search", "share", "terminate", "tool", "wait_for", "window_name", "window_pid",
    "window_states",
]
