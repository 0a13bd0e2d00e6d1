#!/usr/bin/env bash
# Frame benchmark: one whole song headless at 540 x 960, each frame timed (logic, then render including the
# rasterising), summarised by the game itself on stderr. Usage: run.sh TUMBLEROO OUT_DIR [SONG_ID] [CPUS]
# CPUS (a taskset list such as 0,1) pins the game to those cores, as on a two-core phone; measure when the
# machine is otherwise quiet (uptime), or the figures say more about the neighbours than about the game.
set -euo pipefail
game=$1
out=${2:-.}
song=${3:-sunny_side_up}
cpus=${4:-}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
pin=()
where="$(nproc) cores"
if [ -n "$cpus" ]; then
    pin=(taskset -c "$cpus")
    where="cores $cpus"
fi
echo "bench_app_frame: $song, 540x960, offscreen, $where, load $(cut -d' ' -f1-3 /proc/loadavg)"
"${pin[@]}" "$game" --demo --bot perfect --song "$song" --size 540x960 --data-dir "$data" \
        --frame-times "$out/app_frame_times.csv" 2> >(grep -E '^frames ' >&2)
echo "bench_app_frame: per-frame times in $out/app_frame_times.csv"
