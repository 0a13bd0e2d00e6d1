#!/usr/bin/env python3
"""Checks what ships in resources/: the song catalogue, the ball list, and every song's audio and chart.

    check_shipped_content.py --songc PATH --resources DIR {catalogue|balls|charts}

catalogue: Songs.json has exactly the song record's members, unique ids and paths, both unlocked and locked songs
           (by diamonds and by video), and a MaxDuration that matches its MP3.
balls:     BallShop.json has exactly the ball record's members, at least twelve balls, "normal" unlocked.
charts:    every song's .bin loads through `songc inspect` and `songc notes`; note counts rise from SuperEasy to
           SuperHard; every note lies inside the song's audio, inside its band, in time order, 0.2 s or more apart.
Standard library only, so CI needs nothing beyond the build.
"""

import argparse
import json
import os
import re
import subprocess
import sys

SONG_FIELDS = {
    'ID': str, 'Name': str, 'Path': str, 'Difficulty': int, 'Locked': bool, 'Score': int, 'Star': int,
    'Percent': int, 'Diamond': int, 'Completed': bool, 'Tag': str, 'Category': str, 'Background': int,
    'MaxDuration': float, 'BallFlyTimeDecreaseRate': float, 'BallAlignmentDuration': float, 'BallFlyTimeMin': float,
    'BallFlyTimeMax': float, 'BasketScale': float, 'ObstacleMax': int, 'ObstacleThrowDuration': float,
}
BALL_FIELDS = {'ID': str, 'Style': int, 'Locked': bool}
NAMES = ('SuperEasy', 'Easy', 'Normal', 'Advanced', 'SuperHard')
BANDS = ((60, 64), (72, 76), (84, 88), (96, 102), (120, 124))
MIN_GAP = 0.2 - 1e-4          # the chart's playability floor, less float noise
BEST_BALLS = ('spider', 'frozen', 'watermelon')   # the shop singles these out, so they must exist


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def expect(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print('FAIL: ' + what, flush=True)
        return ok


def mp3_duration(path):
    """Playing time of a LAME-encoded MP3 as a gapless decoder delivers it: frames minus encoder delay and padding."""
    with open(path, 'rb') as f:
        data = f.read()
    bitrates = (0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320)
    rates = (44100, 48000, 32000)
    pos = 0
    if data[:3] == b'ID3':
        pos = 10 + ((data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9])
    frames = delay = padding = 0
    rate = None
    first = True
    while pos + 4 <= len(data):
        h = int.from_bytes(data[pos:pos + 4], 'big')
        if (h >> 21) & 0x7FF != 0x7FF or (h >> 19) & 3 != 3 or (h >> 17) & 3 != 1:
            raise ValueError('%s: not an MPEG-1 Layer III frame at byte %d' % (path, pos))
        rate = rates[(h >> 10) & 3]
        length = 144 * bitrates[(h >> 12) & 0xF] * 1000 // rate + ((h >> 9) & 1)
        if first:
            first = False
            side = 17 if (h >> 6) & 3 == 3 else 32
            frame = data[pos:pos + length]
            if frame[4 + side:8 + side] in (b'Info', b'Xing'):
                lame = frame.find(b'LAME')
                if lame >= 0:
                    d = frame[lame + 21:lame + 24]
                    delay = (d[0] << 4) | (d[1] >> 4)
                    padding = ((d[1] & 0xF) << 8) | d[2]
                pos += length
                continue
        frames += 1
        pos += length
    if rate is None:
        raise ValueError('%s: no MPEG audio frames' % path)
    return (frames * 1152 - delay - padding) / rate


def record_problems(record, fields):
    problems = []
    missing = [k for k in fields if k not in record]
    extra = [k for k in record if k not in fields]
    if missing:
        problems.append('missing ' + ', '.join(missing))
    if extra:
        problems.append('unknown ' + ', '.join(extra))
    for k, kind in fields.items():
        if k in record:
            value = record[k]
            ok = isinstance(value, kind) and not (kind is int and isinstance(value, bool))
            if kind is float:
                ok = isinstance(value, (int, float)) and not isinstance(value, bool)
            if not ok:
                problems.append('%s is %r, not %s' % (k, value, kind.__name__))
    return problems


def load_json(path, checks):
    try:
        with open(path, encoding='utf-8') as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        checks.expect(False, '%s does not load: %s' % (path, e))
        return None


def check_catalogue(args, checks):
    data = load_json(os.path.join(args.resources, 'Songs.json'), checks)
    if data is None or not checks.expect(isinstance(data.get('List'), list) and data['List'],
                                         'Songs.json has a non-empty "List"'):
        return
    songs = data['List']
    checks.expect(len(songs) >= 8, 'at least eight songs (%d)' % len(songs))
    for song in songs:
        problems = record_problems(song, SONG_FIELDS)
        checks.expect(not problems, 'song %s: %s' % (song.get('ID'), '; '.join(problems)))
    if checks.failed:
        return
    ids = [s['ID'] for s in songs]
    paths = [s['Path'] for s in songs]
    checks.expect(len(set(ids)) == len(ids), 'song IDs are unique')
    checks.expect(len(set(paths)) == len(paths), 'song paths are unique')
    checks.expect(not songs[0]['Locked'], 'the first song (started on the first launch) is unlocked')
    checks.expect(any(s['Locked'] and s['Diamond'] > 0 for s in songs), 'some songs are unlocked with diamonds')
    checks.expect(any(s['Locked'] and s['Diamond'] == 0 for s in songs), 'some songs are unlocked by a video')
    for s in songs:
        sid = s['ID']
        checks.expect(0 <= s['Difficulty'] <= 4, '%s: Difficulty %d is one of 0-4' % (sid, s['Difficulty']))
        checks.expect('all' in s['Category'] and 'my songs' not in s['Category'],
                      '%s: a catalogue song is in "all" and not among the imported "my songs"' % sid)
        checks.expect(re.fullmatch(r'[a-z0-9_]+', s['Path']) is not None,
                      '%s: Path %r is a plain file name' % (sid, s['Path']))
        checks.expect(s['Diamond'] >= 0 and s['Star'] == 0 and s['Percent'] == 0 and not s['Completed'],
                      '%s: no progress is shipped and prices are not negative' % sid)
        mp3 = os.path.join(args.resources, 'Audios', s['Path'] + '.mp3')
        if checks.expect(os.path.isfile(mp3), '%s: %s exists' % (sid, mp3)):
            length = mp3_duration(mp3)
            checks.expect(90 <= length <= 210, '%s: length %.1f s is 1.5-3.5 minutes' % (sid, length))
            checks.expect(abs(length - s['MaxDuration']) < 0.05,
                          '%s: MaxDuration %.3f matches the MP3 (%.3f s)' % (sid, s['MaxDuration'], length))
        checks.expect(os.path.isfile(os.path.join(args.resources, 'Audios', s['Path'] + '.bin')),
                      '%s: its .bin exists' % sid)


def check_balls(args, checks):
    data = load_json(os.path.join(args.resources, 'BallShop.json'), checks)
    if data is None or not checks.expect(isinstance(data.get('Balls'), list), 'BallShop.json has "Balls"'):
        return
    balls = data['Balls']
    for ball in balls:
        problems = record_problems(ball, BALL_FIELDS)
        checks.expect(not problems, 'ball %s: %s' % (ball.get('ID'), '; '.join(problems)))
    if checks.failed:
        return
    ids = [b['ID'] for b in balls]
    checks.expect(len(balls) >= 12, 'at least twelve balls (%d)' % len(balls))
    checks.expect(len(set(ids)) == len(ids), 'ball IDs are unique')
    normal = [b for b in balls if b['ID'] == 'normal']
    checks.expect(len(normal) == 1 and not normal[0]['Locked'], '"normal", the default ball, is there and unlocked')
    checks.expect(any(b['Locked'] for b in balls), 'some balls are left to win')
    checks.expect(all(b['Style'] >= 0 for b in balls), 'every Style indexes a template (not negative)')
    for best in BEST_BALLS:
        checks.expect(best in ids, 'the shop\'s featured ball "%s" is in the list' % best)


def songc(args, *arguments):
    result = subprocess.run([args.songc] + list(arguments), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True)
    return result.returncode, result.stdout, result.stderr.strip()


def inspect_counts(text):
    """The note count per difficulty from the summary table of `songc inspect`."""
    counts = {}
    for line in text.splitlines():
        m = re.match(r'^(%s)\s+(\d+)\s' % '|'.join(NAMES), line)
        if m:
            counts[m.group(1)] = int(m.group(2))
    return counts


def check_charts(args, checks):
    data = load_json(os.path.join(args.resources, 'Songs.json'), checks)
    if data is None:
        return
    for song in data.get('List', []):
        sid = song.get('ID')
        base = os.path.join(args.resources, 'Audios', str(song.get('Path')))
        if not checks.expect(os.path.isfile(base + '.bin') and os.path.isfile(base + '.mp3'),
                             '%s: .bin and .mp3 exist' % sid):
            continue
        length = mp3_duration(base + '.mp3')
        code, out, err = songc(args, 'inspect', base + '.bin')
        if not checks.expect(code == 0, '%s: songc inspect loads the chart (%s)' % (sid, err)):
            continue
        summary = inspect_counts(out)
        checks.expect(len(summary) == 5, '%s: songc inspect lists all five difficulties' % sid)
        counts = []
        for d, name in enumerate(NAMES):
            code, out, err = songc(args, 'notes', '--difficulty', str(d), base + '.bin')
            if not checks.expect(code == 0, '%s %s: songc notes loads (%s)' % (sid, name, err)):
                counts.append(-1)
                continue
            notes = json.loads(out)['notes']
            counts.append(len(notes))
            checks.expect(summary.get(name) == len(notes), '%s %s: inspect and notes agree on the count' % (sid, name))
            times = [n['timeAppear'] for n in notes]
            lo, hi = BANDS[d]
            checks.expect(all(0 < n['timeAppear'] and n['timeAppear'] + n['duration'] <= length for n in notes),
                          '%s %s: every note lies inside the %.2f s of audio (last at %.2f s)'
                          % (sid, name, length, max(times, default=0)))
            checks.expect(all(lo <= n['nodeID'] <= hi for n in notes), '%s %s: keys in %d-%d' % (sid, name, lo, hi))
            checks.expect(all(n['noteOrder'] == i for i, n in enumerate(notes)), '%s %s: noteOrder counts up' % (sid, name))
            gaps = [b - a for a, b in zip(times, times[1:])]
            checks.expect(all(g >= MIN_GAP for g in gaps),
                          '%s %s: notes in time order and at least 0.2 s apart (smallest gap %.3f s)'
                          % (sid, name, min(gaps, default=1.0)))
        checks.expect(all(b > a for a, b in zip(counts, counts[1:])),
                      '%s: note counts rise with difficulty %s' % (sid, counts))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--songc', required=True)
    parser.add_argument('--resources', required=True)
    parser.add_argument('check', choices=('catalogue', 'balls', 'charts'))
    args = parser.parse_args()
    checks = Checks()
    {'catalogue': check_catalogue, 'balls': check_balls, 'charts': check_charts}[args.check](args, checks)
    print('%d passed, %d failed' % (checks.passed, checks.failed))
    sys.exit(1 if checks.failed or not checks.passed else 0)


if __name__ == '__main__':
    main()
