"""What a screen reader hears of the program, read over AT-SPI as screen readers read it.

A private session bus (dbus-run-session, which the test runs itself under) and the
accessibility bus that at-spi-bus-launcher starts on it serve the tests alone. The bus
is told that a screen reader runs the way a screen reader says so itself
(org.a11y.Status), and programs started afterwards register their accessible tree with
the bus's registry, where pyatspi reads it.
"""

import contextlib
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import warnings

from desktop import terminate, wait_for

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


@contextlib.contextmanager
def quietly():
    """pyatspi and the GObject bindings warn about their own use of deprecated calls."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        warnings.simplefilter("ignore", ImportWarning)
        yield


# Set for the test once it runs under a session bus of its own.
PRIVATE_BUS = "ZELVORA_PRIVATE_SESSION_BUS"


def missing_tools():
    """What this machine lacks to run the accessibility bus and read it, if anything."""
    missing = [] if shutil.which("dbus-run-session") else ["dbus-run-session"]
    if not os.access(LAUNCHER, os.X_OK):
        missing.append(LAUNCHER)
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("pyatspi")
    return missing


def run_on_private_bus():
    """Runs this script again under a session bus of its own, which ends with it; returns
    when it already runs under one. The exit code is the script's."""
    if os.environ.get(PRIVATE_BUS) == "1":
        return
    os.environ[PRIVATE_BUS] = "1"
    sys.stdout.flush()
    sys.stderr.flush()
    os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])


class AccessibilityBus:
    """The accessibility bus on the private session bus, with a screen reader announced.
    Sets XDG_RUNTIME_DIR in this process's environment, so programs started afterwards
    find it."""

    def __init__(self):
        if os.environ.get(PRIVATE_BUS) != "1":
            raise RuntimeError("run_on_private_bus() first: the session bus is the user's")
        self.home = tempfile.mkdtemp(prefix="zelvora-atspi.")
        os.chmod(self.home, 0o700)
        self.launcher = None
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def _start(self):
        # Sockets and the accessibility bus's address file go to a folder of our own.
        os.environ["XDG_RUNTIME_DIR"] = self.home
        address = os.environ["DBUS_SESSION_BUS_ADDRESS"]
        # The launcher's own group holds it, the bus it starts and that bus's registry,
        # so all three end together. Its settings come from memory, not the user's.
        self.launcher = subprocess.Popen(
            [LAUNCHER, "--launch-immediately"], stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
            env=dict(os.environ, GSETTINGS_BACKEND="memory"))
        with quietly():
            from gi.repository import Gio, GLib
        connection = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        def call(interface, method, arguments):
            try:
                return connection.call_sync("org.a11y.Bus", "/org/a11y/bus", interface, method,
                                            arguments, None, Gio.DBusCallFlags.NONE, 30000, None)
            except GLib.Error:
                return None

        wait_for(lambda: call("org.a11y.Bus", "GetAddress", None), 20, "the accessibility bus")
        # What a screen reader sets when it starts: toolkits switch their bridges on then.
        for switch in ("IsEnabled", "ScreenReaderEnabled"):
            arguments = GLib.Variant("(ssv)", ("org.a11y.Status", switch, GLib.Variant("b", True)))
            if call("org.freedesktop.DBus.Properties", "Set", arguments) is None:
                raise RuntimeError(f"could not set org.a11y.Status {switch}")
        connection.close_sync(None)

    def stop(self):
        if self.launcher is not None and self.launcher.poll() is None:
            try:
                os.killpg(self.launcher.pid, 15)
            except ProcessLookupError:
                pass
            terminate(self.launcher)
        shutil.rmtree(self.home, ignore_errors=True)


def pump():
    """Takes in the announcements that have arrived: pyatspi hears them only while its
    main context runs, and reads what the object says at that moment."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    with quietly():
        while context.pending():
            context.iteration(False)


# at-spi2-core 2.56 (Debian 13) names the push button's role "button", 2.46 (Debian 12)
# "push button"; the tests ask by the older name for both.
ROLE_NAMES = {"button": "push button"}


def role_name(accessible):
    name = accessible.getRoleName()
    return ROLE_NAMES.get(name, name)


class Announcements:
    """The changes of names and descriptions that programs announce, as a screen reader
    that keeps what it has read hears of them. Listening from before a program starts
    makes its bridge send them."""

    KINDS = ("object:property-change:accessible-name",
             "object:property-change:accessible-description")

    def __init__(self):
        with quietly():
            import pyatspi
        self.heard = []
        pyatspi.Registry.registerEventListener(self._hear, *self.KINDS)

    def _hear(self, event):
        # The bridge names only the object that changed; what it says now is read from it.
        kind = str(event.type).rsplit(":", 1)[-1]
        try:
            source = event.source
            value = source.name if kind == "accessible-name" else source.description
            self.heard.append((kind, role_name(source), value))
        except Exception:
            self.heard.append((kind, None, None))

    def clear(self):
        pump()
        self.heard.clear()

    def wait(self, kind, role, value, timeout=10):
        """Waits for the announcement that an object of that role now has that name or
        description (kind "accessible-name" or "accessible-description")."""
        wanted = (kind, role, value)
        try:
            wait_for(lambda: pump() or wanted in self.heard, timeout, f"{wanted}")
        except AssertionError as error:
            raise AssertionError(f"{error}; heard: {self.heard}") from None

    def stop(self):
        import pyatspi
        pyatspi.Registry.deregisterEventListener(self._hear, *self.KINDS)


class Node:
    """One accessible object as a screen reader gets it: role, name, description, the
    text it exposes, whether it shows, and its children."""

    def __init__(self, accessible, role, name, description, text, showing, focused, children):
        self.accessible = accessible
        self.role = role
        self.name = name
        self.description = description
        self.text = text
        self.showing = showing
        self.focused = focused
        self.children = children

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def find(self, role=None, name=None):
        """Every object below (and including) this one with that role and name."""
        return [node for node in self.walk()
                if (role is None or node.role == role) and (name is None or node.name == name)]

    def one(self, role, name):
        found = self.find(role, name)
        if len(found) != 1:
            raise AssertionError(f"{len(found)} objects of role {role} named {name!r}, "
                                 f"not one, in:\n{self.dump()}")
        return found[0]

    def press(self):
        """Presses a button the way a screen reader does: through its first action."""
        with quietly():
            self.accessible.queryAction().doAction(0)

    def dump(self, depth=0):
        """The tree as indented lines, without Qt's silent parts of a text box."""
        line = f"{'  ' * depth}[{self.role}] {self.name!r}"
        if self.description:
            line += f" description={self.description!r}"
        if self.text is not None:
            lines = self.text.split("\n")
            line += f" text={lines[0]!r}"
            if len(lines) > 1:
                line += f" (+{len(lines) - 1} lines)"
        if self.showing:
            line += " (showing)"
        if self.focused:
            line += " (focused)"
        return "\n".join([line] + [child.dump(depth + 1) for child in self.children
                                   if not child.silent()])

    def silent(self):
        """A viewport or scroll bar holder: a part of a control that says nothing."""
        return (self.role in ("filler", "scroll bar") and not self.name and self.text is None
                and all(child.silent() for child in self.children))


def read(accessible):
    import pyatspi
    states = accessible.getState()
    try:
        text_interface = accessible.queryText()
        text = text_interface.getText(0, -1)
    except NotImplementedError:
        text = None
    return Node(accessible, role_name(accessible), accessible.name, accessible.description, text,
                states.contains(pyatspi.STATE_SHOWING), states.contains(pyatspi.STATE_FOCUSED),
                [read(child) for child in accessible if child is not None])


def application(pid):
    """The tree of the program with that process id, or None while it is not registered."""
    with quietly():
        return _application(pid)


def _application(pid):
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == pid:
                return read(app)
        except Exception:
            # An application that ends while it is read; not the one looked for.
            continue
    return None


def wait_tree(pid, condition, timeout, what):
    """Reads the program's tree until condition(tree) holds, and returns that tree. A read
    that meets a window closing meanwhile is read again."""
    last = [None]

    def attempt():
        pump()
        try:
            tree = application(pid)
        except Exception:
            return None
        last[0] = tree
        return tree if tree is not None and condition(tree) else None

    try:
        return wait_for(attempt, timeout, what, interval=0.2)
    except AssertionError as error:
        shown = last[0].dump() if last[0] is not None else "(not registered)"
        raise AssertionError(f"{error}; the tree last read:\n{shown}") from None


