#!/usr/bin/env python3
"""Drives the real program through its whole road and photographs each moment: one
picture per moment in docs/tour/ and one animated image of the road, docs/tour.gif.

  tools/with-display.sh tools/picture-tour.py [program] [output folder]

The program defaults to build/release/app/zelvora2000 (./run builds it), the output
folder to docs/. The boxes' buttons are Qt's own, so the run asks for a German desktop.
A run takes about a minute; the display must be a private one nobody else types into.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "python"))
from desktop import (CRASH_BOX, CREDIT_BOX, ERROR_DIALOG, FAREWELL_BOX,  # noqa: E402
                     WELCOME_BOX, Geometry, Program, activate, click, press, tool)

# Where the pointer rests between clicks, so no control under it looks hovered.
POINTER_REST = (1020, 760)


def frame(window):
    """The window with the window manager's frame around it."""
    parent = re.search(r"Parent window id: (0x[0-9a-f]+)",
                       tool("xwininfo", "-children", "-id", str(window))).group(1)
    geometry = Geometry(int(parent, 16))
    return geometry.x, geometry.y, geometry.x + geometry.width, geometry.y + geometry.height


def union(boxes):
    return (min(b[0] for b in boxes), min(b[1] for b in boxes),
            max(b[2] for b in boxes), max(b[3] for b in boxes))


def crop_argument(box):
    left, top, right, bottom = box
    return f"{right - left}x{bottom - top}+{left}+{top}"


class Tour:
    """Screenshots of the whole screen, each remembered with the frames of the program's
    visible windows at that moment; cropping waits until the road is over."""

    def __init__(self, program, workdir):
        self.program = program
        self.workdir = workdir
        self.frames = []  # (screenshot file, windows' bounding box, seconds shown in the GIF)
        self.stills = {}  # picture name -> index in frames

    def windows_box(self):
        boxes = []
        for window in self.program.windows():
            geometry = Geometry(window)
            # The zero-size window that only carries the taskbar entry is no picture.
            if geometry.width > 1 and geometry.height > 1:
                boxes.append(frame(window))
        return union(boxes)

    def shoot(self, hold, still=None, settle=0.4, box=None):
        """Takes the screen as it is after settle seconds; a given box (the windows'
        frames, known beforehand) saves the time of looking them up."""
        if box is None:
            tool("xdotool", "mousemove", *map(str, POINTER_REST))
            time.sleep(settle)
            box = self.windows_box()
        path = os.path.join(self.workdir, f"{len(self.frames):03d}.ppm")
        subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:" + path],
                       check=True, timeout=30)
        if still:
            self.stills[still] = len(self.frames)
        self.frames.append((path, box, hold))

    def write(self, output):
        pictures = os.path.join(output, "tour")
        os.makedirs(pictures, exist_ok=True)
        for name, index in self.stills.items():
            path, box, _ = self.frames[index]
            subprocess.run(["convert", path, "-crop", crop_argument(box), "+repage",
                            os.path.join(pictures, name + ".png")], check=True)
        # One region for every frame of the animation, so nothing jumps but the program.
        # The frames keep their pixels: halved, the small face leaves the jokes unreadable,
        # and the picture's few colours keep the file small anyway.
        region = crop_argument(union([box for _, box, _ in self.frames]))
        command = ["convert", "-loop", "0"]
        for path, _, hold in self.frames:
            command += ["-delay", str(round(hold * 100)), "(", path, "-crop", region,
                        "+repage", ")"]
        command += ["-layers", "Optimize", os.path.join(output, "tour.gif")]
        subprocess.run(command, check=True)


def wait_until(moment):
    time.sleep(max(0.0, moment - time.monotonic()))


def boot(tour, program):
    box = program.wait_window(WELCOME_BOX)
    tour.shoot(2.5, "01-welcome-box")
    answered = press("Return", window=box)
    main = program.wait_main_window()
    wait_until(answered + 1.5)
    tour.shoot(2.0, "02-boot-screen", settle=0)
    # A joke every 4 s from 4 s on; each one is photographed a second after it appears.
    for n, moment in enumerate((5, 9, 13, 17, 21)):
        wait_until(answered + moment)
        tour.shoot(2.0, "03-joke-caption" if n == 0 else None, settle=0)
    return main


def error_dialog(tour, program):
    dialog = program.wait_window(ERROR_DIALOG, timeout=40)
    tour.shoot(3.0, "04-error-dialog")
    area = Geometry(dialog)

    def click_control(left, top, width, height):
        # After one of its boxes is answered the dialog is not the active window, and a
        # click that only activates it would not reach the control.
        activate(dialog)
        click(area.x + left + width // 2, area.y + top + height // 2)

    click_control(208, 272, 89, 25)  # "Zelvora löschen"
    refusal = program.wait_window("Nein, so geht's nicht!")
    tour.shoot(2.5, "05-dialog-answer")
    press("Escape", window=refusal)
    insult = program.wait_window("ZelvoraKI.Feeling='Beleidigt'")
    tour.shoot(2.0)
    program.answer(insult)

    click_control(8, 304, 113, 17)  # "Grafik deaktivieren"
    tour.shoot(1.5)
    click_control(8, 272, 75, 25)  # "Schon gut"
    program.answer(program.wait_window("Super!"))
    option_box = program.wait_window("Ohne Grafik isses doof!")
    tour.shoot(2.5, "06-option-box")
    program.answer(option_box)
    program.wait_gone(dialog)


def crash(tour, program, main):
    tour.shoot(2.5, "07-instability-caption", settle=0.8)
    # Step 68 comes 8 s after the dialog closed; the info box shows at once then.
    time.sleep(8.6)
    tour.shoot(3.0, "08-ki-info-box")

    client = Geometry(main)
    main_frame = frame(main)
    click(client.x + 29, client.y + 470)  # Start, at the strip's left end
    crash_box = program.wait_window(CRASH_BOX)
    tour.shoot(2.5, "09-crash-box")
    press("Return", window=crash_box)
    program.wait_gone(crash_box)
    # The jumping lasts about a second: photograph it as fast as the screen can be read,
    # and keep a picture from its middle, when neither box is on screen.
    jumping = []
    deadline = time.monotonic() + 10
    while not program.windows(FAREWELL_BOX) and time.monotonic() < deadline:
        jumping.append(len(tour.frames))
        tour.shoot(0.15, box=main_frame)
    if not jumping:
        raise SystemExit("the farewell box came before the jumping could be photographed")
    tour.stills["10-scattered-characters"] = jumping[len(jumping) // 2]
    farewell = program.wait_window(FAREWELL_BOX)
    tour.shoot(2.5, "11-farewell-box")
    program.answer(farewell)
    tour.shoot(4.0, "12-feature-list", settle=0.8)

    program.close_through_window_manager(main)
    credit = program.wait_window(CREDIT_BOX)
    tour.shoot(3.0, "13-credit-box")
    program.answer(credit)


def main():
    program_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        ROOT, "build", "release", "app", "zelvora2000")
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs")
    if not os.access(program_path, os.X_OK):
        raise SystemExit(__doc__)
    if not os.environ.get("DISPLAY"):
        raise SystemExit("needs an X display: run it under tools/with-display.sh")
    os.environ.update(LANG="de_DE.UTF-8", LANGUAGE="de", QT_QPA_PLATFORM="xcb")
    os.environ.pop("LC_ALL", None)
    os.environ.pop("LC_MESSAGES", None)

    workdir = tempfile.mkdtemp(prefix="zelvora-tour.")
    program = Program(program_path)
    try:
        tour = Tour(program, workdir)
        main_window = boot(tour, program)
        error_dialog(tour, program)
        crash(tour, program, main_window)
        code = program.wait_exit(10)
        if code != 0:
            raise SystemExit(f"the program ended with {code}\n{program.stderr()}")
        tour.write(output)
        if program.stderr().strip():
            print(f"the program wrote on stderr:\n{program.stderr()}", file=sys.stderr)
    except BaseException:
        # The screens taken so far show where the road left the script's expectations.
        print(f"screenshots so far kept in {workdir}", file=sys.stderr)
        raise
    else:
        shutil.rmtree(workdir, ignore_errors=True)
    finally:
        program.stop()
    print(f"{len(tour.stills)} pictures in {os.path.join(output, 'tour')}, "
          f"{len(tour.frames)} frames in {os.path.join(output, 'tour.gif')}")


if __name__ == "__main__":
    main()
