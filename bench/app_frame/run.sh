#!/usr/bin/env bash
# Frame benchmark: one whole song headless at 540 x 960, each frame timed (logic, then render including the
# rasterising), summarised by the game itself on stderr. Usage: run.sh TUMBLEROO OUT_DIR [SONG_ID] [CPUS] [LOAD]
# CPUS (a taskset list such as 0,1) pins the game to those cores, as on a two-core phone. LOAD "busy" keeps every
# other core busy meanwhile (stress-ng, stopped with the run and never longer than ten minutes), as a phone's
# other apps would; the first line says which load the figures were taken under.
set -euo pipefail
game=$1
out=${2:-.}
song=${3:-sunny_side_up}
cpus=${4:-}
load=${5:-none}
mkdir -p "$out"
data=$(mktemp -d)
stress=""
cleanup() {
    if [ -n "$stress" ]; then kill "$stress" 2>/dev/null || true; wait "$stress" 2>/dev/null || true; fi
    rm -rf "$data"
}
trap cleanup EXIT
pin=()
where="$(nproc) cores"
if [ -n "$cpus" ]; then
    pin=(taskset -c "$cpus")
    where="cores $cpus"
fi
busy="no added load"
if [ "$load" = busy ] && [ -n "$cpus" ]; then
    # Every core this process may use but the game's.
    others=$(/usr/bin/python3 -c 'import os, sys
mine = set(int(c) for part in sys.argv[1].split(",") for c in (range(int(part.split("-")[0]), int(part.split("-")[-1]) + 1)))
print(",".join(str(c) for c in sorted(os.sched_getaffinity(0) - mine)))' "$cpus")
    if [ -n "$others" ]; then
        count=$(( $(tr -cd , <<<"$others" | wc -c) + 1 ))
        stress-ng --cpu "$count" --taskset "$others" --timeout 600s --quiet &
        stress=$!
        busy="stress-ng --cpu $count on cores $others"
        sleep 1
    fi
fi
echo "bench_app_frame: $song, 540x960, offscreen, $where, $busy, load $(cut -d' ' -f1-3 /proc/loadavg)"
"${pin[@]}" "$game" --demo --bot perfect --song "$song" --size 540x960 --data-dir "$data" \
        --frame-times "$out/app_frame_times.csv" 2> >(grep -E '^frames ' >&2)
echo "bench_app_frame: per-frame times in $out/app_frame_times.csv"
