#!/usr/bin/python3
"""Writes the benchmarks' three-minute song as MIDI: drums, bass, pad and a lead at 120 BPM, with the lead in
the lowest difficulty band (keys 60-64) so the content file has notes to deliver.

    make_song.py OUT.mid
"""
import random
import sys

import mido

TPB = 480
BARS = 90                      # 90 bars of 4/4 at 120 BPM: 180 seconds


def main(out):
    r = random.Random(42)
    events = []                # (tick, order, message)

    def note(beat, beats, channel, key, velocity):
        events.append((round(beat * TPB), 1, mido.Message('note_on', channel=channel, note=key, velocity=velocity)))
        events.append((round((beat + beats) * TPB), 0, mido.Message('note_off', channel=channel, note=key, velocity=0)))

    for bar in range(BARS):
        start = bar * 4
        root = [48, 45, 41, 43][bar % 4]
        for step in range(8):
            beat = start + step * 0.5
            note(beat, 0.1, 9, 42, 80)
            if step in (0, 3, 4):
                note(beat, 0.2, 9, 36, 110)
            if step in (2, 6):
                note(beat, 0.2, 9, 38, 105)
            if step % 2 == 0:
                note(beat, 0.4, 1, root - 12, 100)
        for k in (root + 12, root + 16, root + 19):
            note(start, 3.9, 2, k, 55)
        beat = start
        while beat < start + 4:
            length = r.choice([0.5, 0.5, 1.0])
            note(beat, length * 0.9, 0, r.choice([60, 61, 62, 63, 64]), 90)
            beat += length

    head = mido.MidiTrack()
    head.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(120)))
    head.append(mido.Message('program_change', channel=0, program=81, time=0))
    head.append(mido.Message('program_change', channel=1, program=38, time=0))
    head.append(mido.Message('program_change', channel=2, program=89, time=0))
    head.append(mido.MetaMessage('end_of_track', time=0))
    body = mido.MidiTrack()
    now = 0
    events.sort(key=lambda e: (e[0], e[1]))
    for tick, _, message in events:
        body.append(message.copy(time=tick - now))
        now = tick
    body.append(mido.MetaMessage('end_of_track', time=TPB))
    mid = mido.MidiFile(ticks_per_beat=TPB)
    mid.tracks.extend([head, body])
    mid.save(out)


if __name__ == '__main__':
    main(sys.argv[1])
