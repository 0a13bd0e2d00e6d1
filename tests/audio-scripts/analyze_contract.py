#!/usr/bin/python3
"""songc analyze from the outside: what it prints, where, and its exit codes.

    analyze_contract.py SONGC DATA_DIR WORK_DIR
"""
import os
import subprocess
import sys


def run(*args):
    return subprocess.run([SONGC, 'analyze', *args], capture_output=True, text=True, timeout=60)


def check(condition, what):
    if not condition:
        print('FAILED: ' + what)
        sys.exit(1)


SONGC, DATA, WORK = sys.argv[1:4]
os.makedirs(WORK, exist_ok=True)
plucks = os.path.join(DATA, 'plucks_44k_stereo.mp3')

# A song: the cache text alone on stdout, every time followed by a comma, nothing on stderr.
done = run(plucks)
check(done.returncode == 0, 'exit 0 for an MP3 file')
check(done.stdout.endswith(','), 'the text ends with a comma (no newline when not a terminal)')
times = [float(t) for t in done.stdout.split(',')[:-1]]
check(len(times) >= 7 and times == sorted(times), 'times in order, the seven plucks at least')
check(all(any(abs(t - (0.5 + 0.5 * i)) < 0.025 for t in times) for i in range(7)), 'a time at every pluck')
check(done.stderr == '', 'nothing on stderr without --progress')

# The progress bar goes to stderr only; stdout stays the same text.
shown = run('--progress', plucks)
check(shown.returncode == 0 and shown.stdout == done.stdout, '--progress leaves stdout alone')
check('100%' in shown.stderr, 'the bar reaches 100% on stderr')

# Not audio: one error line, exit 1, nothing on stdout; no file at all is a usage error, exit 2.
text = os.path.join(WORK, 'not-audio.mp3')
with open(text, 'w') as f:
    f.write('this is a text file, not MPEG audio\n' * 50)
for args, why, code in (([text], 'a text file', 1), ([os.path.join(WORK, 'missing.mp3')], 'a missing file', 1),
                        ([], 'no file', 2), ([plucks, plucks], 'two files', 2)):
    bad = run(*args)
    check(bad.returncode == code, f'exit {code} for {why}')
    check(bad.stdout == '', f'nothing on stdout for {why}')
    check(bad.stderr.startswith('error: ') and bad.stderr.count('\n') == 1, f'one error line for {why}')
check(run(text).stderr == f'error: {text}: not a playable MP3 (not MPEG audio)\n', 'the error names the file and why')
print('songc analyze keeps its contract')
