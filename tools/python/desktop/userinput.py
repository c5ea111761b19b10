"""Keys and clicks, sent through the XTEST extension as a person's would be."""

import time

from desktop.process import tool, wait_for


def activate(window):
    tool("xdotool", "windowactivate", "--sync", str(window))
    wait_for(lambda: int(tool("xdotool", "getactivewindow", check=False) or 0) == window,
             5, f"window {window} to become active")


def press(*keys, window=None):
    """Presses keys in the active window (the given one, activated first). Returns the
    moment the last key was sent."""
    if window is not None:
        activate(window)
    sent = None
    for key in keys:
        if sent is not None:
            time.sleep(0.05)
        sent = time.monotonic()
        tool("xdotool", "key", key)
    return sent


def click(x, y):
    tool("xdotool", "mousemove", "--sync", str(x), str(y))
    tool("xdotool", "click", "1")
