#!/usr/bin/env bash
# Fails when pyflakes finds a fault in a tracked Python file (an unused or undefined
# name, an import that shadows another, a format string that does not fit its
# arguments), naming each place.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

mapfile -t files < <(git ls-files '*.py')
if ! pyflakes3 "${files[@]}"; then
    echo "check-python: pyflakes found the faults above" >&2
    exit 1
fi
