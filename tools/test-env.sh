#!/usr/bin/env bash
# Runs a command in the environment every test runs in; ctest runs each test through
# it, and so can a person, to run a test by hand or one test function of it.
#
#   tools/test-env.sh [--display] <command> [args...]
#
# Leaks are errors, with suppressions that name third-party libraries only; undefined
# behaviour prints its stack. The shared Python helpers are on the path, and no
# bytecode lands in the source tree. Without --display the command runs on Qt's
# offscreen platform; with it on xcb, on an Xvfb and openbox of its own (never the
# caller's screen), so that display tests can run side by side.
set -euo pipefail

root=$(dirname "$(dirname "$(readlink -f "$0")")")

display=
if [ "${1:-}" = --display ]; then
    display=yes
    shift
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--display] <command> [args...]" >&2
    exit 2
fi

# The caller's own options come last, so they win.
export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$root/tools/python${PYTHONPATH:+:$PYTHONPATH}"

if [ -z "$display" ]; then
    export QT_QPA_PLATFORM=offscreen
    exec "$@"
fi
export QT_QPA_PLATFORM=xcb
unset DISPLAY WAYLAND_DISPLAY
exec "$root/tools/with-display.sh" "$@"
