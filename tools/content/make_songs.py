#!/usr/bin/python3
"""Makes the songs that ship with the game: composes each one from a fixed seed, renders it to MP3, derives its
five-difficulty chart, encrypts the chart with songc, and writes the catalogue resources/Songs.json.

    /usr/bin/python3 tools/content/make_songs.py            # everything, into resources/
    /usr/bin/python3 tools/content/make_songs.py --songs pixel_rush --no-encrypt

Needs python3-mido (seen by /usr/bin/python3), fluidsynth with fluid-soundfont-gm, lame, and a built songc
(build/release or build/debug, or --songc PATH). Work files (music MIDI, WAV, plain charts) go to build/content/.
The same seed gives byte-identical MP3, .bin and Songs.json files on the same tool versions.
"""

import argparse
import array
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import threading
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import chart     # noqa: E402  (after the path set-up above)
import music     # noqa: E402
import songs     # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
SEED = 20250611
SOUNDFONT = '/usr/share/sounds/sf2/FluidR3_GM.sf2'
SAMPLE_RATE = 44100
RENDER_GAIN = 0.35
TARGET_RMS_DB = -18.0       # loudness the songs are matched to ...
PEAK_LIMIT_DB = -1.0        # ... unless that would push a peak above this
LAME_ARGS = ['--quiet', '--noreplaygain', '-q', '2', '--cbr', '-b', '128', '-m', 'j']

_print_lock = threading.Lock()


def say(song_id, text):
    with _print_lock:
        print('[%-20s] %s' % (song_id, text), flush=True)


def run(cmd):
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise RuntimeError('%s failed (%d): %s' % (os.path.basename(cmd[0]), result.returncode,
                                                   (result.stderr or result.stdout).strip()))
    return result.stdout


def db(value):
    import math
    return 20 * math.log10(max(value, 1e-9))


# [SECTION] Audio -----------------------------------------------------------------------------------------------

def read_wav(path):
    with wave.open(path, 'rb') as w:
        if w.getsampwidth() != 2 or w.getframerate() != SAMPLE_RATE or w.getnchannels() != 2:
            raise RuntimeError('%s: expected 16-bit stereo at %d Hz' % (path, SAMPLE_RATE))
        samples = array.array('h')
        samples.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder != 'little':
        samples.byteswap()
    return samples


def write_wav(path, samples):
    if sys.byteorder != 'little':
        samples = array.array('h', samples)
        samples.byteswap()
    with wave.open(path, 'wb') as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(SAMPLE_RATE)
        w.writeframes(samples.tobytes())


def trim_tail(samples):
    """fluidsynth keeps writing near-silence after the music ends: cut it a quarter second after the last sound
    above -60 dBFS, with a short fade so the cut is clean."""
    threshold = 33
    end = len(samples)
    while end > 0 and -threshold < samples[end - 1] < threshold:
        end -= 1
    end = min(len(samples), end + SAMPLE_RATE // 2)          # a quarter second, in stereo samples
    end -= end % 2
    out = samples[:end]
    fade = min(len(out) // 2, SAMPLE_RATE // 10)
    for i in range(fade):
        k = (fade - i) / fade
        j = len(out) - 2 * (fade - i)
        out[j] = int(out[j] * k)
        out[j + 1] = int(out[j + 1] * k)
    return out


def levels(samples, music_seconds):
    """Peak and RMS (full scale = 1), and the quietest one-second stretch of the music before its closing hit."""
    peak = max(max(samples), -min(samples)) / 32768.0
    stride = 7                                       # odd, so both channels are sampled
    picked = samples[::stride]
    rms = (sum(x * x for x in picked) / max(1, len(picked))) ** 0.5 / 32768.0
    per_second = 2 * SAMPLE_RATE // stride
    limit = min(len(picked), int(music_seconds * per_second))
    windows = [picked[i:i + per_second] for i in range(0, limit - per_second, per_second)]
    quietest = min(((sum(x * x for x in win) / len(win)) ** 0.5 / 32768.0 for win in windows), default=0.0)
    return peak, rms, quietest


def render(song_id, midi_path, wav_path, mp3_path, music_seconds):
    gain = RENDER_GAIN
    raw_path = wav_path + '.raw.wav'
    for _ in range(4):
        say(song_id, 'rendering with fluidsynth (gain %.3f)' % gain)
        run(['fluidsynth', '-ni', '-q', '-g', '%.3f' % gain, '-r', str(SAMPLE_RATE), '-F', raw_path,
             SOUNDFONT, midi_path])
        samples = trim_tail(read_wav(raw_path))
        peak, rms, quietest = levels(samples, music_seconds)
        if peak < 0.98:
            break
        gain *= 0.7                                  # the render clipped: try again quieter
    else:
        raise RuntimeError('%s: the render still clips at gain %.3f' % (song_id, gain))
    os.remove(raw_path)
    write_wav(wav_path, samples)
    seconds = len(samples) / 2 / SAMPLE_RATE
    if rms < 10 ** (-40 / 20) or quietest < 10 ** (-60 / 20):
        raise RuntimeError('%s: the render is (partly) silent: RMS %.1f dBFS, quietest second %.1f dBFS'
                           % (song_id, db(rms), db(quietest)))
    scale = min(10 ** (TARGET_RMS_DB / 20) / rms, 10 ** (PEAK_LIMIT_DB / 20) / peak)
    say(song_id, 'audio %.1f s, peak %.1f dBFS, RMS %.1f dBFS, quietest second %.1f dBFS; level x %.3f'
        % (seconds, db(peak), db(rms), db(quietest), scale))
    say(song_id, 'encoding MP3 with lame (128 kbps CBR)')
    tmp = mp3_path + '.part'
    run(['lame'] + LAME_ARGS + ['--scale', '%.4f' % scale, wav_path, tmp])
    os.replace(tmp, mp3_path)
    return {'peak_db': db(peak * scale), 'rms_db': db(rms * scale), 'quietest_db': db(quietest * scale),
            'wav_seconds': seconds}


def mp3_duration(path):
    """Playing time of a LAME-encoded MP3 as a gapless decoder delivers it: frames minus encoder delay and padding."""
    with open(path, 'rb') as f:
        data = f.read()
    bitrates = (0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320)
    rates = (44100, 48000, 32000)
    pos = 0
    if data[:3] == b'ID3':
        pos = 10 + ((data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9])
    frames = 0
    delay = padding = 0
    rate = None
    first = True
    while pos + 4 <= len(data):
        h = int.from_bytes(data[pos:pos + 4], 'big')
        if (h >> 21) & 0x7FF != 0x7FF or (h >> 19) & 3 != 3 or (h >> 17) & 3 != 1:
            raise RuntimeError('%s: not an MPEG-1 Layer III frame at byte %d' % (path, pos))
        bitrate = bitrates[(h >> 12) & 0xF] * 1000
        rate = rates[(h >> 10) & 3]
        length = 144 * bitrate // rate + ((h >> 9) & 1)
        frame = data[pos:pos + length]
        if first:
            first = False
            side = 17 if (h >> 6) & 3 == 3 else 32
            tag = frame[4 + side:8 + side]
            if tag in (b'Info', b'Xing'):
                lame = frame.find(b'LAME')
                if lame >= 0:
                    d = frame[lame + 21:lame + 24]
                    delay = (d[0] << 4) | (d[1] >> 4)
                    padding = ((d[1] & 0xF) << 8) | d[2]
                pos += length
                continue
        frames += 1
        pos += length
    return (frames * 1152 - delay - padding) / rate


# [SECTION] One song --------------------------------------------------------------------------------------------

def find_songc(explicit):
    if explicit:
        return explicit
    for preset in ('release', 'debug'):
        path = os.path.join(ROOT, 'build', preset, 'tools', 'songc', 'songc')
        if os.access(path, os.X_OK):
            return path
    return None


def make_song(spec, seed, work, audios, songc, do_render):
    started = time.time()
    say(spec.id, 'composing "%s" (%s, %d BPM, %s)' % (spec.name, spec.style, spec.bpm, spec.meter))
    arr = music.build(spec, seed)
    midi_path = os.path.join(work, spec.id + '.mid')
    chart_path = os.path.join(work, spec.id + '.chart.mid')
    arr.write_midi(midi_path)
    say(spec.id, 'writing the chart')
    charts = chart.build_chart(arr, spec.chart_density)
    chart.write_chart(arr, charts, chart_path)
    rows = chart.describe(arr, charts)
    counts = [r['notes'] for r in rows]
    if any(b <= a for a, b in zip(counts, counts[1:])):
        raise RuntimeError('%s: note counts do not rise with difficulty: %s' % (spec.id, counts))
    say(spec.id, 'chart: ' + ', '.join('%s %d (%.2f/s, gap >= %.2f s)' % (r['difficulty'], r['notes'], r['rate'],
                                                                             r['min_gap']) for r in rows))
    result = {'spec': spec, 'arr': arr, 'rows': rows}
    mp3_path = os.path.join(audios, spec.id + '.mp3')
    if do_render:
        result.update(render(spec.id, midi_path, os.path.join(work, spec.id + '.wav'), mp3_path,
                             arr.seconds(arr.final_tick)))
    if os.path.exists(mp3_path):
        duration = mp3_duration(mp3_path)
        last = max(r['last'] for r in rows)
        if last > duration - 1.0:
            raise RuntimeError('%s: last chart note at %.2f s, audio ends at %.2f s' % (spec.id, last, duration))
        result['duration'] = duration
    if songc:
        say(spec.id, 'encrypting the chart with songc')
        run([songc, 'encrypt', chart_path, os.path.join(audios, spec.id + '.bin')])
    say(spec.id, 'done in %.0f s' % (time.time() - started))
    return result


# [SECTION] Catalogue -------------------------------------------------------------------------------------------

def catalogue_entry(spec, duration):
    c = spec.catalogue
    # Every member is written so the file reads the same whatever defaults a reader has.
    return {
        'ID': spec.id,
        'Name': spec.name,
        'Path': spec.id,
        'Difficulty': c['Difficulty'],
        'Locked': c['Locked'],
        'Score': 0,
        'Star': 0,
        'Percent': 0,
        'Diamond': c['Diamond'],
        'Completed': False,
        'Tag': c.get('Tag', 'hidden'),
        'Category': 'all',
        'Background': -1,
        'MaxDuration': round(duration, 3),
        'BallFlyTimeDecreaseRate': c.get('BallFlyTimeDecreaseRate', 0.0),
        'BallAlignmentDuration': c.get('BallAlignmentDuration', 0.0),
        'BallFlyTimeMin': c.get('BallFlyTimeMin', 0.0),
        'BallFlyTimeMax': c.get('BallFlyTimeMax', 0.0),
        'BasketScale': c.get('BasketScale', 0.0),
        'ObstacleMax': c.get('ObstacleMax', 10),
        'ObstacleThrowDuration': c.get('ObstacleThrowDuration', 0.35),
    }


def write_catalogue(path, entries):
    text = json.dumps({'List': entries}, indent=2, ensure_ascii=False) + '\n'
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--seed', type=int, default=SEED, help='composition seed (default %(default)s)')
    parser.add_argument('--out', default=os.path.join(ROOT, 'resources'), help='resources folder')
    parser.add_argument('--work', default=os.path.join(ROOT, 'build', 'content'), help='folder for work files')
    parser.add_argument('--songs', help='comma-separated song ids (default: all)')
    parser.add_argument('--jobs', type=int, default=min(4, os.cpu_count() or 1), help='songs made at once')
    parser.add_argument('--songc', help='path of the songc tool (default: build/release or build/debug)')
    parser.add_argument('--no-render', action='store_true', help='compose and chart only; keep existing MP3s')
    parser.add_argument('--no-encrypt', action='store_true', help='leave the .bin files alone')
    args = parser.parse_args()

    specs = songs.all_songs()
    ids = [s.id for s in specs]
    if len(set(ids)) != len(ids):
        sys.exit('error: two songs share an id')
    chosen = specs
    if args.songs:
        wanted = args.songs.split(',')
        unknown = [w for w in wanted if w not in ids]
        if unknown:
            sys.exit('error: unknown song ids: %s (known: %s)' % (', '.join(unknown), ', '.join(ids)))
        chosen = [s for s in specs if s.id in wanted]
    tools = [] if args.no_render else ['fluidsynth', 'lame']
    missing = [t for t in tools if shutil.which(t) is None]
    if missing or (tools and not os.path.exists(SOUNDFONT)):
        sys.exit('error: missing %s; install fluidsynth, fluid-soundfont-gm and lame'
                 % ', '.join(missing or [SOUNDFONT]))
    songc = None
    if not args.no_encrypt:
        songc = find_songc(args.songc)
        if not songc:
            sys.exit('error: songc not found; build it (cmake --build --preset debug --target songc), pass --songc, '
                     'or use --no-encrypt')

    audios = os.path.join(args.out, 'Audios')
    os.makedirs(audios, exist_ok=True)
    os.makedirs(args.work, exist_ok=True)
    print('making %d songs with seed %d (%d at once)' % (len(chosen), args.seed, args.jobs), flush=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(make_song, s, args.seed, args.work, audios, songc, not args.no_render) for s in chosen]
        results = {}
        failed = False
        for spec, future in zip(chosen, futures):
            try:
                results[spec.id] = future.result()
            except Exception as e:  # noqa: BLE001  every song reports its own failure
                say(spec.id, 'error: %s' % e)
                failed = True
    if failed:
        sys.exit('error: some songs failed')

    missing = [s.id for s in specs if not os.path.exists(os.path.join(audios, s.id + '.mp3'))]
    if missing:
        print('catalogue not written: no MP3 yet for %s' % ', '.join(missing), flush=True)
        return
    entries = []
    for spec in specs:
        duration = results[spec.id]['duration'] if spec.id in results else mp3_duration(
            os.path.join(audios, spec.id + '.mp3'))
        entries.append(catalogue_entry(spec, duration))
    write_catalogue(os.path.join(args.out, 'Songs.json'), entries)

    print('\n%-22s %5s %5s %8s  %s' % ('song', 'BPM', 'meter', 'length', 'notes SE/E/N/A/SH'))
    total = 0
    for spec in specs:
        mp3 = os.path.join(audios, spec.id + '.mp3')
        total += os.path.getsize(mp3)
        r = results.get(spec.id)
        counts = '/'.join(str(row['notes']) for row in r['rows']) if r else '(not remade)'
        seconds = r['duration'] if r else mp3_duration(mp3)
        print('%-22s %5d %5s %5d:%02d  %s' % (spec.name, spec.bpm, spec.meter, seconds // 60, seconds % 60, counts))
    print('MP3 total %.1f MB; catalogue written to %s' % (total / 1e6, os.path.join(args.out, 'Songs.json')))


if __name__ == '__main__':
    main()
