#!/usr/bin/env bash
# Runs a build tree's tests: the fast ones first, in parallel, each failure shown with
# its output as soon as it happens; then those that need a screen, side by side, each
# on an X server of its own. Ends with the failures of both runs; exits non-zero when
# any test failed.
#
#   tools/run-ctest.sh <build dir> [ctest options...]
set -uo pipefail

build=${1:?usage: $0 <build dir> [ctest options...]}
shift

# The display tests mostly wait on the program's timers; the heaviest ask for two of
# these slots (PROCESSORS), so at most two of them run at once.
display_jobs=${ZELVORA_DISPLAY_JOBS:-5}

logs=$(mktemp -d "${TMPDIR:-/tmp}/zelvora-ctest.XXXXXX")
trap 'rm -rf "$logs"' EXIT

run() {
    local name=$1
    shift
    echo "== $name tests"
    ctest --test-dir "$build" --output-on-failure "$@" 2>&1 | tee "$logs/$name"
    return "${PIPESTATUS[0]}"
}

run fast -L '^fast$' -j "$(nproc)" "$@"
fast_status=$?
if [ "$fast_status" -ne 0 ]; then
    echo "== fast tests FAILED (listed above); the display tests run all the same"
fi
run display -L '^display$' -j "$display_jobs" "$@"
display_status=$?

echo "== summary"
for name in fast display; do
    result=$(grep -E '^[0-9]+% tests passed' "$logs/$name" || echo "no result")
    echo "$name: $result"
    sed -n '/^The following tests FAILED:/,/^$/p' "$logs/$name" | sed '1d;/^$/d'
done

if [ "$fast_status" -ne 0 ]; then
    exit "$fast_status"
fi
exit "$display_status"
