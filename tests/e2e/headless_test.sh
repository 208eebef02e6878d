#!/usr/bin/env bash
# The executable without a window: a timed run writes its report, and bad
# command lines exit with 2.
set -u
kestrabo=$1
dir=$2
mkdir -p "$dir"
report="$dir/report.json"
rm -f "$report"
fail=0

"$kestrabo" --headless --frames 30 --seed 7 --view-model 0 --report "$report" >/dev/null 2>&1
code=$?
if [ $code -ne 0 ]; then echo "headless run exited with $code"; fail=1; fi
if ! grep -q '"frames": 30' "$report" 2>/dev/null; then echo "report lacks the frame count"; fail=1; fi
if ! grep -q '"seed": 7' "$report" 2>/dev/null; then echo "report lacks the seed"; fail=1; fi
if ! grep -q '"renderer": "null"' "$report" 2>/dev/null; then echo "report lacks the renderer"; fail=1; fi

for args in "--window 12" "--frames 0" "--headless" "--bogus" "--headless --frames 3 --screenshot x.png"; do
  # shellcheck disable=SC2086
  "$kestrabo" $args >/dev/null 2>&1
  code=$?
  if [ $code -ne 2 ]; then echo "'kestrabo $args' exited with $code, not 2"; fail=1; fi
done

"$kestrabo" --help >/dev/null 2>&1 || { echo "--help did not exit 0"; fail=1; }
exit $fail
