#!/usr/bin/env bash
# Fails when a tracked C++ file is not as clang-format (the checked-in .clang-format)
# would write it, naming each place. `clang-format -i <file>` puts a file right.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "check-format: files above differ from clang-format's layout" >&2
    exit 1
fi
