#!/usr/bin/env bash
# Plays one UI path script headless through the real app at 540 x 960 in a fresh data folder; its screenshots
# land in OUT_DIR/shots/<script>/. With MISSING_SONG, the game reads a copy of RESOURCES (links) without that
# song's audio, so its load fails.
# Usage: run_script.sh TUMBLEROO SCRIPT OUT_DIR [MISSING_SONG RESOURCES]
set -euo pipefail
game=$1
script=$2
out=$3
missing=${4:-}
resources=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$out"
assets=()
if [ -n "$missing" ]; then
    mkdir -p "$work/assets/Audios"
    for f in "$resources"/*; do [ "$(basename "$f")" = Audios ] || ln -s "$f" "$work/assets/"; done
    for f in "$resources"/Audios/*; do [ "$(basename "$f")" = "$missing.mp3" ] || ln -s "$f" "$work/assets/Audios/"; done
    assets=(--assets-dir "$work/assets")
fi
# The network check before a rewarded video: this machine may be offline, so it asks a file of its own.
touch "$work/online"
export TUMBLEROO_INTERNET_CHECK_URL="file://$work/online"
cd "$out"
rm -rf "shots/$(basename "$script" .json)"
"$game" --ui-script "$script" --offscreen --size 540x960 --data-dir "$work/data" "${assets[@]}" >/dev/null
