#!/usr/bin/env bash
# Menu frame benchmark: the main menu at 540 x 960 with the whole song list flung up and down for about a minute
# of frames while the last song's preview plays, each frame timed (logic, then render including the rasterising)
# and summarised by the game on stderr; this script adds p50/p95/p99 from the CSV. A first run gets past the first
# launch (which goes straight into a song) so the measured run starts on the menu, as a returning player's does.
# Usage: run.sh TUMBLEROO OUT_DIR [CPUS] [LOAD]   (CPUS: a taskset list such as 0,1, as on a two-core phone; LOAD
# "busy": every other core kept busy by stress-ng meanwhile, as a phone's other apps would)
set -euo pipefail
game=$(realpath "$1")
out=${2:-.}
cpus=${3:-}
load=${4:-none}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
data=$(mktemp -d)
stress=""
busy="no added load"
trap 'if [ -n "$stress" ]; then kill "$stress" 2>/dev/null || true; fi; rm -rf "$data"' EXIT
pin=()
where="$(nproc) cores"
if [ -n "$cpus" ]; then
    pin=(taskset -c "$cpus")
    where="cores $cpus"
fi
cd "$out"
"$game" --ui-script "$here/first_launch.json" --offscreen --size 540x960 --data-dir "$data" >/dev/null 2>&1 ||
    { echo "bench_menu_frame: the first launch did not reach the menu" >&2; exit 1; }
if [ "$load" = busy ] && [ -n "$cpus" ]; then
    read -r stress busy < <("$here/../busy_cores.sh" "$cpus") || true
fi
echo "bench_menu_frame: main menu, list scrolling, preview playing, 540x960, offscreen, $where, $busy," \
     "load $(cut -d' ' -f1-3 /proc/loadavg)"
"${pin[@]}" "$game" --ui-script "$here/scroll.json" --offscreen --size 540x960 --data-dir "$data" \
        --frame-times "$out/menu_frame_times.csv" 2> >(grep -E '^(frames |tumbleroo:)' >&2) >/dev/null
python3 - "$out/menu_frame_times.csv" <<'PY'
import csv, sys
with open(sys.argv[1]) as f:
    rows = list(csv.DictReader(f))
# Frames are a fixed 1/60 s of game time: the first 300 (start-up, the 3 s start-up view, 2 s on the menu) come
# before the first drag.
ms = sorted(float(r["frame_ms"]) for r in rows[300:])
pick = lambda q: ms[min(len(ms) - 1, int(q * len(ms)))]
print(f"bench_menu_frame: {len(ms)} frames from the first drag on: p50 {pick(0.50):.2f} ms, p95 {pick(0.95):.2f} ms, p99 {pick(0.99):.2f} ms, "
      f"max {ms[-1]:.2f} ms")
PY
echo "bench_menu_frame: per-frame times in $out/menu_frame_times.csv"
