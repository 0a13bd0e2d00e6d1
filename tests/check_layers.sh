#!/usr/bin/env bash
# Fails when a source below app/ includes SDL, GL, EGL or epoxy headers.
set -eu
root=$1
hits=$(grep -rnE '#\s*include\s*[<"](SDL|SDL2/|GL/|GLES[23]?/|EGL/|epoxy/)' \
    "$root/engine" "$root/platform" "$root/game" 2>/dev/null || true)
if [ -n "$hits" ]; then
    echo "platform headers below app/:"
    echo "$hits"
    exit 1
fi
echo "no platform headers below app/"
