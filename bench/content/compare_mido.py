"""The content reader against mido, side by side on the same generated files of about 1, 4, 8.9, 18 and 36 MB
(2 million events over 32 tracks at 8.9 MB; the reader refuses files of more than 2 million events, so the two
largest measure how fast and lean that refusal is). For each file it prints the size, events and tracks, the
reader's time in process (content_bench: reading alone, and reading with the notes of one difficulty), the whole
`songc notes` process (best wall time of several runs, and its peak RSS), mido's time to read the same file, and
the ratios. Then the load of a 4-minute song's content file (decrypt + read + notes).

Whole-process times are wall times of separate runs of songc on a machine others share: the best of the runs is
what the code costs, the others what the neighbours cost. Peak RSS comes from /usr/bin/time (package time): a
child forked from python would report python's memory as its own.

usage: /usr/bin/python3 compare_mido.py CONTENT_BENCH SONGC WORKDIR [--sizes 1,4,8.9,18,36] [--runs 10]
                                        [--mido-runs 2]
"""
import argparse
import json
import os
import subprocess
import sys
import time
from pathlib import Path

import mido

DIFFICULTY = "1"  # Easy: the band that also takes the keys of no band


def songc_run(songc, midi):
    """Wall time of one whole `songc notes` run, and whether it delivered notes."""
    start = time.perf_counter()
    result = subprocess.run([songc, "notes", "--difficulty", DIFFICULTY, str(midi)], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    return time.perf_counter() - start, result


def songc_peak_rss_mb(songc, midi):
    result = subprocess.run(["/usr/bin/time", "-f", "%M", songc, "notes", "--difficulty", DIFFICULTY, str(midi)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(result.stderr.strip().splitlines()[-1]) / 1024


def mido_read(midi, runs):
    best, parsed = None, None
    for _ in range(runs):
        start = time.perf_counter()
        parsed = mido.MidiFile(str(midi))
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, sum(len(track) for track in parsed.tracks), len(parsed.tracks)


def bench_runs(bench, midi=None, pattern="BM_Read"):
    env = dict(os.environ)
    if midi:
        env["TUMBLEROO_BENCH_MIDI"] = str(midi)
    result = subprocess.run([bench, "--benchmark_format=json", f"--benchmark_filter={pattern}"], check=True,
                            capture_output=True, text=True, env=env)
    report = json.loads(result.stdout)
    return {b["name"].split("/")[0] if "min_time" in b["name"] else b["name"]: b for b in report["benchmarks"]}, report


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bench")
    parser.add_argument("songc")
    parser.add_argument("work", type=Path)
    parser.add_argument("--sizes", default="1,4,8.9,18,36")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--mido-runs", type=int, default=2)
    args = parser.parse_args()
    args.work.mkdir(parents=True, exist_ok=True)

    print(f"songc notes --difficulty {DIFFICULTY}: best wall time of {args.runs} runs; mido.MidiFile: best of "
          f"{args.mido_runs}; reader: content_bench in process")
    header = (f"{'MB':>6} {'events':>9} {'trk':>4} | {'read ms':>8} {'+notes':>7} {'MB/s':>6} | {'songc ms':>8} "
              f"{'RSS MB':>7} {'RSS/file':>8} | {'mido s':>7} {'mido MB/s':>9} | {'x songc':>7} {'x read':>7}  result")
    print(header)
    print("-" * len(header))
    report = None
    for size in (float(s) for s in args.sizes.split(",")):
        midi = args.work / f"content_{size:g}MB.mid"
        subprocess.run([args.bench, f"--write-midi={midi}", f"--midi-mb={size}"], check=True)
        file_mb = midi.stat().st_size / 1e6

        runs, report = bench_runs(args.bench, midi)
        read, generate = runs["BM_ReadMidiFile"], runs["BM_ReadAndGenerateNotes"]
        times, outcome = [], None
        for _ in range(args.runs):
            elapsed, outcome = songc_run(args.songc, midi)
            times.append(elapsed)
        songc_s = min(times)
        rss = songc_peak_rss_mb(args.songc, midi)
        mido_s, mido_events, mido_tracks = mido_read(midi, args.mido_runs)

        events = int(read["events"]) if not read["refused"] else mido_events
        result = "notes" if outcome.returncode == 0 else "refused: " + outcome.stderr.strip().removeprefix("error: ")
        print(f"{file_mb:6.2f} {events:9d} {mido_tracks:4d} | {read['real_time']:8.1f} {generate['real_time']:7.1f} "
              f"{read['bytes_per_second'] / 1e6:6.0f} | {songc_s * 1e3:8.1f} {rss:7.1f} {rss / file_mb:8.2f} | "
              f"{mido_s:7.2f} {file_mb / mido_s:9.2f} | {mido_s / songc_s:7.0f} {mido_s * 1e3 / read['real_time']:7.0f}"
              f"  {result}")
        sys.stdout.flush()

    print()
    print("4-minute song content file, decrypt + read + notes:")
    runs, report = bench_runs(args.bench, pattern="FourMinute")
    decrypt = runs["BM_DecryptFourMinuteSongContent"]
    for d, name in enumerate(["SuperEasy", "Easy", "Normal", "Advanced", "SuperHard"]):
        load = runs[f"BM_LoadFourMinuteSongContent/{d}"]
        print(f"  {name:<10} {load['real_time']:7.3f} ms  {int(load['notes'])} notes  ({load['file_KB']:.1f} KB file)")
    print(f"  of which decryption (key derivation + AES) {decrypt['real_time']:.3f} ms")
    print(f"build: {report['context'].get('library_build_type', '?')} benchmark library; the game code as built in "
          f"{Path(args.bench).parent}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
