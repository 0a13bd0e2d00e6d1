#!/usr/bin/env bash
# The headless demo as a test: the perfect bot wins a short shipped song and the idle bot loses it, each printing
# exactly one JSON line of the agreed shape and exiting 0; the perfect bot wins it again with every obstacle kind
# (jumps, animals, the camera's turn, meteors: --level 10). Usage: demo_check.sh TUMBLEROO SONG_ID
set -euo pipefail
game=$1
song=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shape='^\{"song":"[^"]+","difficulty":[0-9]+,"result":"(win|lose)","score":[0-9]+,"maxCombo":[0-9]+,"diamonds":[0-9]+,"livesLeft":[0-9]+,"notes":[0-9]+,"frames":[0-9]+,"syncMsMax":[0-9.]+,"syncMsP99":[0-9.]+\}$'
for case in "perfect win 0" "idle lose 0" "perfect win 10"; do
    read -r bot want level <<<"$case"
    out=$("$game" --demo --bot "$bot" --seed 3 --song "$song" --level "$level" --data-dir "$data/$bot$level" 2>/dev/null)
    lines=$(printf '%s\n' "$out" | wc -l)
    if [ "$lines" -ne 1 ] || ! [[ $out =~ $shape ]]; then
        echo "FAIL ($bot, level $level): not one JSON line of the demo's shape: $out"
        exit 1
    fi
    if ! [[ $out == *"\"result\":\"$want\""* ]]; then
        echo "FAIL ($bot, level $level): expected a $want: $out"
        exit 1
    fi
    echo "ok ($bot, level $level): $out"
done
