#!/usr/bin/env bash
# Frame benchmark: one whole song headless at 540 x 960, each frame timed (logic, then render including the
# rasterising), summarised by the game itself on stderr. Usage: run.sh TUMBLEROO OUT_DIR [SONG_ID]
set -euo pipefail
game=$1
out=${2:-.}
song=${3:-sunny_side_up}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo "bench_app_frame: $song, 540x960, offscreen, $(nproc) cores"
"$game" --demo --bot perfect --song "$song" --size 540x960 --data-dir "$data" \
        --frame-times "$out/app_frame_times.csv" 2> >(grep -E '^frames ' >&2)
echo "bench_app_frame: per-frame times in $out/app_frame_times.csv"
