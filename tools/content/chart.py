"""The chart of a song: five difficulty bands of notes, drawn from the onsets the music actually plays.

Every onset of the arrangement (kick, snare, crash, melody, bass, chords) becomes a candidate with a score: what
sounds there plus how strong the spot is in the bar. Each difficulty keeps the notes of the one below it and adds
the best-scoring candidates that keep its minimum gap, down to a score threshold chosen so the note rate comes
closest to the difficulty's target. So SuperEasy holds the downbeats that hit hardest, and SuperHard follows the
groove and the melody's rhythm, and every obstacle lands on something the player hears.
"""

import bisect
from dataclasses import dataclass

import mido

from music import TPB, STEP

NAMES = ('SuperEasy', 'Easy', 'Normal', 'Advanced', 'SuperHard')
BANDS = ((60, 64), (72, 76), (84, 88), (96, 102), (120, 124))   # inclusive key ranges the game reads
NOMINAL_GAP = (1.6, 0.85, 0.5, 0.34, 0.2)    # seconds; snapped down to a musical unit of the song
RATE = (0.42, 0.8, 1.35, 2.0, 2.9)            # target notes per second before the song's own factor
MIN_GAP = 0.2                                 # never two notes of one band closer than this (seconds)
MAX_GAP = (6.0, 4.0, 2.5, 1.5, 1.0)           # seconds without a note that quiet passages still get filled to
FIRST_NOTE = 1.0                              # seconds: the run needs a moment before the first obstacle
SHORT_TICKS = 60                              # a plain note; the game treats > 86 ticks as held
HELD_FROM = 2                                 # difficulties from Normal on may hold long melody notes

ROLE_SCORE = {'kick': 3.0, 'snare': 3.0, 'crash': 2.0, 'tom': 1.5, 'hat': 0.4, 'perc': 0.6,
              'melody': 2.5, 'bass': 1.0, 'comp': 0.7}
METRIC_SCORE = {4: 3.0, 3: 2.0, 2: 1.2, 1: 0.4, 0: 0.0}


@dataclass
class Candidate:
    tick: int
    seconds: float
    score: float
    roles: tuple


@dataclass
class ChartNote:
    tick: int
    key: int
    length: int


PHRASE_SCORE = (0.6, 0.0, 0.3, 0.1)            # bar 1 of a four-bar phrase leads, bar 3 answers
SECTION_SCORE = 0.8                           # the first bar of a section


def candidates(arr):
    by_tick = {}
    for n in arr.notes:
        if n.role not in ROLE_SCORE:
            continue
        roles = by_tick.setdefault(n.on, {})
        extra = n.accent if n.role == 'melody' else 0
        roles[n.role] = max(roles.get(n.role, 0.0), ROLE_SCORE[n.role] + extra)
    bar_ticks = arr.meter.bar_ticks
    section_of_bar = {}
    for s in arr.sections:
        for b in range(s.bars):
            section_of_bar[s.start_bar + b] = (s, b)
    out = []
    for tick in sorted(by_tick):
        seconds = arr.seconds(tick)
        if seconds < FIRST_NOTE or tick > arr.final_tick:
            continue
        roles = by_tick[tick]
        step = (tick % bar_ticks) // STEP
        score = sum(roles.values()) + METRIC_SCORE[arr.meter.weight(step)]
        section, b = section_of_bar.get(tick // bar_ticks, (None, 0))
        if section is not None:
            score += PHRASE_SCORE[b % 4] + (SECTION_SCORE if b == 0 else 0.0)
        out.append(Candidate(tick, seconds, round(score, 3), tuple(sorted(roles))))
    return out


def gaps(arr):
    """Minimum gap per difficulty, in seconds, strictly shrinking from SuperEasy to SuperHard.

    Each snaps to just under a note length of the song's meter that is not much longer than the nominal gap, so
    notes a whole unit apart are never refused because the unit is a hair shorter than the nominal gap."""
    units = [arr.seconds(u * STEP) for u in arr.meter.units]    # longest first
    out = []
    last = -1
    for d in range(4):
        pick = next((i for i, s in enumerate(units) if i > last and s <= NOMINAL_GAP[d] * 1.2), len(units) - 1)
        out.append(max(MIN_GAP + 0.05, units[pick] * 0.97))
        last = pick
    out.append(MIN_GAP + 0.001)
    for a, b in zip(out, out[1:]):
        if b >= a:
            raise RuntimeError('%s: difficulty gaps do not shrink: %s' % (arr.title, out))
    return out


def spread_order(cands):
    """Best score first; among equal scores, an order that spreads over the song (bit-reversed time order), so
    that any cut through a group of equals takes an even share of it everywhere rather than the song's start."""
    groups = {}
    for c in cands:
        groups.setdefault(c.score, []).append(c)
    keyed = []
    for score, group in groups.items():
        group.sort(key=lambda c: c.tick)
        bits = max(1, (len(group) - 1).bit_length())
        for i, c in enumerate(group):
            keyed.append((-score, int(format(i, '0%db' % bits)[::-1], 2), c.tick, c))
    keyed.sort(key=lambda k: k[:3])
    return [k[3] for k in keyed]


def greedy(ordered, keep, gap, target):
    """Walks the candidates best first, adding each that keeps the gap to every chosen note, until `target` notes
    are chosen; `keep` (the easier difficulty's notes) is always part of the result."""
    times = sorted(c.seconds for c in keep)
    chosen = list(keep)
    taken = {c.tick for c in keep}
    for c in ordered:
        if len(chosen) >= target:
            break
        if c.tick in taken:
            continue
        i = bisect.bisect_left(times, c.seconds)
        if i > 0 and c.seconds - times[i - 1] < gap:
            continue
        if i < len(times) and times[i] - c.seconds < gap:
            continue
        times.insert(i, c.seconds)
        chosen.append(c)
        taken.add(c.tick)
    return chosen


def fill_gaps(by_time, chosen, gap, max_gap):
    """Quiet passages score low, so the best-first walk can leave them empty: while two notes (or the start and
    the first note) lie further apart than `max_gap`, add the best candidate between them that keeps the gap."""
    times = [c.tick for c in by_time]
    chosen = sorted(chosen, key=lambda c: c.seconds)
    while True:
        added = []
        bounds = [None] + chosen
        for a, b in zip(bounds, bounds[1:]):
            start = a.seconds if a else 0.0
            if b.seconds - start <= max_gap:
                continue
            lo = bisect.bisect_right(times, a.tick) if a else 0
            hi = bisect.bisect_left(times, b.tick)
            middle = (start + b.seconds) / 2
            fits = [c for c in by_time[lo:hi]
                    if (a is None or c.seconds - a.seconds >= gap) and b.seconds - c.seconds >= gap]
            if fits:
                added.append(max(fits, key=lambda c: (c.score, -abs(c.seconds - middle))))
        if not added:
            return chosen
        chosen = sorted(chosen + added, key=lambda c: c.seconds)


def select(arr, density):
    cands = candidates(arr)
    ordered = spread_order(cands)
    span = arr.seconds(arr.final_tick) - FIRST_NOTE
    gap = gaps(arr)
    shrink = [1.0] * 5
    for _ in range(20):
        levels = []
        keep = []
        for d in range(5):
            target = max(len(keep) + 1, round(RATE[d] * density * shrink[d] * span))
            chosen = fill_gaps(cands, greedy(ordered, keep, gap[d], target), gap[d], MAX_GAP[d])
            if len(chosen) <= len(keep):
                # The easier level took every spot this one could add to: ask less of the easier one and retry.
                shrink[d - 1] *= 0.9
                break
            keep = sorted(chosen, key=lambda c: c.tick)
            levels.append(keep)
        if len(levels) == 5:
            return levels
    raise RuntimeError('%s: cannot make five rising difficulties' % arr.title)


def assign_keys(arr, levels):
    """Key of each chart note within its band: the melody's height at that moment, else the drum that hits."""
    melody = sorted((n for n in arr.notes if n.role == 'melody'), key=lambda n: n.on)
    ons = [n.on for n in melody]
    low = min(n.pitch for n in melody)
    high = max(n.pitch for n in melody)
    window = arr.meter.pulse * STEP

    def melody_at(tick):
        i = bisect.bisect_right(ons, tick) - 1
        if i >= 0 and melody[i].off > tick:
            return melody[i]
        near = [melody[j] for j in (i, i + 1) if 0 <= j < len(melody) and abs(melody[j].on - tick) <= window]
        return min(near, key=lambda n: abs(n.on - tick)) if near else None

    charts = []
    for d, chosen in enumerate(levels):
        lo, hi = BANDS[d]
        size = hi - lo + 1
        notes = []
        history = []
        for i, c in enumerate(chosen):
            source = melody_at(c.tick)
            if source is not None and high > low:
                index = round((source.pitch - low) / (high - low) * (size - 1))
            elif 'snare' in c.roles:
                index = size - 1
            elif 'kick' in c.roles:
                index = 0
            else:
                index = size // 2
            if len(history) >= 2 and history[-1] == history[-2] == index:
                index = index + 1 if index < size - 1 else index - 1   # three alike in a row: step aside
            history.append(index)
            length = SHORT_TICKS
            nxt = chosen[i + 1].tick if i + 1 < len(chosen) else None
            if d >= HELD_FROM and source is not None and source.on == c.tick and \
                    source.off - source.on >= 2 * arr.meter.pulse * STEP:
                room = (nxt - c.tick - STEP) if nxt is not None else source.off - c.tick
                length = max(SHORT_TICKS, min(source.off - c.tick, room))
            if nxt is not None:
                length = min(length, nxt - c.tick - STEP // 2)   # a band never overlaps itself
            notes.append(ChartNote(c.tick, lo + index, length))
        charts.append(notes)
    return charts


def build_chart(arr, density):
    return assign_keys(arr, select(arr, density))


def write_chart(arr, charts, path):
    """One conductor track with the song's single tempo, then one track per difficulty."""
    mid = mido.MidiFile(type=1, ticks_per_beat=TPB)
    conductor = mido.MidiTrack()
    conductor.append(mido.MetaMessage('track_name', name=arr.title + ' chart', time=0))
    conductor.append(mido.MetaMessage('time_signature', numerator=arr.meter.numerator,
                                      denominator=arr.meter.denominator, time=0))
    conductor.append(mido.MetaMessage('set_tempo', tempo=arr.tempo, time=0))
    conductor.append(mido.MetaMessage('end_of_track', time=arr.end_tick))
    mid.tracks.append(conductor)
    for d, notes in enumerate(charts):
        track = mido.MidiTrack()
        track.append(mido.MetaMessage('track_name', name=NAMES[d], time=0))
        now = 0
        for n in notes:
            track.append(mido.Message('note_on', channel=0, note=n.key, velocity=100, time=n.tick - now))
            track.append(mido.Message('note_off', channel=0, note=n.key, velocity=0, time=n.length))
            now = n.tick + n.length
        track.append(mido.MetaMessage('end_of_track', time=max(0, arr.end_tick - now)))
        mid.tracks.append(track)
    mid.save(path)


def describe(arr, charts):
    """Per difficulty: count, notes per second, smallest gap, first and last note time (seconds)."""
    rows = []
    for d, notes in enumerate(charts):
        times = [arr.seconds(n.tick) for n in notes]
        gaps = [b - a for a, b in zip(times, times[1:])]
        span = arr.seconds(arr.final_tick) - FIRST_NOTE
        rows.append({'difficulty': NAMES[d], 'notes': len(notes), 'rate': len(notes) / span,
                     'min_gap': min(gaps) if gaps else 0.0, 'first': times[0], 'last': times[-1],
                     'held': sum(1 for n in notes if n.length > 86)})
    return rows
