"""What the X server knows of a window: finding windows by process and title, their
names, states, owners and places, and the window manager's list of its clients."""

import os
import re
import subprocess

from desktop.process import tool


def _posix_regex_literal(text):
    return re.sub(r"([.\[\]{}()*+?^$|\\])", r"\\\1", text)


def search(pid=None, title=None, visible=True):
    args = ["xdotool", "search"]
    if visible:
        args.append("--onlyvisible")
    if pid is not None and title is not None:
        args.append("--all")
    if pid is not None:
        args += ["--pid", str(pid)]
    if title is not None:
        args += ["--name", "^" + _posix_regex_literal(title) + "$"]
    elif pid is None:
        args += ["--name", "."]
    output = tool(*args, check=False)
    return [int(line) for line in output.split()]


def window_name(window):
    # xprop would escape non-ASCII characters outside a UTF-8 locale.
    output = subprocess.run(["xprop", "-id", str(window), "-notype", "_NET_WM_NAME"],
                            capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8"),
                            timeout=30).stdout.decode("utf-8", errors="replace")
    match = re.search(r'= "(.*)"\s*$', output)
    return match.group(1).replace('\\"', '"').replace("\\\\", "\\") if match else None


def window_states(window):
    output = tool("xprop", "-id", str(window), "-notype", "_NET_WM_STATE", check=False)
    return set(re.findall(r"_NET_WM_STATE_\w+", output))


def window_pid(window):
    match = re.search(r"= (\d+)", tool("xprop", "-id", str(window), "-notype", "_NET_WM_PID",
                                        check=False))
    return int(match.group(1)) if match else None


def managed_windows():
    """The windows the window manager lists as its clients (what a taskbar shows)."""
    output = tool("xprop", "-root", "-notype", "_NET_CLIENT_LIST", check=False)
    return [int(value, 16) for value in re.findall(r"0x[0-9a-fA-F]+", output)]


class Geometry:
    def __init__(self, window):
        output = tool("xwininfo", "-id", str(window))

        def field(name):
            return int(re.search(rf"{name}:\s+(-?\d+)", output).group(1))

        self.x = field("Absolute upper-left X")
        self.y = field("Absolute upper-left Y")
        self.width = field("Width")
        self.height = field("Height")
        # The client window sits inside the window manager's frame at this offset.
        self.frame_x = self.x - field("Relative upper-left X")
        self.frame_y = self.y - field("Relative upper-left Y")

    def on_screen(self, screen_width=1024, screen_height=768):
        return (self.x + self.width > 0 and self.y + self.height > 0
                and self.x < screen_width and self.y < screen_height)
