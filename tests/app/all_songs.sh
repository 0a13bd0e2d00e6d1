#!/usr/bin/env bash
# Every shipped song at every difficulty through the headless demo: the perfect bot must win each run and the
# idle bot must lose each. Too long for ctest (fifty whole songs); run it by hand after a change to the world,
# the bot, the session or the charts:
#
#   tests/app/all_songs.sh [-j JOBS] [-b "perfect idle"] [-l LEVEL] [TUMBLEROO]
#
# LEVEL plays with the obstacles of a player who has completed that many songs (10: jumps, bears, deer, the
# camera's turn and meteors); without it the runs play as a new player, with logs and stones only. TUMBLEROO
# defaults to the release build. Prints one table row per run and exits 1 when a run ends the wrong
# way (or prints no result line). Each run gets its own data folder, so the profile never carries over.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=4
bots="perfect idle"
level=""
while getopts "j:b:l:" opt; do
    case $opt in
    j) jobs=$OPTARG ;;
    b) bots=$OPTARG ;;
    l) level=$OPTARG ;;
    *) echo "usage: $0 [-j JOBS] [-b BOTS] [-l LEVEL] [TUMBLEROO]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
game=${1:-$root/build/release/app/tumbleroo}
[ -x "$game" ] || { echo "$game is not built (cmake --preset release && cmake --build --preset release)" >&2; exit 2; }
songs=$(/usr/bin/python3 -c 'import json,sys; print(" ".join(s["ID"] for s in json.load(open(sys.argv[1]))["List"]))' \
        "$root/resources/Songs.json")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: its JSON line (or the reason there is none) into its own file, named so the rows sort by song order.
run_one() {
    local game=$1 work=$2 order=$3 song=$4 difficulty=$5 bot=$6 level=$7
    local name="$order.$difficulty.$bot"
    local levelOption=()
    [ "$level" = - ] || levelOption=(--level "$level")
    # llvmpipe would otherwise start a rasteriser thread per core in every parallel run.
    LP_NUM_THREADS=${LP_NUM_THREADS:-2} "$game" --demo --bot "$bot" --seed 1 --song "$song" --difficulty "$difficulty" \
        "${levelOption[@]}" --data-dir "$work/data.$name" >"$work/$name.out" 2>"$work/$name.err" || echo "exit $?" >>"$work/$name.out"
    printf '%s %s %s\n' "$song" "$difficulty" "$bot" >"$work/$name.run"
}
export -f run_one

order=0
for song in $songs; do
    order=$((order + 1))
    for difficulty in 0 1 2 3 4; do
        for bot in $bots; do
            printf '%s %s %02d %s %s %s %s\n' "$game" "$work" "$order" "$song" "$difficulty" "$bot" "${level:--}"
        done
    done
done | xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _

status=0
echo "all_songs: $game, level ${level:-of a new player}, bots: $bots"
printf '%-22s %4s %-8s %-6s %7s %8s %8s %5s %5s %7s %9s  %s\n' song diff bot result score maxCombo diamonds lives notes frames syncMsMax check
for run in $(ls "$work"/*.run | sort); do
    name=${run%.run}
    read -r song difficulty bot <"$run"
    line=$(grep -m1 '^{' "$name.out" || true)
    want=win
    [ "$bot" = perfect ] || want=lose
    if [ -z "$line" ]; then
        printf '%-22s %4s %-8s %s\n' "$song" "$difficulty" "$bot" "NO RESULT: $(tail -n1 "$name.out") $(grep -m1 -i error "$name.err")"
        status=1
        continue
    fi
    row=$(/usr/bin/python3 -c '
import json, sys
r = json.loads(sys.argv[1])
print(r["result"], r["score"], r["maxCombo"], r["diamonds"], r["livesLeft"], r["notes"], r["frames"], r["syncMsMax"])' "$line")
    read -r result score combo diamonds lives notes frames sync <<<"$row"
    check=ok
    if [ "$bot" = perfect ] || [ "$bot" = idle ]; then
        [ "$result" = "$want" ] || { check="FAIL (want $want)"; status=1; }
    fi
    printf '%-22s %4s %-8s %-6s %7s %8s %8s %5s %5s %7s %9s  %s\n' "$song" "$difficulty" "$bot" "$result" "$score" "$combo" \
        "$diamonds" "$lives" "$notes" "$frames" "$sync" "$check"
done
exit $status
