"""What the program shows on screen, told apart by title: the main window, the error
dialog, message boxes, and context menus; with counts of what appeared and
what went away since the run began."""

import collections
import time

from desktop import (APPLICATION_TITLE, CRASH_BOX, CRASH_CAPTION, CREDIT_BOX, ERROR_DIALOG,
                     FAREWELL_BOX, Geometry, Screenshot, is_face, search, tool, wait_for,
                     window_name)

# Enter takes Retry in these, which shows the box again.
RETRY_CANCEL_BOXES = {"Nein, so geht's nicht!", "Version Conflict: Dötsch - Turkish"}


def click_at(x, y, button="1"):
    # Without --sync: that waits for the pointer to move and stalls for seconds when it
    # is there already. The server handles the move before the click all the same.
    tool("xdotool", "mousemove", str(x), str(y), "click", button, check=False)


class ProgramWindows:
    def __init__(self, program):
        self.program = program
        self.main = None
        self._main_since = None
        self.visible = []
        self.appeared = []
        self.most_open = 0
        self._names = {}
        self._kinds = {}
        self._appeared_at = {}
        self.seen = collections.Counter()
        self.closed = collections.Counter()
        self.dialog_shows = 0
        self._dialog_since = None
        self.credit_box_seen = False
        self.error_reports = 0

    def refresh(self):
        before = set(self.visible)
        found = search(pid=self.program.pid)
        self.appeared = [w for w in found if w not in self._kinds]
        for window in self.appeared:
            self._appeared_at[window] = time.monotonic()
            self._names[window] = window_name(window)
            self._kinds[window] = self._classify_new(window)
        self.visible = [w for w in found if self._kinds[w] != "taskbar"]
        self.most_open = max(self.most_open, len(self.boxes()))
        for window in before - set(self.visible):
            if self._kinds[window] == "box" and self.program.running():
                self.closed[self._names[window]] += 1
        dialog = self.dialog()
        if dialog and self._dialog_since is None:
            self.dialog_shows += 1
            self._dialog_since = time.monotonic()
        elif not dialog:
            self._dialog_since = None

    def _classify_new(self, window):
        name = self._names[window]
        # Context menus pass the window manager by; they bear the program's name.
        if "Override Redirect State: yes" in tool("xwininfo", "-id", str(window), check=False):
            return "popup"
        area = self.geometry(window)
        # By its size, not its name: the taskbar entry exists before the title is set,
        # and meanwhile it bears the executable's name.
        if area is not None and area.width * area.height <= 4:
            return "taskbar"
        if name in (APPLICATION_TITLE, CRASH_CAPTION):
            if area is None:
                return "taskbar"
            if self.main is None and (area.width, area.height) == (640, 480):
                self.main = window
                self._main_since = time.monotonic()
                return "main"
            self.error_reports += 1
        if name == ERROR_DIALOG:
            return "dialog"
        if name == CREDIT_BOX:
            self.credit_box_seen = True
        self.seen[name] += 1
        return "box"

    def name(self, window):
        return "the main window" if window == self.main else self._names.get(window)

    def appeared_at(self, window):
        return self._appeared_at[window]

    def dialog_shown_at(self):
        return self._dialog_since

    def visible_now(self):
        return search(pid=self.program.pid)

    def dialog(self):
        found = self._of_kind("dialog")
        return found[0] if found else None

    def main_for(self):
        return time.monotonic() - self._main_since if self._main_since else 0.0

    def dialog_open_for(self):
        return time.monotonic() - self._dialog_since if self._dialog_since else 0.0

    def _of_kind(self, *kinds):
        return [w for w in self.visible if self._kinds[w] in kinds]

    def boxes(self):
        return self._of_kind("box")

    def popups(self):
        return self._of_kind("popup")

    def clickable(self):
        return self.visible

    def pingable(self):
        # Popups are the toolkit's own; the loop answering for the others is the same.
        return self._of_kind("main", "dialog", "box")

    def retries(self, window):
        return self._names.get(window) in RETRY_CANCEL_BOXES

    def geometry(self, window):
        try:
            return Geometry(window)
        except (RuntimeError, AttributeError):
            return None  # gone meanwhile

    def activate(self, window):
        """Asks the window manager to activate the window; whether it became active within
        half a second."""
        tool("xdotool", "windowactivate", str(window), check=False)
        try:
            wait_for(lambda: tool("xdotool", "getactivewindow", check=False).strip()
                     == str(window), 0.5, "activation", interval=0.02)
            return True
        except AssertionError:
            return False

    def start_button(self):
        """The screen point at the middle of the Start button, or None where it cannot be
        seen. The strip jumps in a crash; wherever it lands it reaches past the main
        window's right edge, so its light top edge over its face, two rows below, runs
        into that edge, and the button sits at the run's left end."""
        area = self.geometry(self.main)
        if area is None:
            return None
        shot = Screenshot()

        def strip_column(x, y):
            return min(shot.pixel(x, y)) > 230 and is_face(shot.pixel(x, y + 2))

        right, bottom = area.x + area.width - 1, area.y + area.height - 1
        for y in range(area.y, bottom - 2):
            if strip_column(right, y):
                x = right
                while x > area.x and strip_column(x - 1, y):
                    x -= 1
                # The info box's top edge looks alike but is shorter than this.
                if right - x >= 150 or x == area.x:
                    return x + 29, min(y + 14, (y + 3 + bottom) // 2)
        return None

    def wait_gone(self, window, timeout):
        try:
            return wait_for(lambda: window not in self.visible_now(), timeout, "the box to close")
        except AssertionError:
            return False

    def answer(self, window, only_if_active=False):
        """Sends the key that ends a box: Escape in a Retry/Cancel box, where Enter would
        only show it again, Enter (its first button) in all others. Whether it was sent;
        with only_if_active, only to the box itself, so that a key can never reach the
        main window, where Enter presses Start."""
        if not self.activate(window) and only_if_active:
            return False
        tool("xdotool", "key", "Escape" if self.retries(window) else "Return", check=False)
        return True

    def unwind(self, wm, timeout, check=lambda: None, quiet=2.0):
        """Answers every box and closes the dialog until nothing has been open for `quiet`
        seconds or the program has ended. A box the dialog holds takes no key until the
        dialog has closed, and the dialog closes only once the boxes that opened after it
        have been answered: so the newest box first, and the dialog when no box answers.
        While the dialog is open, only the boxes that opened about when it did or later
        are tried: dozens of held boxes, tried one by one, would never let it close.
        `check` runs on every round. Raises AssertionError when time runs out."""
        deadline = time.monotonic() + timeout
        quiet_since = None
        held = {}
        while self.program.running():
            now = time.monotonic()
            if now > deadline:
                raise AssertionError(f"boxes still open after {timeout:.0f} s: {self.describe()}")
            self.refresh()
            check()
            boxes, dialog = self.boxes(), self.dialog()
            answerable = [w for w in boxes if now - held.get(w, -10.0) > 5.0]
            if dialog:
                shown = self.dialog_shown_at()
                answerable = [w for w in answerable if self.appeared_at(w) > shown - 1.0]
            if self.popups():
                # An open context menu holds the keyboard.
                tool("xdotool", "key", "Escape", check=False)
            elif answerable:
                box = max(answerable)  # window ids grow: the newest
                if not (self.answer(box, only_if_active=True) and self.wait_gone(box, 2.0)):
                    held[box] = time.monotonic()
            elif dialog:
                wm.request_close(dialog)
                self.wait_gone(dialog, 2.0)
            elif boxes:
                time.sleep(0.2)
            if self.popups() or boxes or dialog:
                quiet_since = None
            elif quiet_since is None:
                quiet_since = now
            elif now - quiet_since >= quiet:
                return
            time.sleep(0.05)

    def describe(self):
        return ", ".join(f"{w} {self.name(w)!r}" for w in self.visible) or "nothing"

    def summary(self):
        opened = sum(self.seen.values())
        answered = sum(self.closed.values())
        lines = [f"monkey: Start presses (crash boxes seen) {self.seen[CRASH_BOX]}, farewell "
                 f"boxes {self.seen[FAREWELL_BOX]}, error dialog shown {self.dialog_shows} "
                 f"times, boxes opened {opened}, boxes answered {answered}, most boxes open at "
                 f"once {self.most_open}"]
        for name, count in sorted(self.seen.items(), key=lambda item: -item[1]):
            lines.append(f"monkey:   {count:4d} x {name!r}")
        return "\n".join(lines)
