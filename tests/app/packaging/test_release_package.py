"""The Debian package as a release is built: from a fresh clone, optimised and hardened.

Clones the source's current commit twice, into two folders, one after the other and
with different umasks, and builds the package of each from a Release tree. The two
packages must be the same bytes (no build folder, user, time or umask inside), and
Debian's hardening check must find every protection in the program they carry.
"""

import hashlib
import os
import platform
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from debarchive import differing_members

# The targets the package carries; the benchmarks are left out to save time.
PACKAGED_TARGETS = ["zelvora2000", "zelvora_scaled_icons", "zelvora_compressed_docs"]
PROGRAM = "usr/games/zelvora2000"


def run(command, cwd=None, umask=0o022, timeout=1200, env=None):
    result = subprocess.run(command, cwd=cwd, umask=umask, capture_output=True, text=True,
                            timeout=timeout, env=env)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed ({result.returncode}):\n"
                             f"{result.stdout}{result.stderr}")
    return result.stdout


def cet_start_files():
    """Whether the C library's start files carry the note that lets a program be marked
    as control-flow protected (neither Debian 12's nor Debian 13's do)."""
    start = subprocess.run(["gcc", "-print-file-name=Scrt1.o"], capture_output=True,
                           text=True).stdout.strip()
    notes = subprocess.run(["readelf", "--notes", start], capture_output=True, text=True).stdout
    return "IBT" in notes


def accepted_verdicts():
    """What hardening-check may say short of "yes" where the program cannot show more,
    with the reason."""
    verdicts = [
        ("Fortify Source functions", "no, only unprotected functions found!",
         "every libc call the program makes copies into a buffer of a size known only at "
         "run time, which fortification cannot check"),
        ("Stack clash protection", "unknown, no -fstack-clash-protection instructions found",
         "no stack frame is large enough to need probing"),
    ]
    if not cet_start_files():
        verdicts.append(("Control flow integrity", "no, not found!",
                         "the C library's start files are not marked, so no program is"))
    if platform.machine() != "aarch64":
        verdicts.append(("Branch Protection", "no, not found!",
                         "an arm64 protection, which other processors do not have"))
    return verdicts


def build_package(source, commit, folder, umask):
    """Clones source at commit into folder/zelvora and builds its package there."""
    os.mkdir(folder)
    clone = os.path.join(folder, "zelvora")
    run(["git", "clone", "--quiet", "--no-local", "--no-checkout", source, clone], umask=umask)
    run(["git", "-C", clone, "checkout", "--quiet", "--detach", commit], umask=umask)
    build = os.path.join(clone, "build")
    configure = ["cmake", "-S", clone, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                 "-DBUILD_TESTING=OFF"]
    if shutil.which("ccache"):
        configure.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
    run(configure, umask=umask)
    # ccache sees paths below the common parent as relative ones, so the second build,
    # and every later run, finds the first one's objects.
    env = dict(os.environ, CCACHE_BASEDIR=os.path.dirname(folder))
    run(["cmake", "--build", build, "--target"] + PACKAGED_TARGETS, umask=umask, env=env)
    output = os.path.join(folder, "package")
    run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", output],
        umask=umask)
    packages = [name for name in os.listdir(output) if name.endswith(".deb")]
    if len(packages) != 1:
        raise AssertionError(f"expected one package in {output}, found {packages}")
    return os.path.join(output, packages[0])


class ReleasePackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for tool in ["git", "dpkg-deb", "dpkg-shlibdeps"]:
            if not shutil.which(tool):
                raise unittest.SkipTest(f"{tool} is not installed")
        if subprocess.run(["git", "-C", SOURCE_DIR, "rev-parse", "--git-dir"],
                          capture_output=True).returncode != 0:
            raise unittest.SkipTest(f"{SOURCE_DIR} is not a git checkout")
        commit = run(["git", "-C", SOURCE_DIR, "rev-parse", "HEAD"]).strip()
        # The commit's own time must be what the package carries, not this run's.
        os.environ.pop("SOURCE_DATE_EPOCH", None)
        cls.parent = tempfile.TemporaryDirectory(prefix="zelvora-release-package-")
        cls.folders = [os.path.join(cls.parent.name, name) for name in ["first", "second-build"]]
        cls.packages = [build_package(SOURCE_DIR, commit, cls.folders[0], 0o022),
                        build_package(SOURCE_DIR, commit, cls.folders[1], 0o077)]
        cls.unpacked = os.path.join(cls.parent.name, "unpacked")
        run(["dpkg-deb", "-x", cls.packages[0], cls.unpacked])

    @classmethod
    def tearDownClass(cls):
        cls.parent.cleanup()

    def test_two_builds_give_the_same_bytes(self):
        first, second = self.packages
        with open(first, "rb") as a, open(second, "rb") as b:
            first_bytes, second_bytes = a.read(), b.read()
        for content in [first_bytes, second_bytes]:
            print(f"sha256 {hashlib.sha256(content).hexdigest()}", file=sys.stderr)
        if first_bytes == second_bytes:
            return
        if shutil.which("diffoscope"):
            shown = subprocess.run(["diffoscope", "--text", "-", first, second],
                                   capture_output=True, text=True, timeout=600).stdout
        else:
            shown = "\n".join(differing_members(first, second))
        self.fail(f"{first} and {second} differ:\n{shown}")

    def test_program_has_every_hardening_it_can_show(self):
        if not shutil.which("hardening-check"):
            self.skipTest("hardening-check is not installed (package devscripts)")
        program = os.path.join(self.unpacked, PROGRAM)
        result = subprocess.run(["hardening-check", "--verbose", program], capture_output=True,
                                text=True)
        verdicts = dict(line.strip().split(": ", 1) for line in result.stdout.splitlines()
                        if line.startswith(" ") and ": " in line)
        for check in ["Position Independent Executable", "Stack protected",
                      "Read-only relocations", "Immediate binding"]:
            with self.subTest(check=check):
                self.assertEqual(verdicts.get(check), "yes", result.stdout)
        for check, verdict, why in accepted_verdicts():
            # Older releases of hardening-check list fewer checks.
            if check not in verdicts or verdicts[check].startswith("yes"):
                continue
            with self.subTest(check=check):
                self.assertEqual(verdicts.get(check), verdict, f"{why}\n{result.stdout}")
        # The fortified copies Qt's containers inline have sizes known only at run time:
        # they stay plain calls, and no others may.
        unprotected = re.findall(r"^\s+unprotected: (\S+)$", result.stdout, re.MULTILINE)
        self.assertLessEqual(set(unprotected), {"memcpy", "memmove"}, result.stdout)

    def test_program_carries_no_build_folder(self):
        with open(os.path.join(self.unpacked, PROGRAM), "rb") as program:
            content = program.read()
        for folder in self.folders:
            self.assertNotIn(os.fsencode(folder), content)
        self.assertNotIn(os.fsencode(SOURCE_DIR), content)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        raise SystemExit(f"usage: {sys.argv[0]} <source dir> [test name...]")
    SOURCE_DIR = os.path.realpath(sys.argv[1])
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
