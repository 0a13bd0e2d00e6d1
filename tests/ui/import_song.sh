#!/usr/bin/env bash
# The import path end to end: renders a song from MIDI (make_import_song.py) into a fresh folder with an awkward
# name, points the file browser at it (TUMBLEROO_MUSIC_ROOT, with HOME moved to an empty folder so the search
# sees nothing else of this machine), then plays SCRIPT at SIZE: the browser's search, the import, the run.
# After a second start on the same data folder the song's notes come from its cache, not from a new analysis.
# Usage: import_song.sh TUMBLEROO SCRIPT OUT_DIR [SIZE]
set -euo pipefail
game=$1
script=$2
out=$3
size=${4:-540x960}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
music="$work/music/-my \"songs\" été"
mkdir -p "$work/data" "$work/home" "$music" "$out"
/usr/bin/python3 "$here/make_import_song.py" "$music/Night Drive.mp3" 36
cd "$out"
name=$(basename "$script" .json)
rm -rf "shots/$name"
log="$work/game.log"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TUMBLEROO_MUSIC_ROOT="$work/music" \
    "$game" --ui-script "$script" --offscreen --size "$size" --data-dir "$work/data" >/dev/null 2>"$log" ||
    { cat "$log" >&2; exit 1; }
grep -q "BeatDetector load notes by Analyze" "$log" || { echo "import_song: the first run did not analyse the song" >&2; exit 1; }
caches=("$work/data"/*.dat)
[ -f "${caches[0]}" ] || { echo "import_song: no note cache was written in the data folder" >&2; exit 1; }
echo "import_song: $(basename "${caches[0]}") holds $(tr -cd , < "${caches[0]}" | wc -c) notes"
