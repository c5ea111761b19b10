#!/usr/bin/env python3
"""Benchmarks of the real program on an X server under a window manager.

  startup   time from process start to its welcome box mapped (the 1x1 taskbar entry
            before it is not counted), and peak RSS at the main window, against a bare Qt
            program that shows a box with Abort, Retry and Ignore and, once it is answered,
            a 640x480 window with an 8-bit picture; alternating runs, median ratios. The
            same bare program that first maps a 1x1 window shows the floor of our order
            (the taskbar entry exists before the box). Also the time from answering the box
            to the main window painted, against the bare program's second window. Two
            more bare programs are measured for reference only: one empty window, and one
            sized from a line of text
  boot      time from answering the welcome box to the error dialog mapped, against
            26.0 s; then CPU use while idle after step 68
  crash     time from answering the crash box to the farewell box mapped, against the
            nominal 0.98 s (98 ticks of 10 ms)

Prints figures and ratios; it never fails on a figure. Run it through bench/run.
"""

import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "python"))
from damage import DamageWatcher  # noqa: E402
from desktop import (ERROR_DIALOG, WELCOME_BOX, Geometry, Program, cpu_seconds, press,  # noqa: E402
                     tool, wait_for)

BARE_WINDOW = "Bare Qt window"
TEXT_WINDOW = "Bare Qt window with text"
BARE_BOX = "Bare Qt box"

# Map times come from xev, so nothing needs to look for the new window while it starts:
# each xdotool search is a process of its own, and on a small machine it takes the CPU
# from the start-up being measured, the more so the longer that start-up takes.
QUIET_START_SECONDS = 0.5


class MapWatcher:
    """Records when the window manager maps each top-level frame, as xev reports it."""

    def __init__(self):
        self.maps = {}
        self.lock = threading.Lock()
        self.xev = subprocess.Popen(["xev", "-root", "-event", "substructure"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        threading.Thread(target=self._read, daemon=True).start()
        time.sleep(0.3)

    def _read(self):
        pending = None
        for raw in self.xev.stdout:
            line = raw.decode(errors="replace")
            if line.startswith("MapNotify"):
                pending = time.monotonic()
            elif pending is not None:
                match = re.search(r"window (0x[0-9a-f]+), override (\w+)", line)
                if match and match.group(2) == "NO":
                    with self.lock:
                        self.maps.setdefault(int(match.group(1), 16), pending)
                pending = None

    def mapped_at(self, client):
        """When the frame around a client window was mapped."""
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)",
                           tool("xwininfo", "-children", "-id", str(client))).group(1)
        frame = int(parent, 16)
        return wait_for(lambda: self.maps.get(frame), 5, "the frame's map event")

    def stop(self):
        self.xev.kill()
        self.xev.wait()


def terminate_and_measure(process):
    """Ends a process with SIGTERM; returns its peak resident set in KiB."""
    process.send_signal(signal.SIGTERM)
    _, _, usage = os.wait4(process.pid, 0)
    process.returncode = 0
    return usage.ru_maxrss


def bare_window_run(baseline, title, watcher):
    started = time.monotonic()
    bare = Program(baseline)
    time.sleep(QUIET_START_SECONDS)
    mapped = watcher.mapped_at(bare.wait_window(title))
    time.sleep(1.0)
    return {"map": mapped - started, "rss": terminate_and_measure(bare.process)}


def painted_after(painter, window, answered):
    """Seconds from answering a box to the window's client area painted in full."""
    geometry = Geometry(window)
    moment = wait_for(lambda: painter.painted_at(geometry.x, geometry.y, geometry.width,
                                                 geometry.height, answered),
                      5, "the window painted")
    return moment - answered


def box_run(program_path, box_title, find_window, watcher, painter):
    """Start to box mapped; box answered to the next window painted; peak RSS with that
    window shown."""
    started = time.monotonic()
    program = Program(program_path)
    time.sleep(QUIET_START_SECONDS)
    box = program.wait_window(box_title)
    mapped = watcher.mapped_at(box)
    # Processor time to the box: the program idles once it is shown, and on a loaded
    # machine this varies far less than the time on the clock.
    cpu = cpu_seconds(program.pid)
    time.sleep(0.3)
    answered = press("Return", window=box)
    # Nothing polls while the program answers: the drawing is looked up afterwards.
    time.sleep(QUIET_START_SECONDS)
    window = wait_for(lambda: find_window(program), 20, "the window after the box")
    painted = painted_after(painter, window, answered)
    time.sleep(1.0)
    return {"map": mapped - started, "cpu": cpu, "painted": painted,
            "rss": terminate_and_measure(program.process)}


def bench_startup(args, watcher):
    painter = DamageWatcher()
    def bare_second(program):
        return next(iter(program.windows(BARE_WINDOW)), None)

    runners = {
        "box": lambda: box_run(args.box_baseline, BARE_BOX, bare_second, watcher, painter),
        "program": lambda: box_run(args.program, WELCOME_BOX, Program.main_window, watcher,
                                   painter),
        "entry": lambda: box_run(args.entry_box_baseline, BARE_BOX, bare_second, watcher,
                                 painter) if args.entry_box_baseline else None,
        "bare": lambda: bare_window_run(args.baseline, BARE_WINDOW, watcher)
        if args.baseline else None,
        "text": lambda: bare_window_run(args.text_baseline, TEXT_WINDOW, watcher)
        if args.text_baseline else None,
    }
    names = {"box": "bare Qt box", "program": "zelvora2000", "entry": "box after 1x1",
             "bare": "bare window", "text": "text window"}
    runs = {name: [] for name in runners}
    load_before = os.getloadavg()
    for _ in range(args.runs):
        for name, runner in runners.items():
            result = runner()
            if result:
                runs[name].append(result)
    load_after = os.getloadavg()
    shown = [name for name in runners if runs[name]]

    def median(name, key):
        return statistics.median(run[key] for run in runs[name])

    def ratio(name, key, against="box"):
        return median(name, key) / median(against, key)

    def figures(name, key):
        return ", ".join(f"{1000 * run[key]:.0f}" for run in runs[name])

    print(f"load average before {load_before[0]:.2f} {load_before[1]:.2f}, "
          f"after {load_after[0]:.2f} {load_after[1]:.2f} (1 and 5 min)")
    print(f"start-up to first box or window mapped ({args.runs} alternating runs, median):")
    for name in shown:
        print(f"  {names[name]:14} {1000 * median(name, 'map'):7.1f} ms   "
              f"runs: {figures(name, 'map')}")
    print(f"  ratio {ratio('program', 'map'):.2f}x the bare Qt box (target <= 1.10x)")
    if runs["entry"]:
        print(f"  the order's floor: the bare box after a 1x1 window is "
              f"{ratio('entry', 'map'):.2f}x the bare box; zelvora2000 is "
              f"{ratio('program', 'map', 'entry'):.2f}x that")
    for name in ("bare", "text"):
        if runs[name]:
            print(f"  for reference: {ratio('program', 'map', name):.2f}x the {names[name]}")
    print("processor time used by the box shown (median; clock ticks of "
          f"{1000 / os.sysconf('SC_CLK_TCK'):.0f} ms):")
    for name in ("box", "program", "entry"):
        if runs[name]:
            print(f"  {names[name]:14} {1000 * median(name, 'cpu'):7.1f} ms   "
                  f"runs: {figures(name, 'cpu')}")
    print(f"  ratio {ratio('program', 'cpu'):.2f}x the bare Qt box")
    if runs["entry"]:
        print(f"  the order's floor: {ratio('entry', 'cpu'):.2f}x; zelvora2000 is "
              f"{ratio('program', 'cpu', 'entry'):.2f}x that")
    print("box answered to the next window painted (median):")
    for name in ("box", "program", "entry"):
        if runs[name]:
            print(f"  {names[name]:14} {1000 * median(name, 'painted'):7.1f} ms   "
                  f"runs: {figures(name, 'painted')}")
    print(f"  ratio {ratio('program', 'painted'):.2f}x the bare Qt box's window")
    print("peak resident memory with the main window shown (median):")
    for name in shown:
        print(f"  {names[name]:14} {median(name, 'rss') / 1024:7.1f} MiB")
    print(f"  ratio {ratio('program', 'rss'):.2f}x the bare Qt box (target <= 1.10x)")


def bench_boot(args, watcher):
    for run in range(args.boot_runs):
        program = Program(args.program)
        box = program.wait_window(WELCOME_BOX)
        answered = press("Return", window=box)
        dialog = program.wait_window(ERROR_DIALOG, timeout=60)
        seconds = watcher.mapped_at(dialog) - answered
        print(f"welcome box answered to error dialog mapped, run {run + 1}: {seconds:.3f} s, "
              f"{seconds / 26.0:.4f}x 26.0 s (target within 0.5 %)")
        # With no option ticked the dialog closes without a box; step 68 follows 8 s later.
        program.close_through_window_manager(dialog)
        program.wait_gone(dialog)
        time.sleep(9.0)
        first, begun = cpu_seconds(program.pid), time.monotonic()
        time.sleep(args.idle_seconds)
        used, elapsed = cpu_seconds(program.pid) - first, time.monotonic() - begun
        print(f"  idle after step 68: {100 * used / elapsed:.3f} % CPU over {elapsed:.1f} s "
              f"(target < 0.2 %)")
        terminate_and_measure(program.process)


def bench_crash(args, watcher):
    durations = []
    for _ in range(args.runs):
        program = Program(args.program)
        program.answer(program.wait_window(WELCOME_BOX))
        main = program.wait_main_window()
        press("Return", window=main)
        crash_box = program.wait_window("Fehler")
        answered = press("Return", window=crash_box)
        farewell = program.wait_window("Auf Wiedersehen", timeout=30)
        durations.append(watcher.mapped_at(farewell) - answered)
        terminate_and_measure(program.process)
    median = statistics.median(durations)
    print(f"crash box answered to farewell box mapped ({args.runs} runs): median "
          f"{1000 * median:.0f} ms, {median / 0.98:.3f}x nominal 0.98 s (target 0.97-1.03x)")
    print(f"  runs: {', '.join(f'{1000 * d:.0f} ms' for d in durations)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--box-baseline", required=True,
                        help="the bare box, then a window with a picture: the yardstick")
    parser.add_argument("--entry-box-baseline",
                        help="the same, after a 1x1 window: the floor of our order")
    parser.add_argument("--baseline", help="the bare empty window, for reference")
    parser.add_argument("--text-baseline", help="the bare window sized from a line of text")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--boot-runs", type=int, default=1)
    parser.add_argument("--idle-seconds", type=float, default=20.0)
    parser.add_argument("benches", nargs="*", default=["startup", "crash", "boot"])
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        raise SystemExit("needs an X display: run it through bench/run")

    watcher = MapWatcher()
    try:
        for name in args.benches:
            {"startup": bench_startup, "boot": bench_boot, "crash": bench_crash}[name](args, watcher)
    finally:
        watcher.stop()


if __name__ == "__main__":
    main()
