#!/usr/bin/env bash
# The sync the player meets: the realtime demo through SDL's disk audio driver, which takes samples at the audio
# rate (paced by sleeping, so a little fast or slow) and writes them to a file; the game reads how far the file
# has got at each obstacle's arrival. Prints the demo's JSON line: syncMsMax and syncMsP99 are
# |arrival − heard time of its note| in ms. With LOAD > 0, stress-ng keeps LOAD workers busy on the cores meanwhile.
# Usage: bench/sync/run.sh TUMBLEROO [LOAD] [SONG] [DIFFICULTY]
set -euo pipefail
game=$1
load=${2:-0}
song=${3:-sunny_side_up}
difficulty=${4:-4}
work=$(mktemp -d)
stress=
cleanup() {
    if [ -n "$stress" ]; then kill "$stress" 2>/dev/null || true; wait "$stress" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
if [ "$load" -gt 0 ]; then
    stress-ng --cpu "$load" --timeout 900s >/dev/null 2>&1 &
    stress=$!
fi
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/heard.raw" \
    "$game" --demo --realtime --song "$song" --difficulty "$difficulty" --seed 1 --data-dir "$work/data" 2>/dev/null
