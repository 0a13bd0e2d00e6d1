#!/usr/bin/env bash
# The benchmark sheet in one run: each figure beside its reference, measured here and now, so the ratios hold even
# on a busy machine. Usage: bench/run_all.sh [BUILD_DIR] [OUT_DIR]   (BUILD_DIR: a release build, default
# build/release; it builds the benchmarks it needs). Prints one section per heading of bench/README.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
out=${2:-$build/bench/sheet}
mkdir -p "$out"
cmake --build "$build" -j6 --target tumbleroo audio_decode audio_analysis world_frame analytics_send >/dev/null
game=$build/app/tumbleroo
song=$build/bench/audio/Audios/bench_song.mp3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds() { /usr/bin/time -f %e -o "$work/t" "$@" >/dev/null 2>&1; cat "$work/t"; }
ratio() { /usr/bin/python3 -c 'import sys; print("%.2f" % (float(sys.argv[1]) / float(sys.argv[2])))' "$1" "$2"; }
# Runs a Google Benchmark executable, prints each benchmark's line to stderr, and the named one's seconds.
gbench() {
    /usr/bin/python3 - "$1" "$2" <<'PY'
import json, subprocess, sys
runs = json.loads(subprocess.run([sys.argv[1], '--benchmark_format=json'], capture_output=True, text=True).stdout)
for run in runs['benchmarks']:
    extra = ', '.join('%s %.1f' % (k, run[k]) for k in ('x_realtime', 'audio_s', 'onsets') if k in run)
    print('  %s: %.1f %s %s' % (run['name'], run['real_time'], run['time_unit'], extra), file=sys.stderr)
    if run['name'].split('/')[0] == sys.argv[2]:
        scale = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}[run['time_unit']]
        print('%.9g' % (run['real_time'] * scale))
PY
}
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

echo "## Audio"
# Decoding: the game's decoder and plain libmpg123 in one process, then the two command-line decoders on the same
# file, each writing 16-bit samples to nowhere.
game_decode=$(gbench "$build/bench/audio/audio_decode" BM_Mp3DecodeToClip)
mpg123_s=$(seconds mpg123 -q -s "$song")
ffmpeg_s=$(seconds ffmpeg -v quiet -i "$song" -f s16le -acodec pcm_s16le -)
echo "decode: game ${game_decode} s, mpg123 -s ${mpg123_s} s (game/mpg123 $(ratio "$game_decode" "$mpg123_s")), ffmpeg ${ffmpeg_s} s (game/ffmpeg $(ratio "$game_decode" "$ffmpeg_s"))"
# Onset analysis: the game's detector, aubio's default in the same process, and aubio's own tool.
game_onsets=$(gbench "$build/bench/audio/audio_analysis" BM_GameOnsetAnalysis)
aubio_s=$(seconds aubioonset -i "$song")
echo "analysis: game ${game_onsets} s, aubioonset ${aubio_s} s (game/aubioonset $(ratio "$game_onsets" "$aubio_s"))"

echo "## Frames"
gbench "$build/bench/world_frame" none
for run in 1 2 3; do
    "$root/bench/app_frame/run.sh" "$game" "$out/2cores_$run" sunny_side_up 0,1 busy 2>&1 | grep -E '^(bench_app_frame: sunny|frames )'
done
# The touch-to-play screen before the first touch: the share of one core the game takes once it is up.
data=$(mktemp -d -p "$work")
"$game" --offscreen --size 540x960 --song sunny_side_up --data-dir "$data" >/dev/null 2>&1 &
pid=$!
sleep 8
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks); sleep 10; t1=$(ticks)
kill -TERM "$pid"; sleep 2; kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
echo "idle touch-to-play: $(ratio $(( t1 - t0 )) $(( $(getconf CLK_TCK) * 10 ))) of a core"

echo "## Memory"
peak() { /usr/bin/time -v -o "$work/v" "$@" >/dev/null 2>&1 || true; sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$work/v"; }
demo_kb=$(peak "$game" --demo --song neon_skyline --size 540x960 --data-dir "$(mktemp -d -p "$work")")
echo "peak RSS, --demo at full speed, neon_skyline (3:04): $((demo_kb / 1024)) MB"
rt_kb=$(peak "$game" --demo --realtime --size 540x960 --song neon_skyline --data-dir "$(mktemp -d -p "$work")")
echo "peak RSS, --demo --realtime (offscreen window, SDL audio), neon_skyline: $((rt_kb / 1024)) MB"

echo "## Sync"
# The realtime demo through SDL's disk driver: what the driver took against where each obstacle crossed the runner,
# on a quiet machine and with a stress-ng worker on every core.
echo "sync, as the machine stands: $("$root/bench/sync/run.sh" "$game" 0)"
echo "sync, stress-ng --cpu $(nproc): $("$root/bench/sync/run.sh" "$game" "$(nproc)")"

echo "## Analytics"
# One event's cost on the main thread (the worker writes it), without and with the event dump, against writing the
# event's three lines right there.
send=$(gbench "$build/bench/analytics_send" LogEvent)
inline=$(gbench "$build/bench/analytics_send" WriteInline)
no_dump=$(sed -n 1p <<<"$send"); with_dump=$(sed -n 2p <<<"$send")
echo "send one event: $(ratio "$no_dump" 0.000001) us, with the dump $(ratio "$with_dump" 0.000001) us; written on the main thread $(ratio "$inline" 0.000001) us (send/inline $(ratio "$no_dump" "$inline"))"
