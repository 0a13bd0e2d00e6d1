#!/usr/bin/env bash
# Plays a song in a real window under Xvfb, steered by xdotool like a player's mouse, and takes screenshots at
# song times. Not part of ctest (it needs Xvfb and xdotool and plays for a while); run it by hand to look at the
# game as a window shows it:
#
#   tests/app/xvfb_shots.sh [-s WxH] [-g SONG] [-o OUT_DIR] [-x "EXTRA GAME OPTIONS"] [TUMBLEROO] SECONDS...
#
# The window needs a press and hold to start the run; the runner then follows a press made while it runs, so
# the script lets go, presses again and drags left and right across the three lanes until the last shot is taken.
# A lost run goes on to the next song, whose clock counts again: a late shot may come from that song.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
size=540x960
song=sunny_side_up
out=/tmp/tumbleroo-xvfb
extra=""
while getopts "s:g:o:x:" opt; do
    case $opt in
    s) size=$OPTARG ;;
    g) song=$OPTARG ;;
    o) out=$OPTARG ;;
    x) extra=$OPTARG ;;
    *) echo "usage: $0 [-s WxH] [-g SONG] [-o OUT_DIR] [-x OPTIONS] [TUMBLEROO] SECONDS..." >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
game=$root/build/release/app/tumbleroo
if [ $# -gt 0 ] && [ -x "$1" ] && [ -f "$1" ]; then game=$1; shift; fi
[ $# -gt 0 ] || { echo "$0: give the song times of the screenshots" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
    # A screen big enough for a 1080 x 1920 window.
    exec xvfb-run -a -s "-screen 0 1200x2000x24" "$0" -s "$size" -g "$song" -o "$out" -x "$extra" "$game" "$@"
fi
command -v xdotool >/dev/null || { echo "$0: xdotool is missing (apt-get install xdotool)" >&2; exit 2; }

mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shots=()
for t in "$@"; do shots+=(--screenshot "$out/xvfb_${size}_${song}_${t}s.png" --at "$t"); done
# shellcheck disable=SC2086
"$game" --song "$song" --size "$size" --data-dir "$data" --quit-after-shots "${shots[@]}" $extra &
pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Tumbleroo$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"     # WIDTH, HEIGHT
sleep 1
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT * 7 / 10)) mousedown 1
sleep 0.5
xdotool mouseup 1
sleep 0.2
xdotool mousedown 1
# Sweep across the lanes: about a third of the window either side of the middle, one step every 40 ms.
x=$((WIDTH / 2))
step=$((WIDTH / 60))
while kill -0 "$pid" 2>/dev/null; do
    for _ in $(seq 1 12); do
        x=$((x + step))
        if [ $x -gt $((WIDTH * 5 / 6)) ] || [ $x -lt $((WIDTH / 6)) ]; then step=$((-step)); fi
        xdotool mousemove --window "$window" "$x" $((HEIGHT * 7 / 10)) 2>/dev/null || break
        sleep 0.04
    done
    sleep $((RANDOM % 2)).$((RANDOM % 10))
done
xdotool mouseup 1 2>/dev/null
wait "$pid"
echo "xvfb_shots: screenshots in $out"
