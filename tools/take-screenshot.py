#!/usr/bin/env python3
"""Takes the README's screenshot: the main window, frame included, after a crash demo
set off at once, with the feature list showing.

  tools/with-display.sh tools/take-screenshot.py build/release/app/zelvora2000 docs/screenshot.png
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "python"))
from desktop import (CRASH_BOX, FAREWELL_BOX, WELCOME_BOX, Geometry, Program,  # noqa: E402
                     press, tool)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    program_path, output = sys.argv[1], sys.argv[2]
    program = Program(program_path)
    try:
        program.answer(program.wait_window(WELCOME_BOX))
        main_window = program.wait_main_window()
        time.sleep(1.0)
        press("Return", window=main_window)
        program.answer(program.wait_window(CRASH_BOX))
        program.answer(program.wait_window(FAREWELL_BOX, timeout=10))
        # Let the pointer and the last repaint settle off the window.
        tool("xdotool", "mousemove", "1020", "760")
        time.sleep(1.0)
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)",
                           tool("xwininfo", "-children", "-id", str(main_window))).group(1)
        frame = Geometry(int(parent, 16))
        subprocess.run(["import", "-silent", "-window", "root", "-crop",
                        f"{frame.width}x{frame.height}+{frame.x}+{frame.y}", "+repage", output],
                       check=True)
    finally:
        program.stop()


if __name__ == "__main__":
    main()
