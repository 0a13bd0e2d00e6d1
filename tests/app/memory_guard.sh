#!/usr/bin/env bash
# The headless demo at full speed keeps its memory bounded: a whole shipped song must peak below a fixed ceiling
# of resident memory. Nothing paces that demo, so without a bound on the frames queued in the driver it grows by
# gigabytes over one song. The ceiling sits well above what the game needs, so a busy machine cannot fail it.
# Usage: memory_guard.sh TUMBLEROO SONG_ID CEILING_MB
set -euo pipefail
game=$1
song=$2
ceiling_mb=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/time -v -o "$data/time.txt" "$game" --demo --song "$song" --size 540x960 --data-dir "$data/game" \
    >"$data/out.txt" 2>"$data/log.txt"
peak_kb=$(sed -n 's/^\s*Maximum resident set size (kbytes): \([0-9]*\)$/\1/p' "$data/time.txt")
if [ -z "$peak_kb" ]; then
    echo "FAIL: no peak resident size from /usr/bin/time"
    exit 1
fi
peak_mb=$((peak_kb / 1024))
if [ "$peak_mb" -gt "$ceiling_mb" ]; then
    echo "FAIL: the demo of $song peaked at $peak_mb MB of resident memory, over the $ceiling_mb MB ceiling"
    exit 1
fi
echo "ok: the demo of $song peaked at $peak_mb MB (ceiling $ceiling_mb MB): $(cat "$data/out.txt")"
