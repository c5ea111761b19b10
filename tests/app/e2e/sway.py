"""A tiling Wayland compositor without a screen (sway on its headless backend) that
tests can drive: it lists its windows over IPC, closes them on command, takes keys from
a virtual keyboard (wtype) and gives screenshots (grim). It has no pointer to offer: the
headless backend has no pointer device, and a seat without one gives clients none.

sway refuses to run as root, so under root it runs as the unprivileged user nobody;
the program and the tools stay root, which may connect to its sockets all the same.
"""

import glob
import json
import os
import shutil
import subprocess
import tempfile

from desktop import Screenshot, terminate, wait_for

TOOLS = ("sway", "swaymsg", "wtype", "grim")
UNPRIVILEGED = ("nobody", "nogroup")

CONFIG = """\
output HEADLESS-1 mode 1024x768
default_border normal
"""


def missing_tools():
    return [tool for tool in TOOLS if not shutil.which(tool)]


class Sway:
    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="zelvora-sway-")
        # The program's own runtime directory: the compositor's belongs to another user.
        self.client_runtime = tempfile.mkdtemp(prefix="zelvora-client-")
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as out:
            out.write(CONFIG)
        command = ["sway", "--config", config]
        if os.getuid() == 0:
            shutil.chown(self.runtime, *UNPRIVILEGED)
            shutil.chown(config, *UNPRIVILEGED)
            command = ["setpriv", f"--reuid={UNPRIVILEGED[0]}", f"--regid={UNPRIVILEGED[1]}",
                       "--clear-groups"] + command
        self.log = open(os.path.join(self.client_runtime, "sway.log"), "wb")
        self.process = subprocess.Popen(
            command, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.runtime,
                 "XDG_RUNTIME_DIR": self.runtime, "WLR_BACKENDS": "headless",
                 "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"})
        self.display = None
        self.ipc = None

    def wait_ready(self):
        def sockets():
            if self.process.poll() is not None:
                raise AssertionError(f"sway ended with {self.process.returncode}:\n{self.logged()}")
            displays = [path for path in glob.glob(os.path.join(self.runtime, "wayland-*"))
                        if not path.endswith(".lock")]
            ipc = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
            return (displays[0], ipc[0]) if displays and ipc else None

        self.display, self.ipc = wait_for(sockets, 30, "sway's sockets")

    def logged(self):
        with open(self.log.name, errors="replace") as log:
            return log.read()

    def client_env(self):
        """What a client is told of the compositor: the socket's full path, since the
        runtime directory is the compositor's."""
        return {"XDG_RUNTIME_DIR": self.client_runtime, "WAYLAND_DISPLAY": self.display}

    def _run(self, *args):
        env = dict(os.environ, SWAYSOCK=self.ipc, **self.client_env())
        result = subprocess.run(args, capture_output=True, env=env, timeout=30)
        if result.returncode != 0:
            raise RuntimeError(f"{' '.join(args)} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout

    def command(self, text):
        replies = json.loads(self._run("swaymsg", "--raw", text))
        failed = [reply for reply in replies if not reply.get("success")]
        if failed:
            raise RuntimeError(f"sway refused {text!r}: {failed}")

    # --- Windows ---------------------------------------------------------------

    def windows(self, pid):
        """The program's windows as sway shows them: title, container id, whether focused,
        and the client area's place on the screen (x, y, width, height)."""
        found = []

        def walk(node):
            if node.get("pid") == pid:
                outer, inner = node["rect"], node["window_rect"]
                found.append({"title": node.get("name"), "id": node["id"],
                              "focused": node.get("focused", False),
                              "client": (outer["x"] + inner["x"], outer["y"] + inner["y"],
                                         inner["width"], inner["height"])})
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(json.loads(self._run("swaymsg", "--raw", "-t", "get_tree")))
        return found

    def wait_gone(self, pid, window, timeout=10):
        wait_for(lambda: all(w["id"] != window["id"] for w in self.windows(pid)), timeout,
                 f'window "{window["title"]}" to close on sway', interval=0.1)

    def close(self, window):
        """The compositor's close, as a person's close button or key binding sends it."""
        self.command(f"[con_id={window['id']}] kill")

    # --- Input -----------------------------------------------------------------

    def press(self, key):
        """A key for the focused window. wtype hands the compositor a keymap first; the
        pause lets the window take it before the key arrives, or the key is lost."""
        self._run("wtype", "-s", "200", "-k", key)

    def screenshot(self):
        env = [f"{name}={value}" for name, value in self.client_env().items()]
        return Screenshot(("env", *env, "grim", "-t", "ppm", "-"))

    def stop(self):
        terminate(self.process)
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)
        shutil.rmtree(self.client_runtime, ignore_errors=True)
