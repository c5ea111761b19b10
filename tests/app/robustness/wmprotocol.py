"""Speaks to the program's windows the way the window manager does, over a connection of
our own to the X server: the _NET_WM_PING liveness check, which only a program whose
event loop runs can answer, and a close request for one given window, which does not
depend on which window has the keyboard focus.

xprop and xdotool talk only to the X server; they answer even when the program hangs.
"""

import itertools
import select
import time

from Xlib import X, display
from Xlib.protocol import event


class WindowManagerProtocol:
    def __init__(self):
        self._display = display.Display()
        self._root = self._display.screen().root
        self._wm_protocols = self._display.intern_atom("WM_PROTOCOLS")
        self._net_wm_ping = self._display.intern_atom("_NET_WM_PING")
        self._net_close_window = self._display.intern_atom("_NET_CLOSE_WINDOW")
        # A client answers a ping by sending it back to the root window for the structure
        # notifications, which any client may listen to.
        self._root.change_attributes(event_mask=X.StructureNotifyMask)
        self._display.flush()
        self._cookies = itertools.count(1)

    def close(self):
        if self._display:
            self._display.close()
            self._display = None

    def _send(self, destination, window, message_type, data, mask):
        message = event.ClientMessage(window=window, client_type=message_type,
                                      data=(32, (list(data) + [0] * 5)[:5]))
        self._display.send_event(destination, message, event_mask=mask)
        self._display.flush()

    def ping(self, window, timeout=2.0):
        """Seconds until the window's owner answered the ping, or None when it did not
        answer within the timeout. The cookie in the timestamp's place tells this ping's
        answer from a late answer to an earlier one."""
        cookie = next(self._cookies)
        sent = time.monotonic()
        self._send(window, window, self._wm_protocols, [self._net_wm_ping, cookie, window], 0)
        while True:
            while self._display.pending_events():
                answer = self._display.next_event()
                if (answer.type == X.ClientMessage and answer.window.id == self._root.id
                        and list(answer.data[1][:3]) == [self._net_wm_ping, cookie, window]):
                    return time.monotonic() - sent
            left = sent + timeout - time.monotonic()
            if left <= 0:
                return None
            select.select([self._display], [], [], min(left, 0.1))

    def request_close(self, window):
        """Asks the window manager to close the window, as its close button or Alt+F4
        would: it sends the window WM_DELETE_WINDOW."""
        # Source indication 2: a pager or similar tool acting for the user.
        self._send(self._root, window, self._net_close_window, [0, 2],
                   X.SubstructureNotifyMask | X.SubstructureRedirectMask)
