#!/usr/bin/env bash
# Checks that every tracked C++ source is formatted with the project's
# .clang-format, using the clang-format that scripts/install-deps.sh
# installs (clang-format-14); with --fix, formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || { echo "check-format: $format is not installed (scripts/install-deps.sh)"; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
else
  "$format" --dry-run --Werror "${files[@]}"
fi
