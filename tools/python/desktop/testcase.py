"""The base of the tests that drive the real program, and their main."""

import os
import sys
import unittest

from desktop.process import wait_for
from desktop.program import SANITIZER_REPORT, Program, program_path
from desktop.screenshot import Screenshot, is_sky, share
from desktop.titles import CREDIT_BOX, ERROR_DIALOG, WELCOME_BOX
from desktop.userinput import press
from desktop.windows import Geometry


def run_tests():
    """unittest's main, with the program's path taken off the command line; names of
    tests after it (Class or Class.test_function) choose some."""
    program = program_path()
    os.environ["ZELVORA_PROGRAM"] = program
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)


class DesktopTestCase(unittest.TestCase):
    """Starts programs for a test and, whatever its outcome, fails it on any sanitizer
    report the program wrote."""

    def setUp(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("needs an X display (run under tools/with-display.sh)")
        self.programs = []

    def start_program(self, env=None):
        """Starts the program, with env added to the environment when given."""
        program = Program(os.environ["ZELVORA_PROGRAM"], env)
        self.programs.append(program)
        self.addCleanup(self.check_program, program)
        return program

    def check_program(self, program):
        program.stop()
        report = program.stderr()
        program.stderr_file.close()
        if SANITIZER_REPORT.search(report):
            self.fail(f"sanitizer report on stderr:\n{report}")

    def start_to_main_window(self, env=None):
        """Starts the program and answers the welcome box. Returns the program, its main
        window and the moment the welcome box was answered."""
        program = self.start_program(env)
        box = program.wait_window(WELCOME_BOX)
        answered = press("Return", window=box)
        main = program.wait_main_window()
        return program, main, answered

    def wait_painted(self, window):
        """Waits until the main window shows its sky and returns that screenshot."""
        geometry = Geometry(window)

        def painted():
            shot = Screenshot()
            sky = shot.region(geometry.x, geometry.y, geometry.x + 640, geometry.y + 200)
            return shot if share(sky, is_sky) > 0.5 else None

        return wait_for(painted, 30, "the sky to be painted", interval=0.2)

    def end_with_credit_box(self, program, main):
        # A boot tick that met the counter at 52 after Start shows the error dialog, and
        # the main window takes no close request while it is open.
        for dialog in program.windows(ERROR_DIALOG):
            program.close_through_window_manager(dialog)
            program.wait_gone(dialog)
        program.close_through_window_manager(main)
        credit = program.wait_window(CREDIT_BOX)
        self.assertTrue(program.running(), "the program must wait in its credit box")
        program.answer(credit)
        self.assertEqual(program.wait_exit(10), 0, program.stderr())
