#!/usr/bin/env bash
# A second game on a data folder in use: one line saying so, exit 2, before any window opens.
# Usage: data_folder_lock.sh TUMBLEROO
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# flock(1) stands in for the first game: it holds the folder's lock while the second one starts.
set +e
err=$(flock -n "$data/instance.lock" "$game" --demo --data-dir "$data" 2>&1 >/dev/null)
code=$?
set -e
want="tumbleroo: another game is using the data folder $data"
if [ "$code" -ne 2 ] || [ "$err" != "$want" ]; then
    echo "FAIL: expected exit 2 and \"$want\", got exit $code and: $err"
    exit 1
fi
echo "ok: $err"
