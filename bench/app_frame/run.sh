#!/usr/bin/env bash
# Frame benchmark: one whole song headless at 540 x 960, each frame timed (logic, then render including the
# rasterising), summarised by the game itself on stderr. Usage: run.sh TUMBLEROO OUT_DIR [SONG_ID] [CPUS] [LOAD]
# CPUS (a taskset list such as 0,1) pins the game to those cores, as on a two-core phone. LOAD "busy" keeps every
# other core busy meanwhile (stress-ng, stopped with the run and never longer than ten minutes), as a phone's
# other apps would; the first line says which load the figures were taken under.
set -euo pipefail
game=$(realpath "$1")
out=${2:-.}
song=${3:-sunny_side_up}
cpus=${4:-}
load=${5:-none}
mkdir -p "$out"
data=$(mktemp -d)
stress=""
busy="no added load"
cleanup() {
    if [ -n "$stress" ]; then kill "$stress" 2>/dev/null || true; fi
    rm -rf "$data"
}
trap cleanup EXIT
pin=()
where="$(nproc) cores"
if [ -n "$cpus" ]; then
    pin=(taskset -c "$cpus")
    where="cores $cpus"
fi
if [ "$load" = busy ] && [ -n "$cpus" ]; then
    read -r stress busy < <("$(dirname "$0")/../busy_cores.sh" "$cpus") || true
fi
echo "bench_app_frame: $song, 540x960, offscreen, $where, $busy, load $(cut -d' ' -f1-3 /proc/loadavg)"
"${pin[@]}" "$game" --demo --bot perfect --song "$song" --size 540x960 --data-dir "$data" \
        --frame-times "$out/app_frame_times.csv" 2> >(grep -E '^frames ' >&2)
echo "bench_app_frame: per-frame times in $out/app_frame_times.csv"
