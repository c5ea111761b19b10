"""When the X server's screen contents change, as the DAMAGE extension reports it.

The time a window is painted is the time its client's drawing reaches the screen: a
map event comes before any of that. Damage on the root window reports the drawing of
every window on the screen, since nothing composites them."""

import threading
import time

from Xlib import display
from Xlib.ext import damage


class DamageWatcher:
    """Records every rectangle drawn on the screen with the moment it was reported."""

    def __init__(self):
        self.display = display.Display()
        if not self.display.has_extension("DAMAGE"):
            raise RuntimeError("the X server has no DAMAGE extension")
        # The extension serves no other request before its version is asked.
        self.display.damage_query_version()
        self.display.screen().root.damage_create(damage.DamageReportRawRectangles)
        self.display.flush()
        self.notify = self.display.extension_event.DamageNotify
        self.lock = threading.Lock()
        self.rectangles = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            notify = self.display.next_event()
            now = time.monotonic()
            if notify.type == self.notify:
                area = notify.area
                with self.lock:
                    self.rectangles.append((now, area.x, area.y, area.width, area.height))

    def painted_at(self, x, y, width, height, since):
        """The moment, after since, by which drawing inside the given screen rectangle had
        covered its whole area once (rectangles drawn over one another count each time:
        Qt flushes a newly shown window in one piece), or None."""
        covered = 0
        with self.lock:
            rectangles = list(self.rectangles)
        for moment, rx, ry, rw, rh in rectangles:
            if moment < since:
                continue
            overlap_w = min(x + width, rx + rw) - max(x, rx)
            overlap_h = min(y + height, ry + rh) - max(y, ry)
            if overlap_w > 0 and overlap_h > 0:
                covered += overlap_w * overlap_h
                if covered >= width * height:
                    return moment
        return None
