# Sourced by the frame benchmarks: `busy_cores CPUS` keeps every core this process may use but CPUS busy with
# stress-ng (stopped by `stop_busy_cores`, never running longer than ten minutes), as a phone's other apps would,
# and sets $busy to a line saying so. Without CPUS it adds no load.
stress=""
busy="no added load"
busy_cores() {
    local cpus=$1 others count
    [ -n "$cpus" ] || return 0
    others=$(/usr/bin/python3 -c 'import os, sys
mine = set(int(c) for part in sys.argv[1].split(",") for c in (range(int(part.split("-")[0]), int(part.split("-")[-1]) + 1)))
print(",".join(str(c) for c in sorted(os.sched_getaffinity(0) - mine)))' "$cpus")
    [ -n "$others" ] || return 0
    count=$(( $(tr -cd , <<<"$others" | wc -c) + 1 ))
    stress-ng --cpu "$count" --taskset "$others" --timeout 600s --quiet &
    stress=$!
    busy="stress-ng --cpu $count on cores $others"
    sleep 1
}
stop_busy_cores() {
    if [ -n "$stress" ]; then kill "$stress" 2>/dev/null || true; wait "$stress" 2>/dev/null || true; fi
    stress=""
}
