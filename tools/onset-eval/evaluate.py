#!/usr/bin/python3
"""Onset-accuracy evaluation: renders the clips of clips.py from MIDI with fluidsynth and the General MIDI
sound font, encodes them to MP3 with lame, and scores the game's detector (`songc analyze`) and every plain
method of the `aubioonset` command (its default settings) against the MIDI note-on times at +-50 ms.

    /usr/bin/python3 tools/onset-eval/evaluate.py --songc build/debug/tools/songc/songc --set development
    cmake --build --preset debug --target onset-eval        # both sets, from the build

Which clips: clips.DEVELOPMENT is what the detector's settings were tuned and decided on; the held-out set
(clips.SETS['held-out']) was fixed before the tuning and is only ever measured, never tuned on. ctest runs the held-out set with
--require-mean, --require-margin and --require-clip-gap, so a detector change that loses accuracy on audio it
was not tuned on fails there. To try settings, use tune.py (development clips only) with onset-tune, which
runs the detector with settings given on its input; `onset-tune --trace` shows what one analysis saw.

Rendered clips and aubio's onsets are kept in --work between runs (a clip is rendered again when its MIDI or
how it is rendered changes), and the clips are rendered and analysed on every core.

Every clip is rendered at its own sample rate (22.05, 44.1 or 48 kHz), in stereo or mixed down to mono, at its
own master level, and encoded at that rate.

Ground truth: every note-on, shifted by the renderer's latency (measured here on a probe note at each rate),
with note-ons closer than 30 ms merged into one onset: no detector can tell them apart, and a chord is one
onset. Both detectors read the same MP3; aubio decodes it with its own reader, which also drops the encoder
delay.
"""

import argparse
import array
import hashlib
import io
import json
import os
import statistics
import subprocess
import sys
import wave
from concurrent.futures import ThreadPoolExecutor

import mido

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import clips  # noqa: E402

SOUND_FONT = '/usr/share/sounds/sf2/FluidR3_GM.sf2'
RENDER_VERSION = 1            # raise when render() or encode() change what they write
AUBIO_METHODS = ['hfc', 'energy', 'complex', 'phase', 'specdiff', 'kl', 'mkl', 'specflux']


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


def render(mid_path, wav_path, rate, gain=0.6, channels=2, limit=None):
    """Renders at `rate`; mixes down to mono for one channel, and cuts the synthesizer's release tail at `limit`
    seconds (a short file is short as a whole)."""
    run(['fluidsynth', '-ni', '-q', '-g', str(gain), '-r', str(rate), '-F', wav_path, SOUND_FONT, mid_path])
    if channels == 2 and limit is None:
        return
    with wave.open(wav_path) as w:
        params = w.getparams()
        samples = array.array('h', w.readframes(w.getnframes()))
    if sys.byteorder == 'big':
        samples.byteswap()
    if limit is not None:
        del samples[int(limit * params.framerate) * params.nchannels:]
    if channels == 1:
        samples = array.array('h', ((samples[i] + samples[i + 1]) // 2 for i in range(0, len(samples) - 1, 2)))
    if sys.byteorder == 'big':
        samples.byteswap()
    with wave.open(wav_path, 'wb') as w:
        w.setnchannels(channels)
        w.setsampwidth(params.sampwidth)
        w.setframerate(params.framerate)
        w.writeframes(samples.tobytes())


def encode(wav_path, mp3_path, rate, channels):
    # MPEG-2 (the 22.05 kHz streams) tops out at 160 kbit/s; the rate is kept, never resampled.
    bitrate = 192 if rate > 24000 else 128
    if channels == 1:
        bitrate //= 2
    run(['lame', '--quiet', '-b', str(bitrate), '--resample', f'{rate / 1000:g}', '-m', 'm' if channels == 1 else 'j',
         wav_path, mp3_path])


def first_sound(wav_path, after, threshold=30):
    with wave.open(wav_path) as w:
        channels = w.getnchannels()
        rate = w.getframerate()
        frames = w.readframes(w.getnframes())
    start = int(after * rate)
    for i in range(start, len(frames) // (2 * channels)):
        offset = i * 2 * channels
        if abs(int.from_bytes(frames[offset:offset + 2], 'little', signed=True)) > threshold:
            return i / rate
    return None


def measure_latency(work, rate):
    """Seconds from a note-on to its first sound at `rate`, over a piano note and a snare hit."""
    mid = mido.MidiFile(ticks_per_beat=480)
    track = mido.MidiTrack()
    mid.tracks.append(track)
    track.append(mido.MetaMessage('set_tempo', tempo=500000))
    track.append(mido.Message('note_on', note=60, velocity=100, time=960))
    track.append(mido.Message('note_off', note=60, velocity=0, time=480))
    track.append(mido.Message('note_on', channel=9, note=38, velocity=100, time=480))
    track.append(mido.Message('note_off', channel=9, note=38, velocity=0, time=480))
    track.append(mido.MetaMessage('end_of_track', time=480))
    mid_path = os.path.join(work, f'latency_{rate}.mid')
    wav_path = os.path.join(work, f'latency_{rate}.wav')
    mid.save(mid_path)
    render(mid_path, wav_path, rate)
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


def prepare_one(work, case, latency):
    """Writes, renders and encodes one clip, unless the files of the same MIDI and rendering are there from an
    earlier run; answers (case, mp3 path, true onsets, seconds)."""
    clip = case.clip()
    base = os.path.join(work, case.name)
    mid = clip.midi()
    buffer = io.BytesIO()
    mid.save(file=buffer)
    key = hashlib.sha1(buffer.getvalue() + repr((case.rate, case.gain, case.channels, case.limit, SOUND_FONT,
                                                 RENDER_VERSION)).encode()).hexdigest()
    try:
        with open(base + '.key') as f:
            fresh = f.read() == key and os.path.exists(base + '.mp3') and os.path.exists(base + '.wav')
    except OSError:
        fresh = False
    if not fresh:
        with open(base + '.mid', 'wb') as f:
            f.write(buffer.getvalue())
        render(base + '.mid', base + '.wav', case.rate, case.gain, case.channels, case.limit)
        encode(base + '.wav', base + '.mp3', case.rate, case.channels)
        with open(base + '.key', 'w') as f:
            f.write(key)
    truth = merge(t + latency for t in clips.note_on_seconds(mido.MidiFile(base + '.mid')))
    with wave.open(base + '.wav') as w:
        seconds = w.getnframes() / w.getframerate()
    return case, base + '.mp3', truth, seconds


def prepare(work, cases):
    """Writes, renders and encodes every clip (on as many threads as there are cores); answers a list of
    (case, mp3 path, true onsets, seconds)."""
    rates = sorted({case.rate for case in cases})
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        latencies = dict(zip(rates, pool.map(lambda rate: measure_latency(work, rate), rates)))
        out = list(pool.map(lambda case: prepare_one(work, case, latencies[case.rate]), cases))
    print('renderer latency: ' + ', '.join(f'{latency * 1000:.1f} ms at {rate} Hz' for rate, latency in
                                           sorted(latencies.items())) + ' (added to every note-on)')
    return out


def aubio_results(prepared, tolerance):
    """{clip: {method: (p, r, f)}} of every plain aubio method, kept beside each MP3 (aubio's answer for one
    file does not change)."""
    def one(item):
        case, mp3, truth, _ = item
        cache = mp3 + '.aubio.json'
        stamp = os.path.getmtime(mp3)
        try:
            with open(cache) as f:
                stored = json.load(f)
            if stored['stamp'] != stamp:
                raise ValueError('stale')
            found = stored['onsets']
        except (OSError, ValueError, KeyError):
            found = {m: aubio_onsets(m, mp3) for m in AUBIO_METHODS}
            with open(cache, 'w') as f:
                json.dump({'stamp': stamp, 'onsets': found}, f)
        return case.name, {m: score(truth, found[m], tolerance) for m in AUBIO_METHODS}

    with ThreadPoolExecutor(os.cpu_count()) as pool:
        return dict(pool.map(one, prepared))


def evaluate(title, prepared, songc, tolerance):
    """Prints the set's tables; answers {detector: {clip: (p, r, f)}} and the detector names."""
    detectors = ['songc'] + ['aubio ' + m for m in AUBIO_METHODS]
    results = {d: {} for d in detectors}
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        found = dict(zip((case.name for case, _, _, _ in prepared),
                         pool.map(lambda item: songc_onsets(songc, item[1]), prepared)))
    aubio = aubio_results(prepared, tolerance)
    for case, _, truth, _ in prepared:
        results['songc'][case.name] = score(truth, found[case.name], tolerance)
        for m in AUBIO_METHODS:
            results['aubio ' + m][case.name] = aubio[case.name][m]

    names = [case.name for case, _, _, _ in prepared]
    width = max(len(n) for n in names + ['mean F'])
    print()
    print(f'{title}: F at +-{round(tolerance * 1000)} ms, the game (songc) beside every plain aubio method')
    print(' ' * width + ''.join(f'{d.replace("aubio ", ""):>9}' for d in detectors) + '  best-aubio  gap')
    for n in names:
        best = max(results['aubio ' + m][n][2] for m in AUBIO_METHODS)
        gap = results['songc'][n][2] - best
        print(f'{n:<{width}}' + ''.join(f'{results[d][n][2]:>9.3f}' for d in detectors) + f'  {best:>10.3f} {gap:+.3f}')
    means = {d: statistics.mean(results[d][n][2] for n in names) for d in detectors}
    print(f'{"mean F":<{width}}' + ''.join(f'{means[d]:>9.3f}' for d in detectors))

    print()
    print(f'{"clip":<{width}}  {"conditions":<24} {"len s":>6} {"onsets":>6}  {"P":>6} {"R":>6} {"F":>6}  found')
    for case, _, truth, seconds in prepared:
        p, r, f = results['songc'][case.name]
        found = round(r * len(truth) / p) if p > 0 else 0
        print(f'{case.name:<{width}}  {case.conditions():<24} {seconds:>6.1f} {len(truth):>6}  {p:>6.3f} {r:>6.3f} '
              f'{f:>6.3f}  {found:>5}')
    return results, means


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--songc', required=True, help='the songc executable')
    parser.add_argument('--work', default='/tmp/tumbleroo-onset-eval', help='folder for the rendered clips')
    parser.add_argument('--tolerance', type=float, default=0.050)
    parser.add_argument('--set', choices=['development', 'held-out', 'both'], default='both',
                        help='which clips (the held-out ones are for measuring only, never for tuning)')
    parser.add_argument('--require-mean', type=float, default=None,
                        help='exit 1 unless songc\'s mean F on every set run reaches this')
    parser.add_argument('--require-clip-gap', type=float, default=None,
                        help='exit 1 if songc is more than this below the best plain aubio method on any clip')
    parser.add_argument('--require-margin', type=float, default=None,
                        help='exit 1 unless songc\'s mean F beats the best plain aubio method\'s by this much')
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)

    sets = ['development', 'held-out'] if args.set == 'both' else [args.set]
    failures = []
    for name in sets:
        folder = os.path.join(args.work, name)
        os.makedirs(folder, exist_ok=True)
        print(f'== {name} set ==')
        prepared = prepare(folder, clips.SETS[name])
        results, means = evaluate(name, prepared, args.songc, args.tolerance)
        best = max(AUBIO_METHODS, key=lambda m: means['aubio ' + m])
        margin = means['songc'] - means['aubio ' + best]
        gaps = {case.name: results['songc'][case.name][2] - max(results['aubio ' + m][case.name][2]
                                                                 for m in AUBIO_METHODS)
                for case, _, _, _ in prepared}
        worst = min(gaps, key=gaps.get)
        print()
        print(f'{name}: songc mean F {means["songc"]:.3f}; best plain aubio method {best}, mean F '
              f'{means["aubio " + best]:.3f} (margin {margin:+.3f}); worst clip against the best aubio method on '
              f'it: {worst} {gaps[worst]:+.3f}')
        if args.require_mean is not None and means['songc'] < args.require_mean:
            failures.append(f'{name} mean F {means["songc"]:.3f} is below the required {args.require_mean:.3f}')
        if args.require_clip_gap is not None:
            for clip, gap in gaps.items():
                if gap < -args.require_clip_gap:
                    failures.append(f'{name} {clip}: {gap:+.3f} against the best aubio method on it '
                                    f'(allowed -{args.require_clip_gap:.3f})')
        if args.require_margin is not None and margin < args.require_margin:
            failures.append(f'{name} margin {margin:+.3f} over {best} is below the required {args.require_margin:+.3f}')
        print()
    for failure in failures:
        print('FAILED: ' + failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
