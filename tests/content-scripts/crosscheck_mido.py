"""Cross-checks `songc notes` against mido, an independent MIDI reader, on generated files.

The files have several tracks, running status (mido writes it), velocity-0 note-offs next to real note-offs,
tempo events in several tracks, one key played on several channels at once, controllers, programs, pitch bends,
system-exclusive packets and text events, at several resolutions. For each file and difficulty the notes that mido's
reading implies are worked out here: merged tracks, the first tempo, one stack of pending note-ons per key, a note
kept when its key is in the difficulty's band (a key in no band counts as Easy). Every note's start must agree with
mido's own tick-to-seconds conversion, its key must agree, and the list must agree in order and in every field. The
same file encrypted by `songc encrypt` must give the same notes, and `songc decrypt` must give the file back.

usage: /usr/bin/python3 crosscheck_mido.py SONGC WORKDIR
"""
import json
import math
import random
import struct
import subprocess
import sys
from pathlib import Path

import mido

BANDS = [(60, 64), (72, 76), (84, 88), (96, 102), (120, 124)]
HELD_TICKS = 86
FILES = 16


def f32(value):
    """Rounds to the nearest 32-bit float, as the game's single-precision arithmetic does."""
    return struct.unpack("f", struct.pack("f", value))[0]


def difficulty_of(key):
    for index, (low, high) in enumerate(BANDS):
        if low <= key <= high:
            return index
    return 1


def make_file(rng, path):
    ticks_per_beat = rng.choice([96, 192, 384, 480, 960])
    midi = mido.MidiFile(type=1, ticks_per_beat=ticks_per_beat)
    track_count = rng.randint(2, 5)
    length = ticks_per_beat * rng.randint(16, 64)
    # Keys from every band, their edges, and a few in no band at all.
    keys = [60, 62, 64, 72, 74, 76, 84, 88, 96, 100, 101, 102, 103, 120, 124, 40, 110, 127]
    for track_index in range(track_count):
        events = []  # (absolute tick, order, message)
        if track_index == 0 or rng.random() < 0.4:
            for _ in range(rng.randint(1, 3)):
                tempo = rng.randint(200000, 1200000)
                events.append((rng.randint(0, length // 2) if events else rng.choice([0, 0, ticks_per_beat]), 0,
                               mido.MetaMessage("set_tempo", tempo=tempo)))
        events.append((0, 0, mido.MetaMessage("track_name", name=f"track {track_index}")))
        channels = rng.sample(range(16), 2)
        for _ in range(rng.randint(20, 120)):
            key = rng.choice(keys)
            channel = rng.choice(channels)
            start = rng.randint(0, length)
            held = rng.choice([0, 1, 85, 86, 87, 88, rng.randint(1, ticks_per_beat * 2)])
            events.append((start, 1, mido.Message("note_on", note=key, velocity=rng.randint(1, 127), channel=channel)))
            if rng.random() < 0.5:
                off = mido.Message("note_on", note=key, velocity=0, channel=channel)
            else:
                off = mido.Message("note_off", note=key, velocity=rng.randint(0, 127), channel=channel)
            events.append((start + held, 2, off))
        for _ in range(rng.randint(0, 10)):
            tick = rng.randint(0, length)
            channel = rng.choice(channels)
            events.append((tick, 0, rng.choice([
                mido.Message("control_change", control=rng.randint(0, 119), value=rng.randint(0, 127), channel=channel),
                mido.Message("program_change", program=rng.randint(0, 127), channel=channel),
                mido.Message("pitchwheel", pitch=rng.randint(-8192, 8191), channel=channel),
                mido.Message("aftertouch", value=rng.randint(0, 127), channel=channel),
                mido.Message("sysex", data=[rng.randint(0, 127) for _ in range(rng.randint(0, 6))]),
                mido.MetaMessage("text", text="cue"),
            ])))
        # A pair's note-off follows its own note-on even when both fall on one tick.
        events.sort(key=lambda event: (event[0], event[1]))
        track = mido.MidiTrack()
        now = 0
        for tick, _, message in events:
            track.append(message.copy(time=tick - now))
            now = tick
        midi.tracks.append(track)
    midi.save(path)


def expected_notes(path, difficulty):
    """The notes mido's reading of the file implies, plus mido's own time of each note start."""
    midi = mido.MidiFile(path)
    tempo = next((m.tempo for track in midi.tracks for m in track if m.type == "set_tempo"), 500000)
    seconds_per_tick = f32(f32(f32(tempo) / f32(1000000.0)) / f32(midi.ticks_per_beat))
    merged = midi.tracks[0] if len(midi.tracks) == 1 else mido.merge_tracks(midi.tracks)
    pending = {}
    notes = []
    tick = 0
    for message in merged:
        tick += message.time
        if message.type == "note_on" and message.velocity > 0:
            pending.setdefault(message.note, []).append(tick)
        elif message.type in ("note_off", "note_on"):
            on_tick = pending[message.note].pop()
            if difficulty_of(message.note) != difficulty:
                continue
            held = tick - on_tick
            duration = f32(seconds_per_tick * f32(held)) if held > HELD_TICKS else 0.0
            notes.append({
                "timeAppear": f32(seconds_per_tick * f32(on_tick)),
                "duration": duration,
                "nodeID": message.note,
                "type": "Multi" if duration > 0 else "Single",
                "stringIndex": message.note % 12,
                "noteOrder": len(notes),
                "midoSeconds": mido.tick2second(on_tick, midi.ticks_per_beat, tempo),
            })
    return notes


def songc(tool, *args):
    result = subprocess.run([tool, *args], capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"songc {' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


def main():
    tool, work = sys.argv[1], Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    rng = random.Random(20240611)
    failures = []
    note_count = 0
    for index in range(FILES):
        path = work / f"generated_{index}.mid"
        make_file(rng, str(path))
        stored = work / f"generated_{index}.bin"
        songc(tool, "encrypt", str(path), str(stored))
        back = work / f"generated_{index}.back.mid"
        songc(tool, "decrypt", str(stored), str(back))
        if back.read_bytes() != path.read_bytes():
            failures.append(f"{path.name}: decrypt did not give the file back")
        for difficulty in range(5):
            expected = expected_notes(str(path), difficulty)
            text = songc(tool, "notes", "--difficulty", str(difficulty), str(path))
            actual = json.loads(text)["notes"]
            if songc(tool, "notes", "--difficulty", str(difficulty), str(stored)) != text:
                failures.append(f"{path.name} difficulty {difficulty}: the encrypted file gives other notes")
            where = f"{path.name} difficulty {difficulty}"
            if len(actual) != len(expected):
                failures.append(f"{where}: {len(actual)} notes, mido implies {len(expected)}")
                continue
            for got, want in zip(actual, expected):
                # The JSON holds the shortest text of each 32-bit float; rounding it back gives that float exactly.
                got["timeAppear"], got["duration"] = f32(got["timeAppear"]), f32(got["duration"])
                mido_seconds = want.pop("midoSeconds")
                if got["nodeID"] != want["nodeID"] or not math.isclose(got["timeAppear"], mido_seconds, rel_tol=1e-6, abs_tol=1e-6):
                    failures.append(f"{where} note {want['noteOrder']}: key {got['nodeID']} at {got['timeAppear']} s, "
                                    f"mido has key {want['nodeID']} at {mido_seconds} s")
                elif got != want:
                    failures.append(f"{where} note {want['noteOrder']}: {got} != {want}")
            note_count += len(actual)
    if failures:
        print("\n".join(failures[:40]))
        print(f"crosscheck: {len(failures)} disagreements")
        return 1
    print(f"crosscheck: {FILES} generated files, {note_count} notes over 5 difficulties: songc and mido agree "
          f"on every note start and key (and the .bin copies give the same notes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
