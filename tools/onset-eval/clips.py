"""The evaluation clips: short MIDI pieces in different styles, each built from a seeded random generator so
the same script always writes the same files. Every clip ends with two seconds of silence, so its last onsets
are clear of the end.

The seed shifts every generator, which makes a second set of clips in the same styles for checking that tuned
settings hold beyond the clips they were tuned on.

A clip is a list of (seconds, tempo) changes and a list of notes (beat, length in beats, channel, key, velocity);
programs are per channel. Times are written in beats and converted through the tempo map, which is what lets a
clip change tempo.
"""

import random

import mido

TPB = 480


class Clip:
    def __init__(self, name, description):
        self.name = name
        self.description = description
        self.tempos = [(0.0, 120.0)]      # (beat, bpm)
        self.programs = {}                 # channel -> GM program
        self.notes = []                    # (beat, beats, channel, key, velocity)

    def note(self, beat, beats, channel, key, velocity):
        self.notes.append((beat, beats, channel, key, velocity))

    def midi(self):
        events = []                        # (tick, order, message)
        for beat, bpm in self.tempos:
            events.append((round(beat * TPB), 0, mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(bpm))))
        for channel, program in self.programs.items():
            events.append((0, 1, mido.Message('program_change', channel=channel, program=program)))
        last = 0
        for beat, beats, channel, key, velocity in self.notes:
            on = round(beat * TPB)
            off = round((beat + beats) * TPB)
            events.append((on, 3, mido.Message('note_on', channel=channel, note=key, velocity=velocity)))
            events.append((off, 2, mido.Message('note_off', channel=channel, note=key, velocity=0)))
            last = max(last, off)
        bpm_at_end = self.tempos[-1][1]
        end = last + round(2.0 * bpm_at_end / 60.0 * TPB)      # two seconds of tail
        events.sort(key=lambda e: (e[0], e[1]))
        track = mido.MidiTrack()
        now = 0
        for tick, _, message in events:
            track.append(message.copy(time=tick - now))
            now = tick
        track.append(mido.MetaMessage('end_of_track', time=end - now))
        mid = mido.MidiFile(ticks_per_beat=TPB)
        mid.tracks.append(track)
        return mid


def sparse_piano(seed=0):
    c = Clip('sparse_piano', 'piano, single notes and chords at uneven gaps, soft to loud')
    r = random.Random(1 + seed)
    c.programs[0] = 0
    c.tempos = [(0.0, 90.0)]
    beat = 1.0
    while beat < 30:
        root = r.choice([48, 50, 53, 55, 57, 60, 62, 64, 65, 67])
        velocity = r.choice([45, 60, 75, 90, 105])
        keys = [root] if r.random() < 0.5 else [root, root + 4, root + 7]
        length = r.choice([0.5, 1.0, 1.5])
        for k in keys:
            c.note(beat, length, 0, k, velocity)
        beat += r.choice([0.75, 1.0, 1.5, 2.0])
    return c


def dense_drums(seed=0):
    c = Clip('dense_drums', 'drum kit at 130 BPM: sixteenth hats, kick and snare patterns, fills')
    r = random.Random(2 + seed)
    c.tempos = [(0.0, 130.0)]
    for bar in range(12):
        for step in range(16):
            beat = 1.0 + bar * 4 + step * 0.25
            fill = bar % 4 == 3 and step >= 8
            if fill:
                c.note(beat, 0.2, 9, r.choice([41, 45, 48, 50]), r.choice([90, 110]))
                continue
            c.note(beat, 0.1, 9, 42, 100 if step % 4 == 0 else r.choice([50, 70]))
            if step in (0, 7, 10) or (step == 14 and r.random() < 0.5):
                c.note(beat, 0.2, 9, 36, 115)
            if step in (4, 12):
                c.note(beat, 0.2, 9, 38, 110)
        if bar % 4 == 0:
            c.note(1.0 + bar * 4, 1.0, 9, 49, 100)
    return c


def legato_strings(seed=0):
    c = Clip('legato_strings', 'string ensemble, slow legato melody over held chords')
    r = random.Random(3 + seed)
    c.programs[0] = 48
    c.programs[1] = 49
    c.tempos = [(0.0, 72.0)]
    beat = 1.0
    key = 67
    while beat < 24:
        length = r.choice([1.0, 1.5, 2.0])
        key = max(60, min(79, key + r.choice([-4, -2, -1, 1, 2, 3, 5])))
        c.note(beat, length + 0.1, 0, key, r.choice([70, 85, 100]))   # overlaps the next note: legato
        beat += length
    for bar in range(6):
        root = [48, 53, 55, 50, 48, 55][bar]
        for k in (root, root + 7, root + 12):
            c.note(1.0 + bar * 4, 4.0, 1, k, 60)
    return c


def fast_arpeggios(seed=0):
    c = Clip('fast_arpeggios', 'harp-like arpeggios in sixteenths at 140 BPM')
    r = random.Random(4 + seed)
    c.programs[0] = 46
    c.tempos = [(0.0, 140.0)]
    chords = [(60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)]
    for bar in range(10):
        chord = chords[bar % 4]
        pattern = [chord[0], chord[1], chord[2], chord[0] + 12, chord[2], chord[1]]
        for step in range(16):
            k = pattern[step % len(pattern)] + (12 if bar % 2 and step >= 8 else 0)
            c.note(1.0 + bar * 4 + step * 0.25, 0.3, 0, k, r.choice([70, 85, 95]))
    return c


def tempo_change(seed=0):
    c = Clip('tempo_change', 'band (drums, bass, piano chords) speeding from 90 to 150 BPM')
    r = random.Random(5 + seed)
    c.programs[0] = 0
    c.programs[1] = 33
    c.tempos = [(0.0, 90.0), (9.0, 110.0), (17.0, 130.0), (25.0, 150.0)]
    for bar in range(9):
        start = 1.0 + bar * 4
        root = [45, 41, 48, 43][bar % 4]
        for beat in range(4):
            c.note(start + beat, 0.2, 9, 36 if beat % 2 == 0 else 38, 105)
            c.note(start + beat + 0.5, 0.1, 9, 42, 70)
            c.note(start + beat, 0.45, 1, root, 95)
        for half in (0, 2):
            for k in (root + 24, root + 28, root + 31):
                c.note(start + half + r.choice([0, 0.5]), 1.2, 0, k, 75)
    return c


def leading_silence(seed=0):
    c = Clip('leading_silence', 'six seconds of silence, then a nylon guitar riff that starts softly')
    r = random.Random(6 + seed)
    c.programs[0] = 24
    c.tempos = [(0.0, 100.0)]
    start = 10.0                        # beats: six seconds at 100 BPM
    riff = [52, 55, 57, 59, 57, 55, 52, 50]
    for bar in range(6):
        for i, k in enumerate(riff):
            velocity = min(110, 35 + bar * 15 + r.randint(-5, 5))
            c.note(start + bar * 4 + i * 0.5, 0.45, 0, k + (12 if bar >= 3 and i % 2 else 0), velocity)
    return c


def pop_band(seed=0):
    c = Clip('pop_band', 'four-piece pop: drums, bass, pad and a lead melody, 116 BPM')
    r = random.Random(7 + seed)
    c.programs[0] = 81
    c.programs[1] = 38
    c.programs[2] = 89
    c.tempos = [(0.0, 116.0)]
    for bar in range(10):
        start = 1.0 + bar * 4
        root = [48, 45, 41, 43][bar % 4]
        for step in range(8):
            beat = start + step * 0.5
            c.note(beat, 0.1, 9, 42, 80)
            if step in (0, 3, 4):
                c.note(beat, 0.2, 9, 36, 110)
            if step in (2, 6):
                c.note(beat, 0.2, 9, 38, 105)
            if step % 2 == 0:
                c.note(beat, 0.4, 1, root - 12, 100)
        for k in (root + 12, root + 16, root + 19):
            c.note(start, 4.0, 2, k, 55)
        beat = start
        while beat < start + 4:
            length = r.choice([0.5, 0.5, 1.0])
            c.note(beat, length * 0.9, 0, root + 24 + r.choice([0, 2, 4, 7, 9]), 90)
            beat += length
    return c


ALL = [sparse_piano, dense_drums, legato_strings, fast_arpeggios, tempo_change, leading_silence, pop_band]


def note_on_seconds(mid):
    """Seconds of every note-on of a MIDI file, through its tempo map."""
    out = []
    now = 0.0
    for message in mid:                    # iterating a MidiFile yields delta times in seconds
        now += message.time
        if message.type == 'note_on' and message.velocity > 0:
            out.append(now)
    return out
