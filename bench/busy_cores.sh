#!/usr/bin/env bash
# Keeps every core this process may use but CPUS busy with stress-ng (for ten minutes at most), as a phone's other
# apps would, and prints stress-ng's process id and a line saying what runs where; the caller kills that id when
# its run ends. Prints nothing when no other core is left. Usage: busy_cores.sh CPUS (a taskset list such as 0,1)
set -euo pipefail
cpus=$1
others=$(/usr/bin/python3 -c 'import os, sys
mine = set(int(c) for part in sys.argv[1].split(",") for c in (range(int(part.split("-")[0]), int(part.split("-")[-1]) + 1)))
print(",".join(str(c) for c in sorted(os.sched_getaffinity(0) - mine)))' "$cpus")
[ -n "$others" ] || exit 0
count=$(( $(tr -cd , <<<"$others" | wc -c) + 1 ))
stress-ng --cpu "$count" --taskset "$others" --timeout 600s --quiet >/dev/null 2>&1 &
echo "$! stress-ng --cpu $count on cores $others"
sleep 1
