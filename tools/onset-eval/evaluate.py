#!/usr/bin/python3
"""Onset-accuracy evaluation: renders the clips of clips.py from MIDI with fluidsynth and the General MIDI
sound font, encodes them to MP3 with lame, and scores the game's detector (`songc analyze`) and every plain
method of the `aubioonset` command (its default settings) against the MIDI note-on times at +-50 ms.

    /usr/bin/python3 tools/onset-eval/evaluate.py --songc build/debug/tools/songc/songc
    cmake --build --preset debug --target onset-eval        # the same, from the build

ctest runs it with --require-margin 0.01, so a detector change that loses the lead over aubio fails there.

Ground truth: every note-on, shifted by the renderer's latency (measured here on a probe note), with note-ons
closer than 30 ms merged into one onset: no detector can tell them apart, and a chord is one onset. Both
detectors read the same MP3; aubio decodes it with its own reader, which also drops the encoder delay.
"""

import argparse
import os
import statistics
import subprocess
import sys
import wave

import mido

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import clips  # noqa: E402

SOUND_FONT = '/usr/share/sounds/sf2/FluidR3_GM.sf2'
RATE = 44100
AUBIO_METHODS = ['hfc', 'energy', 'complex', 'phase', 'specdiff', 'kl', 'mkl', 'specflux']


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


def render(mid_path, wav_path):
    run(['fluidsynth', '-ni', '-q', '-g', '0.6', '-r', str(RATE), '-F', wav_path, SOUND_FONT, mid_path])


def encode(wav_path, mp3_path):
    run(['lame', '--quiet', '-b', '192', wav_path, mp3_path])


def first_sound(wav_path, after, threshold=30):
    with wave.open(wav_path) as w:
        channels = w.getnchannels()
        frames = w.readframes(w.getnframes())
    start = int(after * RATE)
    for i in range(start, len(frames) // (2 * channels)):
        offset = i * 2 * channels
        if abs(int.from_bytes(frames[offset:offset + 2], 'little', signed=True)) > threshold:
            return i / RATE
    return None


def measure_latency(work):
    """Seconds from a note-on to its first sound, over a piano note and a snare hit."""
    mid = mido.MidiFile(ticks_per_beat=480)
    track = mido.MidiTrack()
    mid.tracks.append(track)
    track.append(mido.MetaMessage('set_tempo', tempo=500000))
    track.append(mido.Message('note_on', note=60, velocity=100, time=960))
    track.append(mido.Message('note_off', note=60, velocity=0, time=480))
    track.append(mido.Message('note_on', channel=9, note=38, velocity=100, time=480))
    track.append(mido.Message('note_off', channel=9, note=38, velocity=0, time=480))
    track.append(mido.MetaMessage('end_of_track', time=480))
    mid_path = os.path.join(work, 'latency.mid')
    wav_path = os.path.join(work, 'latency.wav')
    mid.save(mid_path)
    render(mid_path, wav_path)
    delays = [first_sound(wav_path, at - 0.05) - at for at in (1.0, 2.0)]
    return statistics.mean(delays)


def merge(times, gap=0.030):
    out = []
    for t in sorted(times):
        if not out or t - out[-1] > gap:
            out.append(t)
    return out


def score(truth, found, tolerance=0.050):
    """Precision, recall, F: each true onset is matched to at most one detection within the tolerance."""
    found = sorted(found)
    used = [False] * len(found)
    hits = 0
    j = 0
    for t in truth:
        while j < len(found) and found[j] < t - tolerance:
            j += 1
        best = None
        k = j
        while k < len(found) and found[k] <= t + tolerance:
            if not used[k] and (best is None or abs(found[k] - t) < abs(found[best] - t)):
                best = k
            k += 1
        if best is not None:
            used[best] = True
            hits += 1
    precision = hits / len(found) if found else (1.0 if not truth else 0.0)
    recall = hits / len(truth) if truth else 1.0
    f = 2 * precision * recall / (precision + recall) if precision + recall > 0 else 0.0
    return precision, recall, f


def songc_onsets(songc, mp3_path):
    text = run([songc, 'analyze', mp3_path])
    return [float(part) for part in text.strip().split(',')[:-1]]


def aubio_onsets(method, mp3_path):
    text = run(['aubioonset', '-i', mp3_path, '-O', method])
    return [float(line) for line in text.split()]


def prepare(work, latency, seed=0):
    """Writes, renders and encodes every clip; answers (clip, mp3 path, true onsets)."""
    out = []
    for make in clips.ALL:
        clip = make(seed)
        base = os.path.join(work, clip.name)
        mid = clip.midi()
        mid.save(base + '.mid')
        render(base + '.mid', base + '.wav')
        encode(base + '.wav', base + '.mp3')
        truth = merge(t + latency for t in clips.note_on_seconds(mido.MidiFile(base + '.mid')))
        out.append((clip, base + '.mp3', truth))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--songc', required=True, help='the songc executable')
    parser.add_argument('--work', default='/tmp/tumbleroo-onset-eval', help='folder for the rendered clips')
    parser.add_argument('--tolerance', type=float, default=0.050)
    parser.add_argument('--seed', type=int, default=0, help='another set of clips in the same styles')
    parser.add_argument('--require-margin', type=float, default=None,
                        help='exit 1 unless songc beats the best plain aubio method by this much in mean F')
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)

    latency = measure_latency(args.work)
    print(f'renderer latency: {latency * 1000:.1f} ms (added to every note-on)')
    prepared = prepare(args.work, latency, args.seed)

    detectors = ['songc'] + ['aubio ' + m for m in AUBIO_METHODS]
    results = {}                                            # (detector, clip) -> (p, r, f)
    for clip, mp3, truth in prepared:
        found = {'songc': songc_onsets(args.songc, mp3)}
        for m in AUBIO_METHODS:
            found['aubio ' + m] = aubio_onsets(m, mp3)
        for d in detectors:
            results[(d, clip.name)] = score(truth, found[d], args.tolerance)

    names = [clip.name for clip, _, _ in prepared]
    width = max(len(n) for n in names + ['mean F'])
    print()
    print('F at +-%d ms' % round(args.tolerance * 1000))
    print(' ' * width + ''.join(f'{d.replace("aubio ", ""):>10}' for d in detectors))
    for n in names:
        print(f'{n:<{width}}' + ''.join(f'{results[(d, n)][2]:>10.3f}' for d in detectors))
    means = {d: statistics.mean(results[(d, n)][2] for n in names) for d in detectors}
    print(f'{"mean F":<{width}}' + ''.join(f'{means[d]:>10.3f}' for d in detectors))

    best = max(AUBIO_METHODS, key=lambda m: means['aubio ' + m])
    print()
    print(f'{"clip":<{width}}  {"onsets":>6}  {"songc P":>8} {"R":>6} {"F":>6}   {"aubio " + best + " P":>14} {"R":>6} {"F":>6}')
    for clip, _, truth in prepared:
        p, r, f = results[('songc', clip.name)]
        bp, br, bf = results[('aubio ' + best, clip.name)]
        mark = '  <' if f < bf else ''
        print(f'{clip.name:<{width}}  {len(truth):>6}  {p:>8.3f} {r:>6.3f} {f:>6.3f}   {bp:>14.3f} {br:>6.3f} {bf:>6.3f}{mark}')
    margin = means['songc'] - means['aubio ' + best]
    print()
    print(f'songc mean F {means["songc"]:.3f}; best plain aubio method: {best}, mean F {means["aubio " + best]:.3f}; '
          f'margin {margin:+.3f} (goal +0.010)')
    short = [n for n in names if results[('songc', n)][2] < results[('aubio ' + best, n)][2]]
    if short:
        print('songc below ' + best + ' on: ' + ', '.join(short) + '  (marked <)')
    if args.require_margin is not None and margin < args.require_margin:
        print(f'FAILED: margin {margin:+.3f} is below the required {args.require_margin:+.3f}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
