#!/usr/bin/env bash
# Runs one fuzzer for a while on its seeds plus whatever corpus earlier runs left in WORKDIR. The fuzzer's name
# (content_fuzzer, mp3_fuzzer, …) picks its seeds (seeds.py) and its dictionary (KIND.dict, else the one of the
# kind's first word: content_decrypt uses content.dict).
# usage: run_fuzz.sh FUZZER SECONDS WORKDIR [more libFuzzer options]
set -euo pipefail
fuzzer=$1 seconds=$2 work=$3
shift 3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
kind=$(basename "$fuzzer")
kind=${kind%_fuzzer}
mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts"
py=$(command -v /usr/bin/python3 || command -v python3)
"$py" "$here/seeds.py" "$kind" "$work/seeds"
dict=()
for name in "$kind" "${kind%%_*}"; do
    if [[ -f "$here/$name.dict" ]]; then dict=(-dict="$here/$name.dict"); break; fi
done
# One line of stats at the end: runs, coverage, corpus. A finding leaves its input in artifacts/ and fails.
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" "$work/seeds" 2>"$work/fuzz.log" || {
    status=$?
    tail -n 60 "$work/fuzz.log"
    exit "$status"
}
grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)|^#[0-9]+ *DONE" "$work/fuzz.log" || true
