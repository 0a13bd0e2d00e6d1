#!/usr/bin/python3
"""Renders a song for the import path: a MIDI groove (drums, bass and a lead at 120 BPM) played by fluidsynth
with the General MIDI sound font and encoded by lame, so the file browser has a real MP3 of the size it offers.

    make_import_song.py OUT.mp3 SECONDS
"""
import os
import random
import subprocess
import sys
import tempfile

import mido

TPB = 480
SOUND_FONT = '/usr/share/sounds/sf2/FluidR3_GM.sf2'


def write_midi(path, seconds):
    r = random.Random(7)
    events = []

    def note(beat, beats, channel, key, velocity):
        events.append((round(beat * TPB), 1, mido.Message('note_on', channel=channel, note=key, velocity=velocity)))
        events.append((round((beat + beats) * TPB), 0, mido.Message('note_off', channel=channel, note=key, velocity=0)))

    bars = max(1, int(seconds / 2))            # one bar of 4/4 at 120 BPM lasts two seconds
    for bar in range(bars):
        start = bar * 4
        root = [45, 41, 48, 43][bar % 4]
        for step in range(8):
            beat = start + step * 0.5
            note(beat, 0.1, 9, 42, 70)
            if step in (0, 4):
                note(beat, 0.2, 9, 36, 115)
            if step in (2, 6):
                note(beat, 0.2, 9, 38, 105)
            if step % 2 == 0:
                note(beat, 0.4, 1, root - 12, 100)
        beat = start
        while beat < start + 4:
            length = r.choice([0.5, 1.0])
            note(beat, length * 0.8, 0, root + r.choice([12, 16, 19, 24]), 95)
            beat += length

    head = mido.MidiTrack()
    head.append(mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(120)))
    head.append(mido.Message('program_change', channel=0, program=80, time=0))
    head.append(mido.Message('program_change', channel=1, program=33, time=0))
    body = mido.MidiTrack()
    now = 0
    events.sort(key=lambda e: (e[0], e[1]))
    for tick, _, message in events:
        body.append(message.copy(time=tick - now))
        now = tick
    body.append(mido.MetaMessage('end_of_track', time=TPB))
    mid = mido.MidiFile(ticks_per_beat=TPB)
    mid.tracks.extend([head, body])
    mid.save(path)


def main(out, seconds):
    with tempfile.TemporaryDirectory() as work:
        mid = os.path.join(work, 'song.mid')
        wav = os.path.join(work, 'song.wav')
        write_midi(mid, seconds)
        subprocess.run(['fluidsynth', '-ni', '-q', '-g', '0.7', '-r', '44100', '-F', wav, SOUND_FONT, mid], check=True)
        # The argument list, never a shell line: the path may hold spaces, quotes or a leading dash.
        subprocess.run(['lame', '--quiet', '-b', '160', wav, os.path.abspath(out)], check=True)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], float(sys.argv[2]))
