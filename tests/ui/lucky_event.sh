#!/usr/bin/env bash
# The lucky event and the rating popup at SIZE, with a remote configuration (TUMBLEROO_REMOTE_CONFIG_URL) whose
# box odds give diamonds in the first box and all but surely the ball in the second or third, so the screenshots
# show a board with diamonds, the ball won and the keys run out.
# Usage: lucky_event.sh TUMBLEROO SCRIPT OUT_DIR [SIZE]
set -euo pipefail
game=$1
script=$2
out=$3
size=${4:-540x960}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$out"
cat >"$work/remote.json" <<'JSON'
{"GameConfig": {"LuckyEvent": {"DiamondPercent": [100, 0, 0, 0, 0, 0, 0, 0, 0]}}}
JSON
cd "$out"
rm -rf "shots/$(basename "$script" .json)"
log="$work/game.log"
touch "$work/online"            # the network check before the keys' video asks a file of its own
TUMBLEROO_REMOTE_CONFIG_URL="file://$work/remote.json" TUMBLEROO_INTERNET_CHECK_URL="file://$work/online" \
    "$game" --ui-script "$script" --offscreen --size "$size" --data-dir "$work/data" >/dev/null 2>"$log" ||
    { cat "$log" >&2; exit 1; }
