"""Reads one generated 8 MB MIDI file with the game's reader (content_bench) and with mido, and prints both
speeds side by side with their ratio; then the load of a 4-minute song's content file (decrypt + read + notes).

usage: /usr/bin/python3 compare_mido.py CONTENT_BENCH WORKDIR
"""
import json
import os
import subprocess
import sys
import time
from pathlib import Path

import mido

MIDO_RUNS = 3


def main():
    bench, work = sys.argv[1], Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    midi = work / "big.mid"
    subprocess.run([bench, f"--write-midi={midi}"], check=True)
    size = midi.stat().st_size

    best = None
    for _ in range(MIDO_RUNS):
        start = time.perf_counter()
        parsed = mido.MidiFile(str(midi))
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    mido_messages = sum(len(track) for track in parsed.tracks)

    env = dict(os.environ, TUMBLEROO_BENCH_MIDI=str(midi))
    result = subprocess.run([bench, "--benchmark_format=json"], check=True, capture_output=True, text=True, env=env)
    runs = {b["name"]: b for b in json.loads(result.stdout)["benchmarks"]}
    read = runs["BM_ReadMidiFile/min_time:2.000"]
    generate = runs["BM_ReadAndGenerateNotes/min_time:2.000"]

    ours = read["bytes_per_second"] / 1e6
    theirs = size / best / 1e6
    print(f"file: {size / 1e6:.2f} MB, {int(read['events'])} events (mido: {mido_messages} messages)")
    print(f"{'reader':<34}{'MB/s':>10}{'ms per file':>14}")
    print(f"{'BinaryContentFile':<34}{ours:>10.1f}{read['real_time']:>14.1f}")
    print(f"{'mido.MidiFile (best of 3)':<34}{theirs:>10.2f}{best * 1e3:>14.1f}")
    print(f"{'BinaryContentFile + notes':<34}{generate['bytes_per_second'] / 1e6:>10.1f}{generate['real_time']:>14.1f}")
    print(f"ratio: the game's reader is {ours / theirs:.0f}x faster than mido (goal: at least 30x)")
    print()
    print("4-minute song content file, decrypt + read + notes (goal: under 5 ms):")
    decrypt = runs["BM_DecryptFourMinuteSongContent"]
    for d, name in enumerate(["SuperEasy", "Easy", "Normal", "Advanced", "SuperHard"]):
        load = runs[f"BM_LoadFourMinuteSongContent/{d}"]
        print(f"  {name:<10} {load['real_time']:7.3f} ms  {int(load['notes'])} notes  ({load['file_KB']:.1f} KB file)")
    print(f"  of which decryption (key derivation + AES) {decrypt['real_time']:.3f} ms")
    print(f"build: {json.loads(result.stdout)['context'].get('library_build_type', '?')} benchmark library; "
          f"the game code as built in {Path(bench).parent}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
