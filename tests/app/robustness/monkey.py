#!/usr/bin/env python3
"""Random input for the real program on an X server under a window manager.

    tools/with-display.sh tests/app/robustness/monkey.py [--seconds 120] [--seed N] [--log FILE] [program]

For the given time it clicks at random points of the program's windows (boxes and the
error dialog included), sends random keys to them, closes boxes and the dialog through
the window manager, presses Start and answers boxes often enough that they cannot pile up
without bound, while checking that the program keeps answering the window manager's
ping. Then it answers what is open, closes the main window, answers the credit box and
requires exit code 0 and no sanitizer report. A missed ping is printed; a program that
misses a second, 10-second ping too is stopped for its threads' stacks (with gdb, when
installed) before the run ends. The program is the sanitizer build of ./test unless
given. The same seed makes the same choices; since
what there is to choose from depends on the program's timers, a replay follows the same
road only roughly. Exit code 0 when the run passed, 1 when it found a fault.
"""

import argparse
import collections
import os
import random
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
# The helpers are imported from the source tree, which stays as it is.
sys.dont_write_bytecode = True
sys.path[:0] = [os.path.join(REPO, "tools", "python"), HERE]

from desktop import SANITIZER_REPORT, Program, cpu_seconds, tool  # noqa: E402
from programwindows import ProgramWindows, click_at  # noqa: E402
from wmprotocol import WindowManagerProtocol  # noqa: E402

PING_TIMEOUT = 2.0
PING_INTERVAL = 1.0
# Answers later than this are noted in the log, with the machine's load.
SLOW_PING = 0.5
# A window that misses PING_TIMEOUT, normal enough on a loaded machine, gets a new ping
# with this much time; only missing that one too counts as a hang.
STALL_PATIENCE = 10.0
# Beyond this many open boxes every turn answers one; below it, nesting is welcome.
MOST_OPEN_BOXES = 6
# The modal dialog holds everything else up; past this it is closed on purpose.
LONGEST_DIALOG = 15.0
WIND_DOWN_TIMEOUT = 120.0
# The boot sequence shows its dialog 26 s after the main window appears.
FIRST_DIALOG_WAIT = 40.0
KEYS_SPARING_START = (["Escape", "Tab", "shift+Tab", "Up", "Down", "Left", "Right"]
                      + list("abcdefghijklmnopqrstuvwxyz"))
KEYS = KEYS_SPARING_START + ["Return", "space"]
# The strip's rows at the bottom of a fresh main window, where Start waits.
STRIP_ROWS = 480 - 456


class Fault(Exception):
    pass


class Monkey:
    def __init__(self, program, rng, log):
        self.program = program
        self.rng = rng
        self.log = log
        self.windows = ProgramWindows(program)
        self.wm = WindowManagerProtocol()
        self.actions = collections.Counter()
        self.pings = 0
        self.slowest_ping = 0.0
        self.slow_pings = 0
        self.missed_pings = 0
        self.last_ping = 0.0
        self.started = time.monotonic()

    def note(self, text):
        self.log.append(f"{time.monotonic() - self.started:8.2f}  {text}")

    # --- Checks ----------------------------------------------------------------------

    def check(self):
        if not self.program.running():
            raise Fault(f"the program ended by itself with code {self.program.process.returncode}")
        self.windows.refresh()
        for window in self.windows.appeared:
            self.note(f"appeared: {window} ({self.windows.name(window)})")
        if self.windows.credit_box_seen:
            raise Fault("a credit box appeared although the main window was never closed")
        if self.windows.error_reports:
            raise Fault("the program reported an error in a box titled with its own name")
        self.ping_all()

    def ping_all(self):
        """Every window of the program must answer, once a second; they share one event
        loop, so one that does not means the loop is stuck. On a loaded machine a slow
        answer is normal: a window that misses the first ping is only noted, and fails
        the run when it misses a second, longer one too."""
        if time.monotonic() - self.last_ping < PING_INTERVAL:
            return
        self.last_ping = time.monotonic()
        for window in self.windows.pingable():
            cpu_before = cpu_seconds(self.program.pid)
            answered = self.wm.ping(window, PING_TIMEOUT)
            if answered is None:
                if window not in self.windows.visible_now():
                    continue
                self.missed_pings += 1
                missed = (f"missed ping: {window} ({self.windows.name(window)}) gave no answer "
                          f"within {PING_TIMEOUT} s, load {os.getloadavg()[0]:.1f}")
                self.note(missed)
                print(f"monkey: {missed}", flush=True)
                answered = self.wm.ping(window, STALL_PATIENCE)
                if answered is None and window in self.windows.visible_now():
                    cpu = cpu_seconds(self.program.pid) - cpu_before
                    raise Fault(f"window {window} ({self.windows.name(window)}) answered neither "
                                f"the window manager's ping within {PING_TIMEOUT} s nor a new "
                                f"one within {STALL_PATIENCE:.0f} s, using {cpu:.1f} s of CPU "
                                "meanwhile" + self.thread_stacks())
                if answered is None:
                    continue
                self.note(f"late ping: {window} answered a new ping after "
                          f"{answered * 1000:.0f} ms")
            self.pings += 1
            self.slowest_ping = max(self.slowest_ping, answered)
            if answered > SLOW_PING:
                self.slow_pings += 1
                self.note(f"slow ping: {window} ({self.windows.name(window)}) answered after "
                          f"{answered * 1000:.0f} ms, load {os.getloadavg()[0]:.1f}")

    def thread_stacks(self):
        """Where the program's threads are while it does not answer: the evidence, before
        the program is ended."""
        if not shutil.which("gdb"):
            return ""
        # Attaching stops the program at once; the stacks are those of the stall.
        trace = subprocess.run(["gdb", "-p", str(self.program.pid), "-batch", "-ex",
                                "thread apply all bt 40"], capture_output=True, text=True,
                               timeout=300)
        return "\nthreads:\n" + trace.stdout

    # --- Actions ---------------------------------------------------------------------

    def turn(self):
        boxes, dialog = self.windows.boxes(), self.windows.dialog()
        if len(boxes) > MOST_OPEN_BOXES or self.windows.dialog_open_for() > LONGEST_DIALOG:
            # The boxes that were open when the dialog came take no input until it closes.
            target = self.rng.choice(boxes + ([dialog] if dialog else []))
            return self.close(target) if target == dialog else self.answer(target)
        targets = self.windows.clickable()
        weights = {"pause": 4}
        if targets:
            weights.update(click=30, key=30)
        if self.windows.main and not self.restrained():
            weights["start"] = 10
        if boxes or dialog:
            weights["close"] = 6
        if boxes:
            weights["answer"] = 20
        choice = self.rng.choices(list(weights), list(weights.values()))[0]
        if choice == "click":
            self.click(self.rng.choice(targets))
        elif choice == "key":
            target = self.rng.choice(targets)
            keys = KEYS_SPARING_START if self.restrained() and target == self.windows.main else KEYS
            self.key(target, self.rng.choice(keys))
        elif choice == "start":
            self.press_start()
        elif choice == "close":
            self.close(self.rng.choice(boxes + ([dialog] if dialog else [])))
        elif choice == "answer":
            self.answer(self.rng.choice(boxes))
        else:
            self.actions["pause"] += 1
            time.sleep(self.rng.uniform(0.2, 1.5))
        time.sleep(self.rng.uniform(0.02, 0.25))

    def restrained(self):
        """Until the boot sequence has shown its dialog, Start is spared: a press sets the
        step counter back, and after that the dialog comes only when a boot tick happens
        to land on its step."""
        return self.windows.dialog_shows == 0 and self.windows.main_for() < FIRST_DIALOG_WAIT

    def click(self, window):
        area = self.windows.geometry(window)
        if area is None:
            return
        x = area.x + self.rng.randrange(area.width)
        spared = STRIP_ROWS if self.restrained() and window == self.windows.main else 0
        y = area.y + self.rng.randrange(area.height - spared)
        button = "3" if self.rng.random() < 0.1 else "1"
        self.note(f"click {button} on {window} ({self.windows.name(window)}) at {x},{y}")
        self.actions["click"] += 1
        tool("xdotool", "windowraise", str(window), check=False)
        click_at(x, y, button)

    def key(self, window, key):
        self.note(f"key {key} to {window} ({self.windows.name(window)})")
        self.actions["key"] += 1
        self.windows.activate(window)
        tool("xdotool", "key", key, check=False)

    def press_start(self):
        """A click on the Start button where it can be seen, else Enter on the main window,
        which presses Start while the button has the focus."""
        main = self.windows.main
        self.actions["start"] += 1
        tool("xdotool", "windowraise", str(main), check=False)
        place = self.windows.start_button() if self.rng.random() < 0.7 else None
        if place:
            self.note(f"start: click at {place[0]},{place[1]}")
            click_at(*place)
        else:
            self.note("start: Return on the main window")
            self.windows.activate(main)
            tool("xdotool", "key", "Return", check=False)

    def close(self, window):
        self.note(f"window manager closes {window} ({self.windows.name(window)})")
        self.actions["close"] += 1
        self.wm.request_close(window)

    def answer(self, window):
        self.note(f"answer {window} ({self.windows.name(window)})")
        self.actions["answer"] += 1
        self.windows.answer(window, only_if_active=True)

    # --- The end ---------------------------------------------------------------------

    def wind_down(self):
        """Answers what is open, closes the main window once nothing has opened for a
        while, and answers the credit box. Returns the exit code."""
        deadline = time.monotonic() + WIND_DOWN_TIMEOUT
        closing = False
        try:
            while self.program.running():
                left = deadline - time.monotonic()
                # A crash sequence set off by the last answers ends within a second or two
                # with its farewell box: close only once that is past.
                self.windows.unwind(self.wm, left, check=lambda: closing or self.ping_all(),
                                    quiet=2.5)
                if self.program.running():
                    # Again if a box or the dialog came in between and the close did not take.
                    self.note("closing the main window")
                    self.close(self.windows.main)
                    closing = True
                    time.sleep(1.0)
        except AssertionError as error:
            raise Fault(f"wind-down: {error}") from None
        return self.program.process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program", nargs="?",
                        default=os.path.join(REPO, "build", "test", "app", "zelvora2000"))
    parser.add_argument("--seconds", type=float, default=120.0)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--log", help="write every action to this file")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        raise SystemExit("monkey: no DISPLAY (run under tools/with-display.sh)")
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(2**32)
    print(f"monkey: seed {seed}, {args.seconds:.0f} s, {args.program}", flush=True)

    os.environ.setdefault("QT_QPA_PLATFORM", "xcb")
    os.environ.setdefault("LSAN_OPTIONS", "suppressions=" + os.path.join(REPO, "tools", "lsan.supp")
                          + ":print_suppressions=0")
    log = collections.deque(maxlen=None if args.log else 200)
    program = Program(args.program)
    monkey = Monkey(program, random.Random(seed), log)
    fault = None
    try:
        end = time.monotonic() + args.seconds
        while time.monotonic() < end:
            monkey.check()
            monkey.turn()
        monkey.note("wind-down")
        code = monkey.wind_down()
        if code != 0:
            fault = f"exit code {code}"
    except Fault as error:
        fault = str(error)
    finally:
        program.stop()
    report = program.stderr()
    if fault is None and SANITIZER_REPORT.search(report):
        fault = "sanitizer report on stderr"

    print(monkey.windows.summary())
    print(f"monkey: actions {dict(monkey.actions)}; {monkey.pings} pings answered, slowest "
          f"{monkey.slowest_ping * 1000:.0f} ms, {monkey.slow_pings} later than "
          f"{SLOW_PING * 1000:.0f} ms, {monkey.missed_pings} missed the first ping")
    if args.log:
        with open(args.log, "w", encoding="utf-8") as out:
            out.write("\n".join(log) + "\n")
    if fault:
        print(f"monkey: FAULT with seed {seed}: {fault}")
        if not args.log:
            print("last actions:\n" + "\n".join(log))
        print("program's stderr:\n" + report)
        return 1
    print(f"monkey: passed, seed {seed}, exit code 0, no sanitizer report")
    return 0


if __name__ == "__main__":
    sys.exit(main())
