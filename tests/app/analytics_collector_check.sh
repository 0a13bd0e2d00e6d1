#!/usr/bin/env bash
# The analytics collector from the outside, with a test collector on 127.0.0.1 (analytics_collector.py): a whole
# scripted run (menu, play, win, result) reaches it in batches, in order, once each; with the collector down the
# events wait on disk and arrive once it is back; a game killed with SIGKILL mid-run leaves only whole lines and
# loses nothing (the batch the kill interrupted may arrive twice). Usage: analytics_collector_check.sh TUMBLEROO UI_DIR
set -euo pipefail
game=$1
ui=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
collector_pid=
game_pid=
stop_collector() {
    if [ -n "$collector_pid" ]; then kill "$collector_pid" 2>/dev/null || true; wait "$collector_pid" 2>/dev/null || true; fi
    collector_pid=
}
cleanup() {
    stop_collector
    if [ -n "$game_pid" ]; then kill -9 "$game_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; tail -n 20 "$work/log" 2>/dev/null || true; exit 1; }
# Polls for up to $1 seconds until the command that follows succeeds.
wait_for() {
    local seconds=$1; shift
    local end=$((SECONDS + seconds))
    until "$@"; do [ $SECONDS -lt $end ] || return 1; sleep 0.1; done
}
start_collector() {     # EVENTS_FILE [PORT]
    rm -f "$work/port"
    /usr/bin/python3 "$here/analytics_collector.py" "$work/port" "$@" &
    collector_pid=$!
    wait_for 60 test -s "$work/port" || fail "the collector did not start"
    port=$(cat "$work/port")
}
play() {                # DATA_DIR SCRIPT
    TUMBLEROO_ANALYTICS_URL="http://127.0.0.1:$port/collect" \
        "$game" --ui-script "$2" --offscreen --size 540x960 --data-dir "$1" >/dev/null 2>>"$work/log" \
        || fail "the game did not finish $2 ($1)"
}
check() { /usr/bin/python3 "$here/analytics_check.py" "$@" || { tail -n 20 "$work/log"; exit 1; }; }

# 1. A whole run.
start_collector "$work/run.events"
play "$work/run" "$ui/analytics_run.json"
for name in first_session_headphone_1 song_start song_ap song_end song_result first_session_finish_1; do
    grep -q "\"name\": \"$name\"" "$work/run.events" || fail "the collector never got $name"
done
echo "whole run: $(check "$work/run/analytics" "$work/run.events" exact)"

# 2. The collector down for one run of the game, back for the next.
stop_collector
play "$work/down" "$ui/analytics_menu.json"
[ -s "$work/down/analytics/outbox.jsonl" ] || fail "nothing waits in the outbox while the collector is down"
start_collector "$work/down.events" "$port"
play "$work/down" "$ui/analytics_menu.json"
echo "collector down, then back: $(check "$work/down/analytics" "$work/down.events" exact)"

# 3. Killed mid-run, then started again.
stop_collector
start_collector "$work/kill.events"
TUMBLEROO_ANALYTICS_URL="http://127.0.0.1:$port/collect" \
    "$game" --ui-script "$ui/analytics_run.json" --offscreen --size 540x960 --data-dir "$work/kill" >/dev/null 2>>"$work/log" &
game_pid=$!
wait_for 300 grep -qs '"song_ap"' "$work/kill.events" || fail "the run never reached play"
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=
play "$work/kill" "$ui/analytics_menu.json"
echo "killed mid-run: $(check "$work/kill/analytics" "$work/kill.events" at-least 100)"
