"""Music building blocks for the shipped songs: keys, chords, meters, step patterns, the melody writer and the
Arrangement that collects the notes of one song and writes it as a MIDI file.

Everything here is plain data plus a seeded random.Random, so the same song description always gives the same
notes. Times are in ticks (TPB per quarter note); patterns are written in sixteenth-note steps.
"""

import random
from dataclasses import dataclass, field

import mido

TPB = 480                 # ticks per quarter note, shared by the music and its chart
STEP = TPB // 4           # one pattern step: a sixteenth note

SCALES = {
    'major': (0, 2, 4, 5, 7, 9, 11),
    'minor': (0, 2, 3, 5, 7, 8, 10),
    'dorian': (0, 2, 3, 5, 7, 9, 10),
    'mixolydian': (0, 2, 4, 5, 7, 9, 10),
}

# General MIDI percussion keys (channel 10), by what the chart reads from them.
KICK, SIDE_STICK, SNARE, CLAP, SNARE2 = 36, 37, 38, 39, 40
HAT, PEDAL_HAT, OPEN_HAT, RIDE, RIDE_BELL = 42, 44, 46, 51, 53
CRASH, CRASH2, SPLASH, CHINA = 49, 57, 55, 52
TOM_LOW, TOM_LOW2, TOM_MID, TOM_MID2, TOM_HIGH, TOM_HIGH2 = 41, 43, 45, 47, 48, 50
TAMBOURINE, COWBELL, HI_BONGO, LO_BONGO, MUTE_CONGA, OPEN_CONGA, LOW_CONGA = 54, 56, 60, 61, 62, 63, 64
HI_TIMBALE, LO_TIMBALE, CABASA, MARACAS, SHORT_GUIRO, CLAVES, TRIANGLE = 65, 66, 69, 70, 73, 75, 81
SHAKER = 82

DRUM_ROLES = {}
for _k in (35, KICK):
    DRUM_ROLES[_k] = 'kick'
for _k in (SIDE_STICK, SNARE, CLAP, SNARE2):
    DRUM_ROLES[_k] = 'snare'
for _k in (CRASH, CRASH2, SPLASH, CHINA):
    DRUM_ROLES[_k] = 'crash'
for _k in (TOM_LOW, TOM_LOW2, TOM_MID, TOM_MID2, TOM_HIGH, TOM_HIGH2):
    DRUM_ROLES[_k] = 'tom'
for _k in (HAT, PEDAL_HAT, OPEN_HAT, RIDE, RIDE_BELL, 59):
    DRUM_ROLES[_k] = 'hat'

DRUM_CHANNEL = 9

# Velocity letters of drum patterns: loud accent, normal, soft, ghost.
DRUM_VELOCITY = {'X': 118, 'x': 98, 'o': 74, 'g': 48}


class Meter:
    """Bar length and the metrical weight of every sixteenth step (4 = downbeat ... 0 = off-grid sixteenth)."""

    def __init__(self, name):
        self.name = name
        if name == '4/4':
            self.numerator, self.denominator, self.steps = 4, 4, 16
            self.weights = (4, 0, 1, 0, 2, 0, 1, 0, 3, 0, 1, 0, 2, 0, 1, 0)
            self.pulse = 4                       # steps per felt beat
            self.units = (32, 16, 12, 8, 6, 4, 3, 2, 1)   # note lengths the chart's gaps snap to
        elif name == '3/4':
            self.numerator, self.denominator, self.steps = 3, 4, 12
            self.weights = (4, 0, 1, 0, 2, 0, 1, 0, 2, 0, 1, 0)
            self.pulse = 4
            self.units = (24, 12, 8, 6, 4, 3, 2, 1)
        elif name == '6/8':
            self.numerator, self.denominator, self.steps = 6, 8, 12
            self.weights = (4, 0, 1, 0, 1, 0, 3, 0, 1, 0, 1, 0)
            self.pulse = 6
            self.units = (24, 12, 6, 4, 2, 1)
        else:
            raise ValueError('unknown meter ' + name)

    @property
    def bar_ticks(self):
        return self.steps * STEP

    def weight(self, step):
        return self.weights[step % self.steps]


class Key:
    """A tonic and a mode. Scale index 0 is the tonic between F#3 and F4; index 7 is an octave higher."""

    def __init__(self, tonic, mode):
        self.tonic = tonic
        self.mode = mode
        self.scale = SCALES[mode]
        self.base = 60 + tonic if tonic <= 5 else 48 + tonic

    def pitch(self, index):
        octave, degree = divmod(index, 7)
        return self.base + 12 * octave + self.scale[degree]

    def pitch_class(self, index):
        return (self.tonic + self.scale[index % 7]) % 12


@dataclass
class Chord:
    """A diatonic chord: its scale degree (0 = tonic) and its tones as scale steps above the degree."""
    degree: int
    tones: tuple = (0, 2, 4)

    def degrees(self):
        return [(self.degree + t) % 7 for t in self.tones]

    def has(self, index):
        return index % 7 in self.degrees()


def parse_chord(token):
    """'5' is the triad on the fifth degree; '2:7' adds the seventh, '5:s4' is a sus4, '1:9' adds the ninth."""
    degree, _, extra = token.partition(':')
    tones = {'': (0, 2, 4), '7': (0, 2, 4, 6), 's4': (0, 3, 4), '9': (0, 2, 4, 8), '6': (0, 2, 4, 5)}[extra]
    return Chord(int(degree) - 1, tones)


@dataclass
class Section:
    kind: str          # intro, verse, pre, chorus, bridge, break, solo, outro
    start_bar: int
    bars: int
    chords: list       # per bar: one or two Chords (two split the bar in halves)
    energy: int        # 0 (sparse) to 3 (full)


@dataclass
class Note:
    on: int
    off: int
    channel: int
    pitch: int
    velocity: int
    role: str          # what the chart reads it as: kick, snare, crash, tom, hat, perc, melody, bass, comp, ...
    accent: int = 0    # the melody's phrase-level weight (long and phrase-final notes)


@dataclass
class ChannelSetup:
    name: str
    program: int
    volume: int = 100
    pan: int = 64
    reverb: int = 40
    chorus: int = 0


class Arrangement:
    """The notes of one song and the instrument on each channel."""

    def __init__(self, title, bpm, meter, key):
        self.title = title
        self.bpm = bpm
        self.meter = meter
        self.key = key
        self.notes = []
        self.channels = {}
        self.sections = []
        self.end_tick = 0          # where the music (with its ring-out) ends
        self.final_tick = 0        # the downbeat of the closing hit

    @property
    def tempo(self):
        """Microseconds per quarter note, the one tempo of both the music and the chart."""
        return round(60_000_000 / self.bpm)

    def seconds(self, tick):
        return tick * self.tempo / 1_000_000 / TPB

    def setup(self, channel, setup):
        self.channels[channel] = setup

    def add(self, on, off, channel, pitch, velocity, role, accent=0):
        if off <= on or not 0 <= pitch <= 127:
            return
        self.notes.append(Note(on, off, channel, pitch, max(1, min(127, velocity)), role, accent))

    def write_midi(self, path):
        mid = mido.MidiFile(type=1, ticks_per_beat=TPB)
        conductor = mido.MidiTrack()
        conductor.append(mido.MetaMessage('track_name', name=self.title, time=0))
        conductor.append(mido.MetaMessage('time_signature', numerator=self.meter.numerator,
                                          denominator=self.meter.denominator, time=0))
        conductor.append(mido.MetaMessage('set_tempo', tempo=self.tempo, time=0))
        conductor.append(mido.MetaMessage('end_of_track', time=self.end_tick))
        mid.tracks.append(conductor)
        for channel in sorted(self.channels):
            setup = self.channels[channel]
            events = []
            for n in self.notes:
                if n.channel != channel:
                    continue
                # At one tick a note-off goes before a note-on, so a repeated pitch is released before it restarts.
                events.append((n.on, 1, n.pitch, mido.Message('note_on', channel=channel, note=n.pitch,
                                                              velocity=n.velocity)))
                events.append((n.off, 0, n.pitch, mido.Message('note_off', channel=channel, note=n.pitch,
                                                               velocity=0)))
            events.sort(key=lambda e: (e[0], e[1], e[2]))
            track = mido.MidiTrack()
            track.append(mido.MetaMessage('track_name', name=setup.name, time=0))
            track.append(mido.Message('program_change', channel=channel, program=setup.program, time=0))
            for control, value in ((7, setup.volume), (10, setup.pan), (91, setup.reverb), (93, setup.chorus)):
                track.append(mido.Message('control_change', channel=channel, control=control, value=value, time=0))
            now = 0
            for tick, _, _, message in events:
                track.append(message.copy(time=tick - now))
                now = tick
            track.append(mido.MetaMessage('end_of_track', time=max(0, self.end_tick - now)))
            mid.tracks.append(track)
        mid.save(path)


# [SECTION] Pattern parts -------------------------------------------------------------------------------------

def pattern_for(patterns, section):
    """A part's pattern for a section: by the section's kind first, then by its energy; None means silent."""
    if section.kind in patterns:
        return patterns[section.kind]
    return patterns.get(section.energy)


def chord_at(section, bar_in_section, step, meter):
    chords = section.chords[bar_in_section % len(section.chords)]
    if len(chords) == 1:
        return chords[0]
    return chords[min(len(chords) - 1, step * len(chords) // meter.steps)]


def next_chord(sections, si, bar_in_section, step, meter):
    """The chord that follows the given step's chord: the next half bar's or the next bar's."""
    section = sections[si]
    chords = section.chords[bar_in_section % len(section.chords)]
    if len(chords) > 1 and step * len(chords) // meter.steps < len(chords) - 1:
        return chords[step * len(chords) // meter.steps + 1]
    if bar_in_section + 1 < section.bars:
        return section.chords[(bar_in_section + 1) % len(section.chords)][0]
    if si + 1 < len(sections):
        return sections[si + 1].chords[0][0]
    return Chord(0)


def pattern_hits(pattern, meter, bar_in_section):
    """(step, length, letter) for each hit of the pattern's bar; '-' holds the previous hit, '.' is a rest."""
    bars = max(1, len(pattern) // meter.steps)
    row = pattern[(bar_in_section % bars) * meter.steps:(bar_in_section % bars + 1) * meter.steps]
    hits = []
    for step, letter in enumerate(row):
        if letter in '-.':
            continue
        length = 1
        while step + length < len(row) and row[step + length] == '-':
            length += 1
        hits.append((step, length, letter))
    return hits


@dataclass
class DrumPart:
    kit: int
    patterns: dict                   # kind or energy -> {drum key: pattern}
    fills: dict = field(default_factory=dict)   # energy -> {drum key: pattern} for a section's last bar
    volume: int = 100
    crash_from_energy: int = 2       # sections from this energy open with a crash
    name: str = 'Drums'

    def render(self, arr, rng):
        arr.setup(DRUM_CHANNEL, ChannelSetup(self.name, self.kit, self.volume, 64, 30))
        meter = arr.meter
        sections = arr.sections
        for si, section in enumerate(sections):
            kit = pattern_for(self.patterns, section) or {}
            for b in range(section.bars):
                bar_tick = (section.start_bar + b) * meter.bar_ticks
                rows = {drum: bar_row(pattern, meter, b) for drum, pattern in kit.items()}
                fill = self.fills.get(section.energy) if b == section.bars - 1 and si + 1 < len(sections) else None
                if fill:
                    rows = apply_fill(rows, fill, meter)
                for drum, row in rows.items():
                    for step, _, letter in pattern_hits(row, meter, 0):
                        vel = DRUM_VELOCITY.get(letter, 90) + rng.randint(-5, 5)
                        tick = bar_tick + step * STEP
                        arr.add(tick, tick + STEP, DRUM_CHANNEL, drum, vel, DRUM_ROLES.get(drum, 'perc'))
                if b == 0 and section.energy >= self.crash_from_energy and si > 0:
                    arr.add(bar_tick, bar_tick + STEP, DRUM_CHANNEL, CRASH, 112, 'crash')


def bar_row(pattern, meter, bar_in_section):
    bars = max(1, len(pattern) // meter.steps)
    b = bar_in_section % bars
    return pattern[b * meter.steps:(b + 1) * meter.steps].ljust(meter.steps, '.')


def apply_fill(rows, fill, meter):
    """From the fill's first hit on, the fill replaces the groove's snares, toms and cymbals; the kick stays."""
    fill_rows = {drum: bar_row(p, meter, 0) for drum, p in fill.items()}
    first = min(i for row in fill_rows.values() for i, c in enumerate(row) if c not in '-.')
    out = {}
    for drum, row in rows.items():
        if DRUM_ROLES.get(drum) in ('snare', 'tom', 'hat'):
            row = row[:first] + '.' * (meter.steps - first)
        out[drum] = row
    for drum, row in fill_rows.items():
        base = out.get(drum, '.' * meter.steps)
        out[drum] = ''.join(y if y not in '-.' else x for x, y in zip(base, row))
    return out


@dataclass
class BassPart:
    program: int
    channel: int
    patterns: dict                   # kind or energy -> pattern of R 5 8 3 7 b (approach) letters
    low: int = 36                    # lowest root; roots sit in [low, low + 11]
    volume: int = 100
    velocity: int = 96
    gate: float = 0.9
    name: str = 'Bass'
    reverb: int = 10

    def render(self, arr, rng):
        arr.setup(self.channel, ChannelSetup(self.name, self.program, self.volume, 64, self.reverb))
        key, meter = arr.key, arr.meter
        for si, section in enumerate(arr.sections):
            pattern = pattern_for(self.patterns, section)
            if not pattern:
                continue
            for b in range(section.bars):
                bar_tick = (section.start_bar + b) * meter.bar_ticks
                for step, length, letter in pattern_hits(pattern, meter, b):
                    chord = chord_at(section, b, step, meter)
                    root = self.root_pitch(key, chord.degree)
                    if letter in 'Rr':
                        pitch = root
                    elif letter == '8':
                        pitch = root + 12
                    elif letter == '5':
                        pitch = root + (key.pitch(chord.degree + 4) - key.pitch(chord.degree))
                    elif letter == '3':
                        pitch = root + (key.pitch(chord.degree + 2) - key.pitch(chord.degree))
                    elif letter == '7':
                        pitch = root + (key.pitch(chord.degree + 6) - key.pitch(chord.degree)) - 12
                    elif letter == '6':
                        pitch = root + (key.pitch(chord.degree + 5) - key.pitch(chord.degree))
                    elif letter == 'b':
                        pitch = self.root_pitch(key, next_chord(arr.sections, si, b, step, meter).degree) - 1
                    elif letter == 'a':
                        target = next_chord(arr.sections, si, b, step, meter).degree
                        pitch = self.root_pitch(key, target) + (key.pitch(target + 1) - key.pitch(target))
                    else:
                        continue
                    accent = 8 if meter.weight(step) >= 3 else 0
                    soft = -18 if letter == 'r' else 0
                    vel = self.velocity + accent + soft + rng.randint(-4, 4)
                    on = bar_tick + step * STEP
                    arr.add(on, on + max(STEP // 2, int(length * STEP * self.gate)), self.channel, pitch, vel, 'bass')

    def root_pitch(self, key, degree):
        pc = key.pitch_class(degree)
        return self.low + (pc - self.low) % 12


def voicing(key, chord, center, spread=7):
    """The chord's tones placed nearest to the centre pitch, lowest first: close voicing with smooth inversions."""
    pitches = []
    for d in chord.degrees():
        pc = key.pitch_class(d)
        best = min((p for p in range(center - spread - 6, center + spread + 6) if p % 12 == pc),
                   key=lambda p: (abs(p - center), p))
        pitches.append(best)
    return sorted(set(pitches))


def arpeggio(key, chord, low):
    """Chord tones rising from the root at or above `low`: indexes 1, 2, 3 ... of arpeggio patterns."""
    root_pc = key.pitch_class(chord.degree)
    root = low + (root_pc - low) % 12
    tones = []
    for octave in range(3):
        for t in chord.tones:
            interval = key.pitch(chord.degree + t) - key.pitch(chord.degree)
            tones.append(root + 12 * octave + interval)
    return sorted(set(tones))


@dataclass
class CompPart:
    """Chords and arpeggios: C full chord, c soft chord, P power chord, H chord an octave up, 1-9 arpeggio tone."""
    program: int
    channel: int
    patterns: dict
    center: int = 62
    volume: int = 90
    velocity: int = 80
    gate: float = 0.92
    pan: int = 64
    reverb: int = 45
    chorus: int = 10
    name: str = 'Chords'
    role: str = 'comp'

    def render(self, arr, rng):
        arr.setup(self.channel, ChannelSetup(self.name, self.program, self.volume, self.pan, self.reverb, self.chorus))
        key, meter = arr.key, arr.meter
        for section in arr.sections:
            pattern = pattern_for(self.patterns, section)
            if not pattern:
                continue
            for b in range(section.bars):
                bar_tick = (section.start_bar + b) * meter.bar_ticks
                for step, length, letter in pattern_hits(pattern, meter, b):
                    chord = chord_at(section, b, step, meter)
                    if letter in 'Cc':
                        pitches = voicing(key, chord, self.center)
                    elif letter == 'H':
                        pitches = [p + 12 for p in voicing(key, chord, self.center)]
                    elif letter in 'Pp':
                        root = self.center - 12 + (key.pitch_class(chord.degree) - (self.center - 12)) % 12
                        pitches = [root, root + 7, root + 12]
                    elif letter.isdigit():
                        tones = arpeggio(key, chord, self.center - 7)
                        pitches = [tones[min(len(tones) - 1, int(letter) - 1)]]
                    else:
                        continue
                    accent = 10 if meter.weight(step) >= 3 else (4 if meter.weight(step) >= 1 else 0)
                    soft = -22 if letter in 'cp' else 0
                    on = bar_tick + step * STEP
                    off = on + max(STEP // 2, int(length * STEP * self.gate))
                    for p in pitches:
                        arr.add(on, off, self.channel, p, self.velocity + accent + soft + rng.randint(-4, 4),
                                self.role)


@dataclass
class PadPart:
    """Sustained chords, one per chord change, in the sections whose energy is listed."""
    program: int
    channel: int
    kinds: tuple
    center: int = 60
    volume: int = 70
    velocity: int = 62
    name: str = 'Pad'

    def render(self, arr, rng):
        arr.setup(self.channel, ChannelSetup(self.name, self.program, self.volume, 64, 70, 30))
        key, meter = arr.key, arr.meter
        for section in arr.sections:
            if section.kind not in self.kinds:
                continue
            for b in range(section.bars):
                chords = section.chords[b % len(section.chords)]
                part = meter.bar_ticks // len(chords)
                for i, chord in enumerate(chords):
                    on = (section.start_bar + b) * meter.bar_ticks + i * part
                    for p in voicing(key, chord, self.center):
                        arr.add(on, on + part - STEP // 4, self.channel, p, self.velocity + rng.randint(-3, 3), 'pad')


# [SECTION] Melody --------------------------------------------------------------------------------------------

RHYTHM_PROBABILITY = {4: 0.95, 3: 0.72, 2: 0.62, 1: 0.46, 0: 0.2}


@dataclass
class MelodyPart:
    """The lead line: a motif per section kind, repeated and varied over the section's chords."""
    program: int
    channel: int
    kinds: tuple = ('verse', 'pre', 'chorus', 'bridge', 'outro')
    center: int = 7            # scale index of the line's centre
    span: int = 5              # scale steps allowed either side of the centre
    lift: dict = field(default_factory=lambda: {'chorus': 2})
    density: dict = field(default_factory=lambda: {'verse': 0.8, 'chorus': 0.95})
    allow16: bool = False
    sync: float = 0.2          # chance that a beat note is anticipated by an eighth
    repeat: float = 0.15       # chance of a repeated pitch
    leap: float = 0.18         # chance of a leap of a third or more
    gate: float = 0.88
    max_steps: int = 8         # longest inner note, in steps
    motif_bars: int = 2
    volume: int = 110
    velocity: int = 96
    pan: int = 64
    reverb: int = 50
    chorus: int = 10
    name: str = 'Melody'
    doubles: list = field(default_factory=list)   # (program, channel, semitones, kinds, volume, velocity delta)

    def render(self, arr, rng):
        arr.setup(self.channel, ChannelSetup(self.name, self.program, self.volume, self.pan, self.reverb, self.chorus))
        for i, (program, channel, _, _, volume, _) in enumerate(self.doubles):
            arr.setup(channel, ChannelSetup(self.name + ' double %d' % (i + 1), program, volume, 64, 55, 10))
        motifs = {}
        for si, section in enumerate(arr.sections):
            if section.kind not in self.kinds:
                continue
            if section.kind not in motifs:
                motifs[section.kind] = self.make_motif(rng, arr.meter, section.kind)
            notes = self.realise(arr, section, motifs[section.kind], rng, last=si == len(arr.sections) - 1)
            for on, off, pitch, vel, accent in notes:
                arr.add(on, off, self.channel, pitch, vel, 'melody', accent)
                for program, channel, shift, kinds, _, dvel in self.doubles:
                    if section.kind in kinds:
                        arr.add(on, off, channel, pitch + shift, vel + dvel, 'double')

    # A motif is a rhythm (onset steps) with pitch moves, plus a varied second half and a cadence answer.
    def make_motif(self, rng, meter, kind):
        density = self.density.get(kind, 0.8)
        total = meter.steps * self.motif_bars
        rhythm = self.make_rhythm(rng, meter, total, density)
        moves = self.make_moves(rng, len(rhythm))
        half = [s for s in rhythm if s >= total // 2]
        variation_moves = self.make_moves(rng, len(half))
        answer_rhythm = [s for s in rhythm if s < total // 2] + self.make_ending(rng, meter, total)
        answer_moves = moves[:len([s for s in rhythm if s < total // 2])] + self.make_moves(rng, len(answer_rhythm))
        return {'total': total, 'rhythm': rhythm, 'moves': moves, 'variation': variation_moves,
                'answer_rhythm': answer_rhythm, 'answer_moves': answer_moves[:len(answer_rhythm)]}

    def make_rhythm(self, rng, meter, total, density):
        while True:
            onsets = []
            for s in range(total):
                w = meter.weight(s)
                if w == 0 and not self.allow16:
                    continue
                p = min(0.97, RHYTHM_PROBABILITY[w] * density)
                if s >= total - meter.pulse:
                    p *= 0.12                      # breathe before the next phrase
                if rng.random() < p:
                    onsets.append(s)
            # Anticipation: a beat note moves an eighth earlier, the push that makes a line bounce.
            for i, s in enumerate(onsets):
                if meter.weight(s) in (1, 2) and s >= 2 and (s - 2) not in onsets and rng.random() < self.sync:
                    onsets[i] = s - 2
            onsets = sorted(set(onsets))
            if len(onsets) >= max(3, int(total / meter.pulse * 0.6)):
                return onsets

    def make_ending(self, rng, meter, total):
        """The second half of an answering phrase: a few notes that settle on a long one."""
        half = total // 2
        choices = [[half, half + meter.pulse, half + 2 * meter.pulse],
                   [half, half + 2, half + meter.pulse],
                   [half, half + meter.pulse + 2],
                   [half, half + meter.pulse, half + meter.pulse + 2, half + 2 * meter.pulse]]
        ending = rng.choice(choices)
        return [s for s in ending if s < total - meter.pulse // 2]

    def make_moves(self, rng, count):
        moves = []
        heading = rng.choice((-1, 1))
        for _ in range(count):
            r = rng.random()
            if rng.random() < 0.3:
                heading = -heading
            if r < self.repeat:
                moves.append(0)
            elif r < self.repeat + self.leap:
                moves.append(heading * rng.choice((2, 3, 4)))
            else:
                moves.append(heading)
        return moves

    def realise(self, arr, section, motif, rng, last):
        key, meter = arr.key, arr.meter
        total = motif['total']
        units = max(1, section.bars // self.motif_bars)
        center = self.center + self.lift.get(section.kind, 0)
        low, high = center - self.span, center + self.span
        out = []
        for u in range(units):
            role = 'answer' if u % 4 == 3 or u == units - 1 else ('variation' if u % 2 == 1 else 'theme')
            if role == 'answer':
                rhythm, moves = motif['answer_rhythm'], motif['answer_moves']
            elif role == 'variation':
                first = [m for s, m in zip(motif['rhythm'], motif['moves']) if s < total // 2]
                rhythm, moves = motif['rhythm'], first + motif['variation']
            else:
                rhythm, moves = motif['rhythm'], motif['moves']
            unit_bar = u * self.motif_bars
            current = None
            for i, s in enumerate(rhythm):
                bar_in_section = unit_bar + s // meter.steps
                step = s % meter.steps
                chord = chord_at(section, bar_in_section, step, meter)
                strong = meter.weight(step) >= 2
                if current is None:
                    target = nearest_tone(center, chord, 0)
                else:
                    target = current + moves[i]
                    if target > high:
                        target = high - (target - high)
                    if target < low:
                        target = low + (low - target)
                    if strong:
                        target = nearest_tone(target, chord, moves[i])
                final = i == len(rhythm) - 1
                if final and role == 'answer':
                    target = nearest_root(target, chord)
                current = max(low - 1, min(high + 1, target))
                nxt = rhythm[i + 1] if i + 1 < len(rhythm) else total
                length = nxt - s
                if not final:
                    length = min(length, self.max_steps)
                on = (section.start_bar + unit_bar) * meter.bar_ticks + s * STEP
                off = on + max(STEP // 2, int(length * STEP * self.gate))
                w = meter.weight(step)
                vel = self.velocity + (8 if w >= 3 else 3 if w >= 1 else -6) + rng.randint(-4, 4)
                accent = 2 if final else (1 if length >= meter.pulse * 2 else 0)
                out.append((on, off, key.pitch(current), vel, accent))
        return out


def nearest_tone(index, chord, direction):
    """The chord tone nearest the scale index; on a tie, the one in the direction of motion."""
    for d in range(0, 4):
        for cand in ((index + d, index - d) if direction >= 0 else (index - d, index + d)):
            if chord.has(cand):
                return cand
    return index


def nearest_root(index, chord):
    for d in range(0, 7):
        for cand in (index - d, index + d):
            if cand % 7 == chord.degree % 7:
                return cand
    return index


# [SECTION] Song assembly -------------------------------------------------------------------------------------

@dataclass
class SongSpec:
    id: str
    name: str
    style: str
    bpm: int
    meter: str
    tonic: int
    mode: str
    progressions: dict             # name -> list of bar tokens ('1', '5:7', '4+5' for two chords in a bar)
    form: list                     # (kind, bars, progression name, energy)
    parts: list
    chart_density: float = 1.0     # scales the chart's note rate (a calm song asks for fewer obstacles)
    ending: str = 'hit'            # 'hit': the closing chord on the downbeat after the form
    catalogue: dict = field(default_factory=dict)


def build(spec, seed):
    """Composes one song: every part rendered over the form, then the closing bar with its ring-out."""
    meter = Meter(spec.meter)
    key = Key(spec.tonic, spec.mode)
    arr = Arrangement(spec.name, spec.bpm, meter, key)
    bar = 0
    for kind, bars, progression, energy in spec.form:
        tokens = spec.progressions[progression]
        chords = [[parse_chord(t) for t in token.split('+')] for token in tokens]
        arr.sections.append(Section(kind, bar, bars, chords, energy))
        bar += bars
    for index, part in enumerate(spec.parts):
        part.render(arr, random.Random('%d:%s:%d:%s' % (seed, spec.id, index, type(part).__name__)))
    final_tick = bar * meter.bar_ticks
    arr.final_tick = final_tick
    add_ending(arr, spec, final_tick)
    # The closing chord rings for a bar, then the reverb gets a second and a half of its own.
    arr.end_tick = final_tick + meter.bar_ticks + int(1.5 * arr.bpm / 60 * TPB)
    return arr


def add_ending(arr, spec, tick):
    key, meter = arr.key, arr.meter
    tonic = Chord(0)
    hold = tick + meter.bar_ticks - STEP
    for part in spec.parts:
        if isinstance(part, DrumPart):
            arr.add(tick, tick + STEP, DRUM_CHANNEL, KICK, 118, 'kick')
            arr.add(tick, tick + STEP, DRUM_CHANNEL, CRASH, 120, 'crash')
        elif isinstance(part, BassPart):
            arr.add(tick, hold, part.channel, part.root_pitch(key, 0), part.velocity + 10, 'bass')
        elif isinstance(part, CompPart):
            if part.role == 'comp':
                for p in voicing(key, tonic, part.center):
                    arr.add(tick, hold, part.channel, p, part.velocity + 8, 'comp')
        elif isinstance(part, PadPart):
            for p in voicing(key, tonic, part.center):
                arr.add(tick, hold, part.channel, p, part.velocity, 'pad')
        elif isinstance(part, MelodyPart):
            pitch = key.pitch(nearest_root(part.center, tonic))
            arr.add(tick, hold, part.channel, pitch, part.velocity + 6, 'melody', 2)
            for program, channel, shift, kinds, _, dvel in part.doubles:
                arr.add(tick, hold, channel, pitch + shift, part.velocity + dvel, 'double')
