#!/usr/bin/env bash
# The game's command line from the outside: --help and --version print on stdout and exit 0; a usage error prints
# one "error:" line on stderr, nothing on stdout, and exits 2 before any window opens.
# Usage: options_check.sh TUMBLEROO VERSION
set -uo pipefail
game=$1
version=$2
failed=0
fail() { echo "FAIL: $*"; failed=1; }

out=$("$game" --version 2>/dev/null); code=$?
[ "$code" -eq 0 ] && [ "$out" = "tumbleroo $version" ] || fail "--version: exit $code, printed '$out'"
out=$("$game" --help 2>/dev/null); code=$?
[ "$code" -eq 0 ] && [[ $out == "usage: tumbleroo [options]"* ]] && [[ $out == *"--seed N"* ]] ||
    fail "--help: exit $code, printed '$out'"

usage_error() {
    local what=$1; shift
    local err out code
    err=$(mktemp)
    out=$("$game" "$@" 2>"$err"); code=$?
    local lines first
    lines=$(wc -l <"$err")
    first=$(head -n 1 "$err")
    rm -f "$err"
    if [ "$code" -ne 2 ] || [ "$lines" -ne 1 ] || [[ $first != "error: "* ]] || [ -n "$out" ]; then
        fail "$what: exit $code, $lines stderr lines ('$first'), stdout '$out'"
    else
        echo "ok ($what): $first"
    fi
}
usage_error "unknown option" --bogus
usage_error "not a number" --seed abc
usage_error "out of range" --difficulty 5
usage_error "missing value" --song
usage_error "not a choice" --demo --bot clever
usage_error "bad size" --size 540by960
usage_error "shot without a time" --screenshot shot.png
usage_error "time before its shot" --at 3 --screenshot shot.png
usage_error "realtime without the demo" --realtime
exit $failed
