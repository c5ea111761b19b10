"""debarchive names where two packages differ: built here with dpkg-deb from small
trees that differ in one way each."""

import os
import shutil
import subprocess
import tempfile
import unittest

from debarchive import differing_members

CONTROL = "Package: sample\nVersion: 1.0\nArchitecture: all\nMaintainer: Tester <t@example.org>\n" \
          "Description: sample\n"


def build(folder, name, change=None):
    """A package of usr/share/sample/{a,b}, 0644, stamped 2001-09-09, after change(tree)."""
    tree = os.path.join(folder, name)
    os.makedirs(os.path.join(tree, "DEBIAN"))
    os.makedirs(os.path.join(tree, "usr/share/sample"))
    with open(os.path.join(tree, "DEBIAN/control"), "w") as control:
        control.write(CONTROL)
    for file in ["a", "b"]:
        path = os.path.join(tree, "usr/share/sample", file)
        with open(path, "w") as out:
            out.write(f"{file}\n")
        os.chmod(path, 0o644)
    if change:
        change(tree)
    for root, dirs, files in os.walk(tree):
        for entry in dirs + files:
            os.utime(os.path.join(root, entry), (1000000000, 1000000000))
    package = os.path.join(folder, f"{name}.deb")
    subprocess.run(["dpkg-deb", "--root-owner-group", "-Zxz", "--build", tree, package],
                   check=True, capture_output=True, env=dict(os.environ, SOURCE_DATE_EPOCH="1000000000"))
    return package


def write(path, text):
    with open(path, "w") as out:
        out.write(text)


@unittest.skipUnless(shutil.which("dpkg-deb"), "dpkg-deb is not installed")
class DifferingMembers(unittest.TestCase):
    def test_names_the_member_and_field_that_differ(self):
        for what, change, expected in [
            ("nothing", None, []),
            ("a file's content", lambda tree: write(f"{tree}/usr/share/sample/b", "B\n"),
             ["data.tar.xz: ./usr/share/sample/b: sha256"]),
            ("a file's mode", lambda tree: os.chmod(f"{tree}/usr/share/sample/a", 0o600),
             ["data.tar.xz: ./usr/share/sample/a: mode '0o644' != '0o600'"]),
            ("a file more", lambda tree: write(f"{tree}/usr/share/sample/c", "c\n"),
             ["data.tar.xz: ./usr/share/sample/c: only in the second"]),
            ("the control data", lambda tree: write(f"{tree}/DEBIAN/control",
                                                    CONTROL.replace("1.0", "1.1")),
             ["control.tar.xz: ./control: sha256"]),
        ]:
            with self.subTest(what=what), tempfile.TemporaryDirectory() as folder:
                lines = differing_members(build(folder, "first"), build(folder, "second", change))
                self.assertEqual(len(lines), len(expected), lines)
                for line, start in zip(lines, expected):
                    self.assertTrue(line.startswith(start), f"{line!r} should start {start!r}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
