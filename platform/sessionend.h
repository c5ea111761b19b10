#pragma once

// Log-off and shut-down: the program agrees at once and ends with exit code 0,
// without running any handler. SIGTERM and SIGHUP are what a desktop session sends
// its programs then; SIGINT (Ctrl-C) ends it the same way.
void endProgramOnSessionEnd();
