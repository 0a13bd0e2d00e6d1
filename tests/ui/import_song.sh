#!/usr/bin/env bash
# The import path end to end: renders a song from MIDI (make_import_song.py) into a fresh folder with an awkward
# name, points the file browser at it (TUMBLEROO_MUSIC_ROOT, with HOME moved to an empty folder so the search
# sees nothing else of this machine), then plays SCRIPT at SIZE: the browser's search, the import, the run.
# The log must show one analysis, then the retry reading the note cache, and no cache left after the deletion.
# PERMISSION plays the storage permission's answers (granted, denied, ask, ask-refuse); with CHECK_IMPORT the
# log and the data folder are checked as above.
# Usage: import_song.sh TUMBLEROO SCRIPT OUT_DIR [SIZE [PERMISSION [CHECK_IMPORT]]]
set -euo pipefail
game=$1
script=$2
out=$3
size=${4:-540x960}
permission=${5:-granted}
check=${6:-}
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
    TUMBLEROO_STORAGE_PERMISSION="$permission" \
    "$game" --ui-script "$script" --offscreen --size "$size" --data-dir "$work/data" >/dev/null 2>"$log" ||
    { cat "$log" >&2; exit 1; }
[ -n "$check" ] || exit 0
fail() { echo "import_song: $*" >&2; exit 1; }
# The first run analyses and writes the cache; the retry reads it; deleting the song takes the cache away.
[ "$(grep -c "BeatDetector load notes by Analyze" "$log")" = 1 ] || fail "the song was not analysed exactly once"
[ "$(grep -c "BeatDetector load notes from save file" "$log")" = 1 ] || fail "the second run did not read the note cache"
grep -q "MainMenu: imported 'Night Drive'" "$log" || fail "the song was not imported"
! ls "$work/data"/*.dat >/dev/null 2>&1 || fail "the note cache outlived the deleted song"
