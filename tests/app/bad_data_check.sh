#!/usr/bin/env bash
# The game on bad data and from outside: what cannot start says so and exits non-zero (never a crash, never an
# endless wait), a song that does not load is not a lost run, --ball keeps a ball the player has not unlocked
# out of the profile, and SIGTERM/SIGINT end every mode at once with the profile intact.
# Usage: bad_data_check.sh TUMBLEROO ASSETS_DIR SONG_ID (a short shipped song)
set -uo pipefail
game=$1
assets=$2
song=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
py=/usr/bin/python3
[ -x "$py" ] || py=python3

# An assets folder of our own: the shipped ball list, the one song's files, and the song list a case writes.
song_entry=$("$py" -c 'import json,sys; print(json.dumps([s for s in json.load(open(sys.argv[1]))["List"] if s["ID"] == sys.argv[2]][0]))' \
    "$assets/Songs.json" "$song")
make_assets() {   # NAME SONGS_JSON [no-mp3 | bad-chart | no-graph]
    local dir="$work/assets-$1"
    mkdir -p "$dir/Audios"
    cp "$assets/BallShop.json" "$dir/"
    [ "${3:-}" = no-graph ] || cp "$assets/ScreenGraph.json" "$dir/"
    cp "$assets/Audios/$song.bin" "$dir/Audios/"
    [ "${3:-}" = bad-chart ] && head -c 1000 /dev/urandom >"$dir/Audios/$song.bin"
    [ "${3:-}" = no-mp3 ] || cp "$assets/Audios/$song.mp3" "$dir/Audios/"
    [ "$2" = none ] || printf '%s' "$2" >"$dir/Songs.json"
    echo "$dir"
}
with_member() {   # MEMBER JSON_VALUE: the one song's list with that member changed
    "$py" -c 'import json,sys; s=json.loads(sys.argv[1]); s[sys.argv[2]]=json.loads(sys.argv[3]); print(json.dumps({"List":[s]}))' \
        "$song_entry" "$1" "$2"
}
deep=$(printf '%.0s[' {1..200})$(printf '%.0s]' {1..200})

# The demo that cannot start or whose song does not load: no result line, exit 1, one "tumbleroo:" line saying
# what and where. An unknown --song is a usage error instead: exit 2 and the songs there are.
# name | assets | extra args | exit | a fragment of the stderr line
demo_case() {
    local name=$1 dir=$2 extra=$3 want=$4 fragment=$5
    local out err code
    err="$work/err"
    # shellcheck disable=SC2086
    out=$(timeout 120 "$game" --demo --assets-dir "$dir" --data-dir "$work/data-$name" $extra 2>"$err"); code=$?
    local prefix="tumbleroo: "
    [ "$want" -eq 2 ] && prefix="error: "
    local lines
    lines=$(grep -c "^$prefix" "$err")
    if [ "$code" -ne "$want" ] || [ -n "$out" ] || [ "$lines" -ne 1 ] || ! grep "^$prefix" "$err" | grep -qF -- "$fragment"; then
        fail "$name: exit $code (want $want), stdout '$out', $lines '$prefix' lines: $(grep "^$prefix" "$err")"
    else
        echo "ok ($name): $(grep "^$prefix" "$err")"
    fi
}
one_song="{\"List\":[$song_entry]}"
demo_case "missing Songs.json"   "$(make_assets nolist none)"                   "" 1 "Songs.json: there is no such file"
demo_case "not JSON"             "$(make_assets notjson 'hello')"               "" 1 "is not JSON"
demo_case "nested too deep"      "$(make_assets deep "$deep")"                  "" 1 "nests deeper than"
demo_case "no resources folder"  "$work/nowhere"                                "" 1 "resources folder is missing: $work/nowhere"
demo_case "empty list, --song"   "$(make_assets empty '{"List":[]}')"           "--song $song" 1 "has no songs"
demo_case "empty list"           "$(make_assets empty2 '{"List":[]}')"          "" 1 "has no songs"
demo_case "no playable song"     "$(make_assets noid '{"List":[{"Name":"x"}]}')" "" 1 "no song that can be played"
demo_case "no screen graph"      "$(make_assets nograph "$one_song" no-graph)"  "" 1 "ScreenGraph.json: there is no such file"
demo_case "unknown --song"       "$(make_assets unknown "$one_song")"            "--song nosuch" 2 "the songs are $song"
demo_case "missing MP3"          "$(make_assets nomp3 "$one_song" no-mp3)"       "" 1 "$song.mp3"
demo_case "bad chart"            "$(make_assets badbin "$one_song" bad-chart)"  "" 1 "$song.bin"
demo_case "difficulty too high"  "$(make_assets hard "$(with_member Difficulty 7)")" "" 1 "difficulty 7, outside 0 to 4"
demo_case "difficulty negative"  "$(make_assets neg "$(with_member Difficulty -1)")" "" 1 "difficulty -1, outside 0 to 4"
# Port 9 (discard) on this machine: nothing listens, so the request is refused at once.
demo_case "unreachable audio"    "$(make_assets remote "$(with_member Path '"http://127.0.0.1:9/song"')")" "" 1 "127.0.0.1:9/song.mp3"

# The window on the same bad data: its error screen (a screenshot shows it) and exit 1.
shot="$work/error.png"
timeout 60 "$game" --offscreen --size 540x960 --assets-dir "$work/assets-nolist" --data-dir "$work/data-window" \
    --screenshot "$shot" --at 0.2 --quit-after-shots >/dev/null 2>&1; code=$?
if [ "$code" -ne 1 ] || [ ! -s "$shot" ]; then fail "window without a song list: exit $code, screenshot $(ls -l "$shot" 2>&1)"
else echo "ok (window without a song list): exit 1 and its error screen"; fi

# --ball: an unlocked ball becomes the stored selection; a locked or unknown one is refused with a warning and
# the stored selection stays.
stored_ball() {
    "$py" - "$1/settings.db" <<'PY'
import json, sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("SELECT text FROM settings WHERE key = 'profiles'").fetchone()
print(json.loads(row[0])["BallID"] if row else "(no profile)")
PY
}
one="$work/assets-unknown"
for case in "tennis tennis -" "basketball normal locked" "nosuch normal no ball"; do
    read -r ball want warning <<<"$case"
    data="$work/ball-$ball"
    timeout 120 "$game" --demo --bot idle --assets-dir "$one" --data-dir "$data" --ball "$ball" >/dev/null 2>"$work/err"; code=$?
    got=$(stored_ball "$data")
    warned=$(grep "^warning: .*'$ball'" "$work/err")
    if [ "$code" -ne 0 ] || [ "$got" != "$want" ] || { [ "$warning" = - ] && [ -n "$warned" ]; } ||
        { [ "$warning" != - ] && ! grep -q "$warning" <<<"$warned"; }; then
        fail "--ball $ball: exit $code, stored '$got' (want '$want'), warning '$warned'"
    else
        echo "ok (--ball $ball): stored '$got' ${warned:+($warned)}"
    fi
done

# Signals end every mode promptly through the orderly shutdown: no result line, the shells' exit code, and a
# profile (saved when the run started) that still reads as JSON. The bound is generous for a loaded machine; an ignored signal never ends.
for case in "demo TERM 143 --demo" "demo INT 130 --demo" "realtime TERM 143 --demo --realtime" "window TERM 143 --offscreen"; do
    read -r mode sig want args <<<"$case"
    data="$work/signal-$mode-$sig"
    # shellcheck disable=SC2086
    "$game" $args --song "$song" --assets-dir "$one" --data-dir "$data" >"$work/out" 2>/dev/null &
    pid=$!
    sleep 1.5
    kill -"$sig" "$pid"
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        fail "$mode: still running 5 s after SIG$sig"
        wait "$pid" 2>/dev/null
        continue
    fi
    wait "$pid"; code=$?
    profile=$("$py" - "$data/settings.db" <<'PY'
import json, sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("SELECT text FROM settings WHERE key = 'profiles'").fetchone()
print("readable" if row and isinstance(json.loads(row[0]), dict) else "missing or damaged")
PY
)
    if [ "$code" -ne "$want" ] || [ -s "$work/out" ] || [ "$profile" != readable ]; then
        fail "$mode SIG$sig: exit $code (want $want), stdout '$(cat "$work/out")', profile $profile"
    else
        echo "ok ($mode SIG$sig): exit $code, profile $profile"
    fi
done

# A settings file that is not a database: the game keeps it aside, starts a fresh one, plays, and tells the player
# once (the demo on stderr); the window shows it as a banner over the game.
data="$work/broken-store"
mkdir -p "$data"
printf 'not a database at all' >"$data/settings.db"
out=$(timeout 120 "$game" --demo --bot idle --song "$song" --assets-dir "$one" --data-dir "$data" 2>"$work/err"); code=$?
told=$(grep -c '^tumbleroo: Your saved data could not be read' "$work/err")
if [ "$code" -ne 0 ] || [ -z "$out" ] || [ "$told" -ne 1 ] || ! ls "$data"/settings.db.broken-* >/dev/null 2>&1; then
    fail "broken store: exit $code, stdout '$out', told $told times, folder: $(ls "$data")"
else
    echo "ok (broken store): kept aside, played, told once: $(grep '^tumbleroo: Your saved' "$work/err")"
fi

# Without --data-dir the demo plays in a folder of its own: the same seed prints the same line twice, and the
# player's folder (here $XDG_DATA_HOME) is never made.
export XDG_DATA_HOME="$work/player-home"
unset TUMBLEROO_DATA_DIR
first=$(timeout 120 "$game" --demo --seed 5 --song "$song" --assets-dir "$one" 2>/dev/null)
second=$(timeout 120 "$game" --demo --seed 5 --song "$song" --assets-dir "$one" 2>/dev/null)
if [ -z "$first" ] || [ "$first" != "$second" ] || [ -e "$XDG_DATA_HOME/tumbleroo" ]; then
    fail "demo without --data-dir: '$first' then '$second'; player folder: $(ls "$XDG_DATA_HOME" 2>&1)"
else
    echo "ok (demo without --data-dir): the same line twice, the player's folder untouched"
fi
exit $failed
