#!/usr/bin/env bash
# Runs a build tree's tests: those that need the screen one at a time, since they
# share the display, keyboard focus and pointer; the rest in parallel, last, so the
# closing summary covers the larger set. Exits non-zero when either run failed.
#
#   tools/run-ctest.sh <build dir>
set -uo pipefail

build=${1:?usage: $0 <build dir>}

ctest --test-dir "$build" --output-on-failure -L display
display_status=$?
ctest --test-dir "$build" --output-on-failure -LE display -j "$(nproc)"
other_status=$?

if [ "$display_status" -ne 0 ]; then
    exit "$display_status"
fi
exit "$other_status"
