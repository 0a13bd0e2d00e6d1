#!/usr/bin/env bash
# The script runner from the outside: a script that runs to its end exits 0 and leaves its screenshot (folders
# made); a step that cannot go on exits 1 with one line giving the step's number and JSON; a malformed or missing
# script is a usage error, one "error:" line and exit 2 before any window opens.
# Usage: runner_check.sh TUMBLEROO
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
run() { "$game" --ui-script "$1" --offscreen --size 540x960 --data-dir "$work/data" >/dev/null 2>err.txt; }

mkdir -p data
echo '[{"wait": 0.5}, {"back": true}, {"screenshot": "shots/deep/start.png"}, {"wait": 0.1}]' >good.json
run good.json; code=$?
[ "$code" -eq 0 ] && [ -s shots/deep/start.png ] || fail "good script: exit $code, $(tail -n 2 err.txt)"

echo '[{"wait": 0.1}, {"click": "NoSuchView/Play", "timeout": 0.2}, {"wait": 1}]' >missing.json
run missing.json; code=$?
line=$(grep '^tumbleroo: ui-script' err.txt)
[ "$code" -eq 1 ] && [[ $line == *'step 2 of 3 {"click":"NoSuchView/Play","timeout":0.2}: no view or popup "NoSuchView" is shown' ]] ||
    fail "missing node: exit $code, '$line'"

echo '[{"waitEvent": "no_such_event"}]' >bad.json
echo '[{"wait": 1},' >broken.json
for script in bad.json broken.json absent.json; do
    run "$script"; code=$?
    if [ "$code" -ne 2 ] || [ "$(wc -l <err.txt)" -ne 1 ] || [[ $(head -n 1 err.txt) != "error: --ui-script $script"* ]]; then
        fail "$script: exit $code, $(cat err.txt)"
    else
        echo "ok ($script): $(cat err.txt)"
    fi
done
exit $failed
