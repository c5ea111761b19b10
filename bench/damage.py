"""When the X server's screen contents change, as the DAMAGE extension reports it.

The time a window is painted is the time its client's drawing reaches the screen: a
map event comes before any of that. Damage on the root window reports the drawing of
every window on the screen, since nothing composites them."""

import ctypes
import threading
import time

_x11 = ctypes.CDLL("libX11.so.6")
_damage = ctypes.CDLL("libXdamage.so.1")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_int)]
_damage.XDamageCreate.restype = ctypes.c_ulong
_damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]

_REPORT_RAW_RECTANGLES = 0
_DAMAGE_NOTIFY = 0


class _Rectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class _DamageNotifyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("drawable", ctypes.c_ulong),
                ("damage", ctypes.c_ulong), ("level", ctypes.c_int), ("more", ctypes.c_int),
                ("timestamp", ctypes.c_ulong), ("area", _Rectangle), ("geometry", _Rectangle)]


class DamageWatcher:
    """Records every rectangle drawn on the screen with the moment it was reported."""

    def __init__(self):
        self.display = _x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the X display")
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not _damage.XDamageQueryExtension(self.display, ctypes.byref(event_base),
                                             ctypes.byref(error_base)):
            raise RuntimeError("the X server has no DAMAGE extension")
        self.notify = event_base.value + _DAMAGE_NOTIFY
        _damage.XDamageCreate(self.display, _x11.XDefaultRootWindow(self.display),
                              _REPORT_RAW_RECTANGLES)
        _x11.XFlush(self.display)
        self.lock = threading.Lock()
        self.rectangles = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        event = ctypes.create_string_buffer(192)
        while True:
            _x11.XNextEvent(self.display, event)
            now = time.monotonic()
            notify = _DamageNotifyEvent.from_buffer(event)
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
