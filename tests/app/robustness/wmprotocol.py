"""Speaks to the program's windows the way the window manager does, over a connection of
our own to the X server (libX11 through ctypes): the _NET_WM_PING liveness check, which
only a program whose event loop runs can answer, and a close request for one given
window, which does not depend on which window has the keyboard focus.

xprop and xdotool talk only to the X server; they answer even when the program hangs.
"""

import ctypes
import ctypes.util
import itertools
import select
import time

_CLIENT_MESSAGE = 33
_STRUCTURE_NOTIFY_MASK = 1 << 17
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_SUBSTRUCTURE_REDIRECT_MASK = 1 << 20


class _ClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _ClientMessageEvent),
                ("pad", ctypes.c_long * 24)]


def _load_xlib():
    name = ctypes.util.find_library("X11")
    if not name:
        raise RuntimeError("libX11 not found")
    xlib = ctypes.cdll.LoadLibrary(name)
    display, window, atom = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong
    xlib.XOpenDisplay.restype = display
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [display]
    xlib.XDefaultRootWindow.restype = window
    xlib.XDefaultRootWindow.argtypes = [display]
    xlib.XInternAtom.restype = atom
    xlib.XInternAtom.argtypes = [display, ctypes.c_char_p, ctypes.c_int]
    xlib.XSelectInput.argtypes = [display, window, ctypes.c_long]
    xlib.XSendEvent.argtypes = [display, window, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_Event)]
    xlib.XFlush.argtypes = [display]
    xlib.XPending.argtypes = [display]
    xlib.XNextEvent.argtypes = [display, ctypes.POINTER(_Event)]
    xlib.XConnectionNumber.argtypes = [display]
    return xlib


class WindowManagerProtocol:
    def __init__(self):
        self._xlib = _load_xlib()
        self._display = self._xlib.XOpenDisplay(None)
        if not self._display:
            raise RuntimeError("cannot open the X display")
        self._root = self._xlib.XDefaultRootWindow(self._display)
        self._wm_protocols = self._atom(b"WM_PROTOCOLS")
        self._net_wm_ping = self._atom(b"_NET_WM_PING")
        self._net_close_window = self._atom(b"_NET_CLOSE_WINDOW")
        # A client answers a ping by sending it back to the root window for the structure
        # notifications, which any client may listen to.
        self._xlib.XSelectInput(self._display, self._root, _STRUCTURE_NOTIFY_MASK)
        self._cookies = itertools.count(1)

    def _atom(self, name):
        return self._xlib.XInternAtom(self._display, name, 0)

    def close(self):
        if self._display:
            self._xlib.XCloseDisplay(self._display)
            self._display = None

    def _send(self, destination, window, message_type, data, mask):
        event = _Event()
        event.xclient.type = _CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = message_type
        event.xclient.format = 32
        for index, value in enumerate(data):
            event.xclient.data[index] = value
        self._xlib.XSendEvent(self._display, destination, 0, mask, ctypes.byref(event))
        self._xlib.XFlush(self._display)

    def ping(self, window, timeout=2.0):
        """Seconds until the window's owner answered the ping, or None when it did not
        answer within the timeout. The cookie in the timestamp's place tells this ping's
        answer from a late answer to an earlier one."""
        cookie = next(self._cookies)
        sent = time.monotonic()
        self._send(window, window, self._wm_protocols, [self._net_wm_ping, cookie, window], 0)
        connection = self._xlib.XConnectionNumber(self._display)
        while True:
            while self._xlib.XPending(self._display):
                event = _Event()
                self._xlib.XNextEvent(self._display, ctypes.byref(event))
                answer = event.xclient
                if (event.type == _CLIENT_MESSAGE and answer.window == self._root
                        and answer.data[0] == self._net_wm_ping and answer.data[1] == cookie
                        and answer.data[2] == window):
                    return time.monotonic() - sent
            left = sent + timeout - time.monotonic()
            if left <= 0:
                return None
            select.select([connection], [], [], min(left, 0.1))

    def request_close(self, window):
        """Asks the window manager to close the window, as its close button or Alt+F4
        would: it sends the window WM_DELETE_WINDOW."""
        # Source indication 2: a pager or similar tool acting for the user.
        self._send(self._root, window, self._net_close_window, [0, 2],
                   _SUBSTRUCTURE_NOTIFY_MASK | _SUBSTRUCTURE_REDIRECT_MASK)
