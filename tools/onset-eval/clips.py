"""The evaluation clips: short MIDI pieces in different styles, each built from a seeded random generator so
the same script always writes the same files, and rendered under different conditions (sample rate, mono or
stereo, master level, leading silence, length).

Two lists, never mixed:

- DEVELOPMENT: the clips the detector's settings are tuned and decided on. Look at these as often as you like.
- HELD_OUT and NINTH_HELD_OUT (together the 'held-out' set): the clips the detector is reported and tested on.
  They were picked (seeds, instruments, tempos, rates, levels) before the tuning they measure and must not be
  used to choose a setting; a change to the detector is judged on DEVELOPMENT first and only then measured here.
  Every held-out case differs from every development case in its generator seed and in its instruments or the
  style they play; most also in tempo. A held-out list whose results have steered the work is moved into
  DEVELOPMENT and a new one written (the seven lists before it were).

A style generator makes a Clip: a list of (beat, tempo) changes and a list of notes (beat, length in beats,
channel, key, velocity); programs are per channel. Times are written in beats and converted through the tempo
map, which is what lets a clip change tempo. A Case is one generator call plus how its audio is rendered.
Every clip ends with silence (two seconds, one for a short clip), so its last onsets are clear of the end.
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
        self.lead = 0.0                    # seconds of silence before the first beat
        self.limit = None                  # seconds: the whole file no longer than this, notes cut to fit

    def note(self, beat, beats, channel, key, velocity):
        self.notes.append((beat, beats, channel, key, velocity))

    def seconds_at(self, beat):
        """Seconds of `beat` through the tempo map (without the lead)."""
        seconds = 0.0
        for i, (at, bpm) in enumerate(self.tempos):
            following = self.tempos[i + 1][0] if i + 1 < len(self.tempos) else None
            if following is not None and beat > following:
                seconds += (following - at) * 60.0 / bpm
                continue
            return seconds + (beat - at) * 60.0 / bpm
        return seconds

    def midi(self):
        tail = 2.0 if self.limit is None else 1.0
        notes = self.notes
        if self.limit is not None:
            # Only notes that end a tail before the limit: the rest are cut short or dropped.
            last_off = self.limit - tail - self.lead
            kept = []
            for beat, beats, channel, key, velocity in notes:
                if self.seconds_at(beat) >= last_off - 0.1:
                    continue
                while beats > 0.05 and self.seconds_at(beat + beats) > last_off:
                    beats *= 0.8
                kept.append((beat, beats, channel, key, velocity))
            notes = kept
        shift = round(self.lead * self.tempos[0][1] / 60.0 * TPB)     # the lead is played at the first tempo
        events = []                        # (tick, order, message)
        for beat, bpm in self.tempos:
            events.append((round(beat * TPB) + (shift if beat > 0 else 0), 0,
                           mido.MetaMessage('set_tempo', tempo=mido.bpm2tempo(bpm))))
        for channel, program in self.programs.items():
            events.append((0, 1, mido.Message('program_change', channel=channel, program=program)))
        last = 0
        for beat, beats, channel, key, velocity in notes:
            on = round(beat * TPB) + shift
            off = round((beat + beats) * TPB) + shift
            events.append((on, 3, mido.Message('note_on', channel=channel, note=key, velocity=velocity)))
            events.append((off, 2, mido.Message('note_off', channel=channel, note=key, velocity=0)))
            last = max(last, off)
        bpm_at_end = self.tempos[-1][1]
        end = last + round(tail * bpm_at_end / 60.0 * TPB)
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


def retempo(c, bpm):
    """Scales the clip's whole tempo map so that it starts at `bpm`."""
    if bpm is not None:
        factor = bpm / c.tempos[0][1]
        c.tempos = [(beat, tempo * factor) for beat, tempo in c.tempos]


def reprogram(c, programs):
    if programs:
        c.programs.update(programs)


def sparse_piano(seed=0, programs=None, bpm=None, size=1.0):
    c = Clip('sparse_piano', 'piano, single notes and chords at uneven gaps, soft to loud')
    r = random.Random(1 + seed)
    c.programs[0] = 0
    c.tempos = [(0.0, 90.0)]
    beat = 1.0
    while beat < 30 * size:
        root = r.choice([48, 50, 53, 55, 57, 60, 62, 64, 65, 67])
        velocity = r.choice([45, 60, 75, 90, 105])
        keys = [root] if r.random() < 0.5 else [root, root + 4, root + 7]
        length = r.choice([0.5, 1.0, 1.5])
        for k in keys:
            c.note(beat, length, 0, k, velocity)
        beat += r.choice([0.75, 1.0, 1.5, 2.0])
    reprogram(c, programs)
    retempo(c, bpm)
    return c


def dense_drums(seed=0, programs=None, bpm=None, size=1.0):
    c = Clip('dense_drums', 'drum kit at 130 BPM: sixteenth hats, kick and snare patterns, fills')
    r = random.Random(2 + seed)
    c.tempos = [(0.0, 130.0)]
    for bar in range(round(12 * size)):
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
    reprogram(c, programs)
    retempo(c, bpm)
    return c


def legato_strings(seed=0, programs=None, bpm=None, size=1.0):
    c = Clip('legato_strings', 'string ensemble, slow legato melody over held chords')
    r = random.Random(3 + seed)
    c.programs[0] = 48
    c.programs[1] = 49
    c.tempos = [(0.0, 72.0)]
    beat = 1.0
    key = 67
    while beat < 24 * size:
        length = r.choice([1.0, 1.5, 2.0])
        key = max(60, min(79, key + r.choice([-4, -2, -1, 1, 2, 3, 5])))
        c.note(beat, length + 0.1, 0, key, r.choice([70, 85, 100]))   # overlaps the next note: legato
        beat += length
    for bar in range(round(6 * size)):
        root = [48, 53, 55, 50, 48, 55][bar % 6]
        for k in (root, root + 7, root + 12):
            c.note(1.0 + bar * 4, 4.0, 1, k, 60)
    reprogram(c, programs)
    retempo(c, bpm)
    return c


def fast_arpeggios(seed=0, programs=None, bpm=None, size=1.0):
    c = Clip('fast_arpeggios', 'harp-like arpeggios in sixteenths at 140 BPM')
    r = random.Random(4 + seed)
    c.programs[0] = 46
    c.tempos = [(0.0, 140.0)]
    chords = [(60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)]
    for bar in range(round(10 * size)):
        chord = chords[bar % 4]
        pattern = [chord[0], chord[1], chord[2], chord[0] + 12, chord[2], chord[1]]
        for step in range(16):
            k = pattern[step % len(pattern)] + (12 if bar % 2 and step >= 8 else 0)
            c.note(1.0 + bar * 4 + step * 0.25, 0.3, 0, k, r.choice([70, 85, 95]))
    reprogram(c, programs)
    retempo(c, bpm)
    return c


def tempo_change(seed=0, programs=None, bpm=None, size=1.0):
    c = Clip('tempo_change', 'band (drums, bass, piano chords) speeding from 90 to 150 BPM')
    r = random.Random(5 + seed)
    c.programs[0] = 0
    c.programs[1] = 33
    c.tempos = [(0.0, 90.0), (9.0, 110.0), (17.0, 130.0), (25.0, 150.0)]
    for bar in range(round(9 * size)):
        start = 1.0 + bar * 4
        root = [45, 41, 48, 43][bar % 4]
        for beat in range(4):
            c.note(start + beat, 0.2, 9, 36 if beat % 2 == 0 else 38, 105)
            c.note(start + beat + 0.5, 0.1, 9, 42, 70)
            c.note(start + beat, 0.45, 1, root, 95)
        for half in (0, 2):
            for k in (root + 24, root + 28, root + 31):
                c.note(start + half + r.choice([0, 0.5]), 1.2, 0, k, 75)
    reprogram(c, programs)
    retempo(c, bpm)
    return c


def leading_silence(seed=0, programs=None, bpm=None, size=1.0):
    c = Clip('leading_silence', 'six seconds of silence, then a nylon guitar riff that starts softly')
    r = random.Random(6 + seed)
    c.programs[0] = 24
    c.tempos = [(0.0, 100.0)]
    start = 10.0                        # beats: six seconds at 100 BPM
    riff = [52, 55, 57, 59, 57, 55, 52, 50]
    for bar in range(round(6 * size)):
        for i, k in enumerate(riff):
            velocity = min(110, 35 + bar * 15 + r.randint(-5, 5))
            c.note(start + bar * 4 + i * 0.5, 0.45, 0, k + (12 if bar >= 3 and i % 2 else 0), velocity)
    reprogram(c, programs)
    retempo(c, bpm)
    return c


def pop_band(seed=0, programs=None, bpm=None, size=1.0):
    c = Clip('pop_band', 'four-piece pop: drums, bass, pad and a lead melody, 116 BPM')
    r = random.Random(7 + seed)
    c.programs[0] = 81
    c.programs[1] = 38
    c.programs[2] = 89
    c.tempos = [(0.0, 116.0)]
    for bar in range(round(10 * size)):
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
    reprogram(c, programs)
    retempo(c, bpm)
    return c


def soft_then_loud(seed=0, programs=None, bpm=None, size=1.0):
    c = Clip('soft_then_loud', 'a quiet intro (pianissimo notes and chords) and then the same instrument played loud')
    r = random.Random(8 + seed)
    c.programs[0] = 0
    c.tempos = [(0.0, 96.0)]
    beat = 1.0
    while beat < 32 * size:
        loud = beat >= 16 * size
        root = r.choice([45, 48, 52, 55, 57, 60, 64, 67, 69])
        velocity = r.choice([95, 105, 115, 125]) if loud else r.choice([22, 28, 34, 40])
        keys = [root] if r.random() < 0.6 else [root, root + 3 + r.randint(0, 1), root + 7]
        for k in keys:
            c.note(beat, r.choice([0.5, 1.0]), 0, k, velocity)
        beat += r.choice([0.5, 1.0, 1.5])
    reprogram(c, programs)
    retempo(c, bpm)
    return c


STYLES = [sparse_piano, dense_drums, legato_strings, fast_arpeggios, tempo_change, leading_silence, pop_band]

QUIET = 0.15          # synthesizer gain of a quiet master (about -12 dB below the usual 0.6)
LOUD = 1.4            # a loud master, its peaks clipped


class Case:
    """One clip of a list: a style generator call and how its audio is rendered."""

    def __init__(self, name, make, seed, rate=44100, channels=2, gain=0.6, lead=0.0, limit=None, programs=None,
                 bpm=None, size=1.0):
        self.name = name
        self.make = make
        self.seed = seed
        self.rate = rate
        self.channels = channels
        self.gain = gain
        self.lead = lead
        self.limit = limit
        self.programs = programs
        self.bpm = bpm
        self.size = size

    def clip(self):
        c = self.make(self.seed, programs=self.programs, bpm=self.bpm, size=self.size)
        c.name = self.name
        c.lead = self.lead
        c.limit = self.limit
        return c

    def conditions(self):
        parts = [f'{self.rate / 1000:g}k', 'mono' if self.channels == 1 else 'stereo']
        if self.gain != 0.6:
            parts.append('quiet' if self.gain < 0.6 else 'loud')
        if self.lead:
            parts.append(f'{self.lead:g}s lead')
        if self.limit:
            parts.append(f'<={self.limit:g}s')
        return ' '.join(parts)


# The settings are tuned on these: the seven styles as first written (seed 0, 44.1 kHz stereo) and the same styles
# with other seeds under every condition the held-out list has.
DEVELOPMENT = [Case(make.__name__, make, 0) for make in STYLES] + [
    Case('piano_22k_mono', sparse_piano, 11, rate=22050, channels=1, programs={0: 0}, bpm=90),
    Case('piano_short_quiet', sparse_piano, 12, rate=48000, gain=QUIET, limit=5.0, programs={0: 2}, bpm=110),
    Case('strings_22k_mono', legato_strings, 13, rate=22050, channels=1, bpm=72),
    Case('viola_48k_loud', legato_strings, 14, rate=48000, channels=1, gain=LOUD, programs={0: 41}, bpm=90),
    Case('drums_short_22k', dense_drums, 15, rate=22050, channels=1, limit=5.0, bpm=120),
    Case('drums_48k_quiet', dense_drums, 16, rate=48000, gain=QUIET, bpm=140),
    Case('harp_lead_22k', fast_arpeggios, 17, rate=22050, channels=1, lead=2.0, programs={0: 46}, bpm=130),
    Case('band_mono_loud', tempo_change, 18, channels=1, gain=LOUD),
    Case('guitar_48k_quiet', leading_silence, 19, rate=48000, gain=QUIET, programs={0: 24}, bpm=110),
    Case('pop_long_22k', pop_band, 20, rate=22050, size=4.0),
    Case('harpsichord_short', fast_arpeggios, 21, rate=48000, channels=1, limit=5.0, programs={0: 6}, bpm=100),
    # Added after the first held-out measurement showed notes fired twice on an electric piano, a sound no
    # development clip had: a different electric piano, seeds and tempos, so the held-out clip stays unseen.
    Case('epiano2_22k_mono', sparse_piano, 22, rate=22050, channels=1, programs={0: 5}, bpm=84),
    Case('epiano2_48k_stereo', sparse_piano, 23, rate=48000, programs={0: 5}, bpm=100),
    # Added for conditions the list above lacked: legato woodwinds and brass over pads, short and quiet legato,
    # mallets and bells that ring and swell, faster drums at the lowest rate, and quiet or muted guitars in mono.
    Case('oboe_pad_short', legato_strings, 24, gain=QUIET, limit=5.0, programs={0: 68, 1: 50}, bpm=64),
    Case('clarinet_48k_mono', legato_strings, 25, rate=48000, channels=1, programs={0: 71, 1: 54}, bpm=78),
    Case('bassoon_short_22k', legato_strings, 28, rate=22050, limit=5.0, programs={0: 70, 1: 48}, bpm=70),
    Case('celesta_22k_mono', sparse_piano, 26, rate=22050, channels=1, programs={0: 8}, bpm=76),
    Case('marimba_lead_mono', sparse_piano, 27, channels=1, lead=3.0, programs={0: 12}, bpm=96),
    Case('drums_fast_22k', dense_drums, 29, rate=22050, bpm=160),
    Case('clean_guitar_22k_quiet', leading_silence, 30, rate=22050, channels=1, gain=QUIET, programs={0: 27}, bpm=95),
    Case('muted_guitar_lead_mono', leading_silence, 35, channels=1, lead=2.0, programs={0: 28}, bpm=120),
    Case('glockenspiel_22k_mono', sparse_piano, 31, rate=22050, channels=1, programs={0: 9}, bpm=88),
    Case('bells_48k', sparse_piano, 32, rate=48000, programs={0: 14}, bpm=70),
    Case('dulcimer_22k_mono', sparse_piano, 33, rate=22050, channels=1, programs={0: 15}, bpm=100),
    Case('trombone_22k_mono', legato_strings, 34, rate=22050, channels=1, programs={0: 57, 1: 48}, bpm=62),
    # A second seed of every style under mixed conditions, with instruments of their own, so that a setting is
    # judged on more than one take of each sound.
    Case('honkytonk_22k_mono', sparse_piano, 40, rate=22050, channels=1, programs={0: 3}, bpm=92),
    Case('clavinet_48k_quiet', sparse_piano, 41, rate=48000, gain=QUIET, programs={0: 7}, bpm=108),
    Case('horn_mono', legato_strings, 42, channels=1, programs={0: 60, 1: 51}, bpm=80),
    Case('recorder_22k_loud', legato_strings, 43, rate=22050, gain=LOUD, programs={0: 74, 1: 51}, bpm=70),
    Case('sax_48k_mono_quiet', legato_strings, 44, rate=48000, channels=1, gain=QUIET, programs={0: 64, 1: 48}, bpm=76),
    Case('drums_22k_mono', dense_drums, 45, rate=22050, channels=1, bpm=110),
    Case('drums_loud_short', dense_drums, 46, gain=LOUD, limit=5.0, bpm=150),
    Case('musicbox_22k_mono', fast_arpeggios, 47, rate=22050, channels=1, programs={0: 10}, bpm=110),
    Case('banjo_48k_loud', fast_arpeggios, 48, rate=48000, gain=LOUD, programs={0: 105}, bpm=145),
    Case('band_22k_mono_quiet', tempo_change, 49, rate=22050, channels=1, gain=QUIET, programs={0: 2, 1: 35}),
    Case('overdrive_48k_mono', leading_silence, 50, rate=48000, channels=1, programs={0: 29}, bpm=85),
    Case('shamisen_22k_quiet', leading_silence, 51, rate=22050, gain=QUIET, lead=1.0, programs={0: 106}, bpm=100),
    Case('pop_22k_mono', pop_band, 52, rate=22050, channels=1, programs={0: 82, 1: 39, 2: 88}, bpm=104),
    Case('pop_short_48k', pop_band, 53, rate=48000, limit=5.0, programs={0: 62, 1: 36, 2: 91}, bpm=120),
    # A soft intro before a loud part, which no other clip has: a rule that judges loudness against the whole
    # clip's level would drop the intro's notes.
    Case('soft_then_loud', soft_then_loud, 54),
    Case('soft_loud_guitar_22k_mono', soft_then_loud, 55, rate=22050, channels=1, programs={0: 24}, bpm=110),
    Case('soft_loud_strings_48k', soft_then_loud, 56, rate=48000, programs={0: 48}, bpm=80),
    Case('soft_loud_marimba_quiet', soft_then_loud, 57, gain=QUIET, programs={0: 12}, bpm=120),
]


# The first held-out list. Its results were looked at while the detector was being changed (five times), so it
# no longer tells how the detector does on audio it was not tuned on: it is development now, and HELD_OUT below
# was written to take its place before any of the work that followed.
FIRST_HELD_OUT = [
    Case('epiano_22k_mono', sparse_piano, 101, rate=22050, channels=1, programs={0: 4}, bpm=72),
    Case('bright_piano_short', sparse_piano, 102, rate=48000, gain=QUIET, limit=5.0, programs={0: 1}, bpm=104),
    Case('piano_lead_mono', sparse_piano, 103, channels=1, lead=4.0, programs={0: 0}, bpm=80, size=2.0),
    Case('cello_22k_mono', legato_strings, 104, rate=22050, channels=1, programs={0: 42, 1: 48}, bpm=60),
    Case('violin_48k_loud', legato_strings, 105, rate=48000, gain=LOUD, programs={0: 40, 1: 49}, bpm=84),
    Case('flute_choir_short', legato_strings, 106, gain=QUIET, limit=5.0, programs={0: 73, 1: 52}, bpm=66),
    Case('drums_48k_mono_quiet', dense_drums, 107, rate=48000, channels=1, gain=QUIET, bpm=100),
    Case('drums_fast_short', dense_drums, 108, rate=22050, limit=4.5, bpm=150),
    Case('vibes_lead_mono', fast_arpeggios, 109, channels=1, lead=3.0, programs={0: 11}, bpm=120),
    Case('steel_22k_loud', fast_arpeggios, 110, rate=22050, gain=LOUD, programs={0: 25}, bpm=150),
    Case('band_long_48k', tempo_change, 111, rate=48000, programs={0: 5, 1: 34}, bpm=80, size=3.0),
    Case('jazz_guitar_22k_quiet', leading_silence, 112, rate=22050, channels=1, gain=QUIET, programs={0: 26}, bpm=90),
    Case('pop_long', pop_band, 113, programs={0: 80, 1: 33, 2: 90}, bpm=128, size=4.0),
    Case('pop_short_48k_mono', pop_band, 114, rate=48000, channels=1, lead=1.5, limit=5.0,
         programs={0: 81, 1: 38, 2: 89}, bpm=96),
]


# The second held-out list, measured once (mean F 0.903, against 0.885 for the detector before it): what it
# showed (a xylophone fired twice, a loud alto sax's vibrato taken for notes) steers the work after it, so it is
# development now too, and HELD_OUT below was written to take its place before that work.
SECOND_HELD_OUT = [
    Case('xylophone_22k_mono', sparse_piano, 201, rate=22050, channels=1, programs={0: 13}, bpm=86),
    Case('kalimba_short_quiet', sparse_piano, 202, rate=48000, gain=QUIET, limit=5.0, programs={0: 108}, bpm=112),
    Case('organ_lead_mono_loud', sparse_piano, 203, channels=1, gain=LOUD, lead=2.5, programs={0: 16}, bpm=78),
    Case('trumpet_22k_mono', legato_strings, 204, rate=22050, channels=1, programs={0: 56, 1: 61}, bpm=68),
    Case('altosax_48k_loud', legato_strings, 205, rate=48000, gain=LOUD, programs={0: 65, 1: 53}, bpm=74),
    Case('horn_pad_short_quiet', legato_strings, 206, gain=QUIET, limit=5.0, programs={0: 69, 1: 92}, bpm=70),
    Case('drums_22k_loud', dense_drums, 207, rate=22050, gain=LOUD, bpm=125),
    Case('drums_lead_mono', dense_drums, 208, channels=1, lead=2.0, bpm=96, size=1.5),
    Case('koto_48k_mono', fast_arpeggios, 209, rate=48000, channels=1, programs={0: 107}, bpm=135),
    Case('pizzicato_22k_quiet', fast_arpeggios, 210, rate=22050, gain=QUIET, programs={0: 45}, bpm=118),
    Case('band_organ_long', tempo_change, 211, programs={0: 19, 1: 32}, bpm=85, size=2.0),
    Case('distortion_48k_loud', leading_silence, 212, rate=48000, gain=LOUD, programs={0: 30}, bpm=105),
    Case('panflute_mono_quiet', legato_strings, 213, channels=1, gain=QUIET, programs={0: 75, 1: 95}, bpm=92),
    Case('pop_22k_mono_long', pop_band, 214, rate=22050, channels=1, programs={0: 84, 1: 37, 2: 94}, bpm=110,
         size=3.0),
    Case('pop_48k_quiet', pop_band, 215, rate=48000, gain=QUIET, programs={0: 87, 1: 32, 2: 93}, bpm=134),
    Case('piano_48k_loud_long', sparse_piano, 216, rate=48000, gain=LOUD, programs={0: 0}, bpm=96, size=3.0),
]

# The third held-out list, measured once (mean F 0.907, the detector before these changes 0.906): a woodblock
# fired twice, as the xylophone had, and that steers the work after it, so it is development now as well, and
# HELD_OUT below was written to take its place before that work.
THIRD_HELD_OUT = [
    Case('steeldrum_22k_mono', sparse_piano, 301, rate=22050, channels=1, programs={0: 114}, bpm=94),
    Case('percorgan_short_quiet', sparse_piano, 302, rate=48000, gain=QUIET, limit=5.0, programs={0: 17}, bpm=106),
    Case('accordion_lead_mono_loud', sparse_piano, 303, channels=1, gain=LOUD, lead=3.0, programs={0: 21}, bpm=82),
    Case('tenorsax_22k_mono', legato_strings, 304, rate=22050, channels=1, programs={0: 66, 1: 18}, bpm=70),
    Case('fiddle_48k_loud', legato_strings, 305, rate=48000, gain=LOUD, programs={0: 110, 1: 43}, bpm=76),
    Case('piccolo_pad_short_quiet', legato_strings, 306, gain=QUIET, limit=5.0, programs={0: 72, 1: 100}, bpm=64),
    Case('harmonica_tuba_mono', legato_strings, 307, channels=1, programs={0: 22, 1: 58}, bpm=86),
    Case('drums_48k_long', dense_drums, 308, rate=48000, bpm=118, size=1.5),
    Case('drums_22k_mono_quiet_lead', dense_drums, 309, rate=22050, channels=1, gain=QUIET, lead=1.0, bpm=104),
    Case('harmonics_loud', fast_arpeggios, 310, gain=LOUD, programs={0: 31}, bpm=128),
    Case('agogo_48k_mono', fast_arpeggios, 311, rate=48000, channels=1, programs={0: 113}, bpm=112),
    Case('band_brass_22k_long', tempo_change, 312, rate=22050, programs={0: 63, 1: 43}, size=2.0),
    Case('muted_trumpet_48k_mono_quiet', leading_silence, 313, rate=48000, channels=1, gain=QUIET, programs={0: 59},
         bpm=96),
    Case('woodblock_22k_loud_lead', leading_silence, 314, rate=22050, gain=LOUD, lead=1.5, programs={0: 115}, bpm=120),
    Case('pop_calliope_mono_long', pop_band, 315, channels=1, programs={0: 83, 1: 43, 2: 97}, bpm=100, size=3.0),
    Case('pop_voice_48k_short_quiet', pop_band, 316, rate=48000, gain=QUIET, limit=5.0, programs={0: 85, 1: 58, 2: 100},
         bpm=124),
    Case('ocarina_soft_loud_22k_mono', soft_then_loud, 317, rate=22050, channels=1, programs={0: 79}, bpm=90),
    Case('timpani_soft_loud_48k', soft_then_loud, 318, rate=48000, programs={0: 47}, bpm=100),
]

# The fourth held-out list, measured once before its last changes (mean F 0.943, the detector before these
# changes 0.932) and once after them, which unit tests, not it, decided (0.943 again); fast drums at 22 kHz
# fell 0.031 below spectral flux there, which steers the work after it, so it is development now as well.
FOURTH_HELD_OUT = [
    Case('tinklebell_22k_mono', sparse_piano, 401, rate=22050, channels=1, programs={0: 112}, bpm=98),
    Case('reedorgan_short_quiet', sparse_piano, 402, rate=48000, gain=QUIET, limit=5.0, programs={0: 20}, bpm=108),
    Case('sitar_lead_mono', sparse_piano, 403, channels=1, lead=2.0, programs={0: 104}, bpm=84),
    Case('barisax_22k_mono', legato_strings, 404, rate=22050, channels=1, programs={0: 67, 1: 44}, bpm=66),
    Case('shanai_48k_loud', legato_strings, 405, rate=48000, gain=LOUD, programs={0: 111, 1: 99}, bpm=78),
    Case('shakuhachi_short_quiet', legato_strings, 406, gain=QUIET, limit=5.0, programs={0: 77, 1: 102}, bpm=62),
    Case('fifths_mono', legato_strings, 407, channels=1, programs={0: 86, 1: 96}, bpm=88),
    Case('drums_22k_fast', dense_drums, 408, rate=22050, bpm=136),
    Case('drums_48k_mono_loud_lead', dense_drums, 409, rate=48000, channels=1, gain=LOUD, lead=1.5, bpm=92),
    Case('melodic_tom', fast_arpeggios, 410, programs={0: 117}, bpm=116),
    Case('tango_48k_mono_quiet', fast_arpeggios, 411, rate=48000, channels=1, gain=QUIET, programs={0: 23}, bpm=124),
    Case('band_orchestra_22k_mono_long', tempo_change, 412, rate=22050, channels=1, programs={0: 55, 1: 67}, size=2.0),
    Case('synthdrum_48k', leading_silence, 413, rate=48000, programs={0: 118}, bpm=102),
    Case('pop_whistle_long', pop_band, 414, programs={0: 78, 1: 67, 2: 99}, bpm=106, size=3.0),
    Case('pop_bottle_22k_mono_quiet', pop_band, 415, rate=22050, channels=1, gain=QUIET, programs={0: 76, 1: 23, 2: 101},
         bpm=118),
    Case('taiko_soft_loud_mono', soft_then_loud, 416, channels=1, programs={0: 116}, bpm=96),
    Case('crystal_soft_loud_48k', soft_then_loud, 417, rate=48000, programs={0: 98}, bpm=104),
]

# The fifth held-out list, measured once (mean F 0.957, the detector before these changes 0.940; three clips
# more than 0.02 below the best aubio method on them: a short quiet vibraphone with an onset where the file
# starts, a loud synth brass, a harp's soft intro). It joins the development clips for the work after it.
# Other seeds than any development case (500 and up). The General MIDI set has all but three of its instruments
# in the lists above, so these take the last ones (bagpipe, a science-fiction pad) and otherwise instruments in
# styles no development case plays them in (harp, vibraphone and banjo in sparse chords, synth brass and
# ocarina over other pads in legato, piano and nylon guitar in arpeggios, trumpet and flute leading a band,
# steel guitar and sitar riffs), at other tempos.
FIFTH_HELD_OUT = [
    Case('harp_22k_mono', sparse_piano, 501, rate=22050, channels=1, programs={0: 46}, bpm=88),
    Case('vibes_short_quiet', sparse_piano, 502, rate=48000, gain=QUIET, limit=5.0, programs={0: 11}, bpm=102),
    Case('banjo_lead_mono_loud', sparse_piano, 503, channels=1, gain=LOUD, lead=2.0, programs={0: 105}, bpm=92),
    Case('bagpipe_22k_mono', legato_strings, 504, rate=22050, channels=1, programs={0: 109, 1: 103}, bpm=70),
    Case('synthbrass_48k_loud', legato_strings, 505, rate=48000, gain=LOUD, programs={0: 62, 1: 89}, bpm=82),
    Case('ocarina_halo_short_quiet', legato_strings, 506, gain=QUIET, limit=5.0, programs={0: 79, 1: 94}, bpm=60),
    Case('drums_long', dense_drums, 507, bpm=128, size=1.5),
    Case('drums_22k_mono_loud', dense_drums, 508, rate=22050, channels=1, gain=LOUD, bpm=112),
    Case('piano_arps_48k_mono', fast_arpeggios, 509, rate=48000, channels=1, programs={0: 0}, bpm=132),
    Case('nylon_arps_22k_quiet', fast_arpeggios, 510, rate=22050, gain=QUIET, programs={0: 24}, bpm=108),
    Case('band_epiano_48k_mono_long', tempo_change, 511, rate=48000, channels=1, programs={0: 4, 1: 36}, size=2.0),
    Case('steel_riff_mono_loud', leading_silence, 512, channels=1, gain=LOUD, programs={0: 25}, bpm=112),
    Case('sitar_riff_48k_quiet_lead', leading_silence, 513, rate=48000, gain=QUIET, lead=1.0, programs={0: 104}, bpm=88),
    Case('pop_trumpet_22k_long', pop_band, 514, rate=22050, programs={0: 56, 1: 34, 2: 48}, bpm=100, size=3.0),
    Case('pop_flute_48k_mono_quiet', pop_band, 515, rate=48000, channels=1, gain=QUIET, programs={0: 73, 1: 35, 2: 52},
         bpm=126),
    Case('harp_soft_loud', soft_then_loud, 516, programs={0: 46}, bpm=84),
    Case('vibes_soft_loud_22k_mono', soft_then_loud, 517, rate=22050, channels=1, programs={0: 11}, bpm=112),
]

# The sixth held-out list, measured once (mean F 0.918, the detector before this work 0.896). It joins the
# development clips for the work after it. Other seeds than any development case (600 and up), and instruments in styles no development case
# plays them in (harpsichord, guitars, organ and synth strings in sparse chords; piano, electric piano, guitars,
# pizzicato and a synth lead in legato lines; clarinet, flute and marimba arpeggios; bass and horn riffs; an
# electric piano, a guitar and strings played soft then loud), at other tempos.
SIXTH_HELD_OUT = [
    Case('harpsichord_sparse_22k_mono', sparse_piano, 601, rate=22050, channels=1, programs={0: 6}, bpm=90),
    Case('jazzguitar_sparse_short_quiet', sparse_piano, 602, rate=48000, gain=QUIET, limit=5.0, programs={0: 26},
         bpm=100),
    Case('synthstrings_sparse_lead_mono', sparse_piano, 603, channels=1, lead=2.5, programs={0: 50}, bpm=76),
    Case('organ_sparse_48k_loud', sparse_piano, 604, rate=48000, gain=LOUD, programs={0: 18}, bpm=110),
    Case('piano_legato_22k_mono', legato_strings, 605, rate=22050, channels=1, programs={0: 1, 1: 88}, bpm=72),
    Case('epiano_legato_short_quiet', legato_strings, 606, gain=QUIET, limit=5.0, programs={0: 4, 1: 91}, bpm=68),
    Case('guitar_legato_48k_loud', legato_strings, 607, rate=48000, gain=LOUD, programs={0: 27, 1: 90}, bpm=84),
    Case('pizz_legato_mono', legato_strings, 608, channels=1, programs={0: 45, 1: 93}, bpm=92),
    Case('drums_48k_quiet_long', dense_drums, 609, rate=48000, gain=QUIET, bpm=122, size=1.5),
    Case('drums_22k_stereo_slow', dense_drums, 610, rate=22050, bpm=90),
    Case('clarinet_arps_22k', fast_arpeggios, 611, rate=22050, programs={0: 71}, bpm=120),
    Case('flute_arps_48k_mono_loud', fast_arpeggios, 612, rate=48000, channels=1, gain=LOUD, programs={0: 73}, bpm=126),
    Case('marimba_arps_quiet_lead', fast_arpeggios, 613, gain=QUIET, lead=1.5, programs={0: 12}, bpm=104),
    Case('bass_riff_22k_mono', leading_silence, 614, rate=22050, channels=1, programs={0: 33}, bpm=100),
    Case('horn_riff_48k', leading_silence, 615, rate=48000, programs={0: 60}, bpm=92),
    Case('epiano_soft_loud_48k_mono', soft_then_loud, 616, rate=48000, channels=1, programs={0: 5}, bpm=96),
    Case('guitar_soft_loud_22k', soft_then_loud, 617, rate=22050, programs={0: 25}, bpm=108),
    Case('strings_soft_loud_mono_quiet', soft_then_loud, 618, channels=1, gain=QUIET, programs={0: 49}, bpm=76),
]

# The seventh held-out list, measured once (mean F 0.926, the detector before this work 0.905; three clips more
# than 0.02 below the best aubio method on them: a short loud trumpet, a quiet oboe, a band of guitars). It joins
# the development clips for the work after it.
SEVENTH_HELD_OUT = [
    Case('musicbox_sparse_48k_mono', sparse_piano, 701, rate=48000, channels=1, programs={0: 10}, bpm=96),
    Case('oboe_sparse_22k_quiet', sparse_piano, 702, rate=22050, gain=QUIET, programs={0: 68}, bpm=84),
    Case('trumpet_sparse_short_loud', sparse_piano, 703, gain=LOUD, limit=5.0, programs={0: 56}, bpm=112),
    Case('clavinet_legato_48k_mono', legato_strings, 704, rate=48000, channels=1, programs={0: 7, 1: 19}, bpm=74),
    Case('harpsichord_legato_22k', legato_strings, 705, rate=22050, programs={0: 6, 1: 24}, bpm=80),
    Case('celesta_legato_mono_quiet_lead', legato_strings, 706, channels=1, gain=QUIET, lead=2.0,
         programs={0: 8, 1: 25}, bpm=66),
    Case('drums_22k_quiet_long', dense_drums, 707, rate=22050, gain=QUIET, bpm=116, size=1.5),
    Case('drums_48k_stereo_fast', dense_drums, 708, rate=48000, bpm=144),
    Case('accordion_arps_22k_mono', fast_arpeggios, 709, rate=22050, channels=1, programs={0: 21}, bpm=96),
    Case('violin_arps_48k_loud', fast_arpeggios, 710, rate=48000, gain=LOUD, programs={0: 40}, bpm=118),
    Case('harp_riff_mono', leading_silence, 711, channels=1, programs={0: 46}, bpm=104),
    Case('clavinet_riff_22k_loud_lead', leading_silence, 712, rate=22050, gain=LOUD, lead=2.0, programs={0: 7},
         bpm=96),
    Case('band_guitars_48k_long', tempo_change, 713, rate=48000, programs={0: 25, 1: 24}, size=2.0),
    Case('pop_nylon_22k_mono', pop_band, 714, rate=22050, channels=1, programs={0: 24, 1: 1, 2: 19}, bpm=112),
    Case('pop_marimba_48k_long_quiet', pop_band, 715, rate=48000, gain=QUIET, programs={0: 12, 1: 3, 2: 21}, bpm=102,
         size=3.0),
    Case('clarinet_soft_loud_22k', soft_then_loud, 716, rate=22050, programs={0: 71}, bpm=88),
    Case('dulcimer_soft_loud_48k_mono', soft_then_loud, 717, rate=48000, channels=1, programs={0: 15}, bpm=100),
]

# Reported and tested on, never tuned on: written before the work it measures started. Measured first with the
# detector the seventh list measured (mean F 0.961, hfc's 0.876, no clip more than 0.02 below the best aubio method
# on it), and again, with NINTH_HELD_OUT, after the changes the work that followed decided on the development clips
# alone (0.961 again). Other seeds than any development case (800 and up), and instruments in styles no development
# case plays them in (a nylon guitar, a cello, a tenor sax and a square lead in sparse chords; a marimba, a
# vibraphone, a finger bass and a piano in legato lines; an electric piano, a trumpet and a jazz guitar in
# arpeggios; a clavinet leading the band; piano and vibraphone riffs; pop led by a piano; a bright piano soft then
# loud), at other tempos.
HELD_OUT = [
    Case('nylon_sparse_22k_mono', sparse_piano, 801, rate=22050, channels=1, programs={0: 24}, bpm=94),
    Case('cello_sparse_short_quiet', sparse_piano, 802, rate=48000, gain=QUIET, limit=5.0, programs={0: 42}, bpm=104),
    Case('tenorsax_sparse_mono_loud_lead', sparse_piano, 803, channels=1, gain=LOUD, lead=1.5, programs={0: 66},
         bpm=86),
    Case('square_sparse_48k', sparse_piano, 804, rate=48000, programs={0: 80}, bpm=100),
    Case('marimba_legato_22k_mono', legato_strings, 805, rate=22050, channels=1, programs={0: 12, 1: 89}, bpm=76),
    Case('vibes_legato_short_quiet', legato_strings, 806, gain=QUIET, limit=5.0, programs={0: 11, 1: 92}, bpm=70),
    Case('bass_legato_48k_loud', legato_strings, 807, rate=48000, gain=LOUD, programs={0: 33, 1: 48}, bpm=88),
    Case('piano_legato_mono', legato_strings, 808, channels=1, programs={0: 0, 1: 52}, bpm=64),
    Case('drums_48k_mono_fast', dense_drums, 809, rate=48000, channels=1, bpm=152),
    Case('drums_22k_quiet_lead', dense_drums, 810, rate=22050, gain=QUIET, lead=1.0, bpm=108),
    Case('epiano_arps_22k_mono', fast_arpeggios, 811, rate=22050, channels=1, programs={0: 4}, bpm=122),
    Case('trumpet_arps_48k_quiet', fast_arpeggios, 812, rate=48000, gain=QUIET, programs={0: 56}, bpm=100),
    Case('jazzguitar_arps_loud_lead', fast_arpeggios, 813, gain=LOUD, lead=1.0, programs={0: 26}, bpm=136),
    Case('band_clavinet_22k_mono_long', tempo_change, 814, rate=22050, channels=1, programs={0: 7, 1: 35}, size=2.0),
    Case('piano_riff_48k_mono', leading_silence, 815, rate=48000, channels=1, programs={0: 0}, bpm=98),
    Case('vibes_riff_22k_quiet', leading_silence, 816, rate=22050, gain=QUIET, programs={0: 11}, bpm=116),
    Case('pop_piano_loud_long', pop_band, 817, gain=LOUD, programs={0: 0, 1: 33, 2: 48}, bpm=108, size=3.0),
    Case('brightpiano_soft_loud_48k_quiet', soft_then_loud, 818, rate=48000, gain=QUIET, programs={0: 1}, bpm=92),
]

# Written before the work after the eighth list, to measure what that work leaves, and measured once, after it: mean
# F 0.952 (the detector before that work 0.945), no clip more than 0.02 below the best aubio method on it (before
# it, an alto sax's vibrato fell 0.087 below high-frequency content's). Other seeds than any case above (900 and
# up), and instruments in styles no case above plays them in (an alto sax, a flute, a clean guitar and strings in
# sparse chords; a xylophone, an organ, an electric piano and a square lead in legato lines; a bright piano, a
# glockenspiel and an oboe in arpeggios; a harpsichord leading the band; electric piano and marimba riffs; pop led
# by an organ; an electric piano soft then loud), at other tempos.
NINTH_HELD_OUT = [
    Case('altosax_sparse_48k_mono', sparse_piano, 901, rate=48000, channels=1, programs={0: 65}, bpm=92),
    Case('flute_sparse_22k_short_quiet', sparse_piano, 902, rate=22050, gain=QUIET, limit=5.0, programs={0: 73},
         bpm=110),
    Case('guitar_sparse_loud_lead', sparse_piano, 903, gain=LOUD, lead=2.0, programs={0: 27}, bpm=84),
    Case('strings_sparse_mono', sparse_piano, 904, channels=1, programs={0: 48}, bpm=72),
    Case('xylophone_legato_48k', legato_strings, 905, rate=48000, programs={0: 13, 1: 95}, bpm=82),
    Case('organ_legato_22k_mono_loud', legato_strings, 906, rate=22050, channels=1, gain=LOUD, programs={0: 16, 1: 48},
         bpm=68),
    Case('epiano2_legato_short_quiet', legato_strings, 907, gain=QUIET, limit=5.0, programs={0: 5, 1: 89}, bpm=74),
    Case('square_legato_mono', legato_strings, 908, channels=1, programs={0: 80, 1: 49}, bpm=90),
    Case('drums_loud', dense_drums, 909, gain=LOUD, bpm=134),
    Case('drums_48k_mono_quiet_lead', dense_drums, 910, rate=48000, channels=1, gain=QUIET, lead=2.0, bpm=100),
    Case('brightpiano_arps_48k_mono', fast_arpeggios, 911, rate=48000, channels=1, programs={0: 1}, bpm=128),
    Case('glock_arps_22k_quiet', fast_arpeggios, 912, rate=22050, gain=QUIET, programs={0: 9}, bpm=112),
    Case('oboe_arps_loud_lead', fast_arpeggios, 913, gain=LOUD, lead=1.5, programs={0: 68}, bpm=104),
    Case('band_harpsichord_48k_long', tempo_change, 914, rate=48000, programs={0: 6, 1: 34}, size=2.0),
    Case('epiano_riff_22k_mono', leading_silence, 915, rate=22050, channels=1, programs={0: 4}, bpm=106),
    Case('marimba_riff_48k_quiet', leading_silence, 916, rate=48000, gain=QUIET, programs={0: 12}, bpm=94),
    Case('pop_organ_22k_mono_long', pop_band, 917, rate=22050, channels=1, programs={0: 16, 1: 33, 2: 89}, bpm=114,
         size=3.0),
    Case('epiano_soft_loud_22k', soft_then_loud, 918, rate=22050, programs={0: 4}, bpm=100),
]

DEVELOPMENT += (FIRST_HELD_OUT + SECOND_HELD_OUT + THIRD_HELD_OUT + FOURTH_HELD_OUT + FIFTH_HELD_OUT + SIXTH_HELD_OUT
                + SEVENTH_HELD_OUT)

SETS = {'development': DEVELOPMENT, 'held-out': HELD_OUT + NINTH_HELD_OUT}


def note_on_seconds(mid):
    """Seconds of every note-on of a MIDI file, through its tempo map."""
    out = []
    now = 0.0
    for message in mid:                    # iterating a MidiFile yields delta times in seconds
        now += message.time
        if message.type == 'note_on' and message.velocity > 0:
            out.append(now)
    return out
