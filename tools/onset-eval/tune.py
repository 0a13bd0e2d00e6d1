#!/usr/bin/python3
"""Tries settings of the game's onset detector on the development clips: renders them as evaluate.py does
(kept between runs), runs onset-tune once for every settings line given and prints, for each, the mean F, the
mean of the clips' gaps to the best plain aubio method on them, the clips more than 0.02 below it, and the
change from the first line per clip with --clips.

    /usr/bin/python3 tools/onset-eval/tune.py --tool build/release/tools/onset-eval/onset-tune \\
        '' 'hitWeight=0.2' 'hitWeight=0.3 echoRatio=0.1'

The held-out clips are not reachable from here, by design: settings are chosen on development clips only.
"""

import argparse
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import clips  # noqa: E402
import evaluate  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--tool', required=True, help='the onset-tune executable')
    parser.add_argument('--work', default='/tmp/tumbleroo-onset-eval', help='folder for the rendered clips')
    parser.add_argument('--tolerance', type=float, default=0.050)
    parser.add_argument('--clips', action='store_true', help='print every clip\'s F for every line')
    parser.add_argument('--only', default='', help='comma-separated substrings: just the clips whose name has one')
    parser.add_argument('settings', nargs='*', default=[''], help='settings lines ("name=value ..."; "" = defaults)')
    args = parser.parse_args()
    folder = os.path.join(args.work, 'development')
    os.makedirs(folder, exist_ok=True)
    cases = clips.DEVELOPMENT
    if args.only:
        cases = [c for c in cases if any(part in c.name for part in args.only.split(','))]
    prepared = evaluate.prepare(folder, cases)
    aubio = evaluate.aubio_results(prepared, args.tolerance)
    best = {case.name: max(f for _, _, f in aubio[case.name].values()) for case, _, _, _ in prepared}
    lines = args.settings or ['']
    out = subprocess.run([args.tool] + [mp3 for _, mp3, _, _ in prepared], input='\n'.join(lines) + '\n',
                         capture_output=True, text=True, check=True).stdout
    found = {}
    for row in out.splitlines():
        index, mp3, times = row.split('\t')
        found[(int(index), mp3)] = [float(t) for t in times.split(',') if t]
    table = []
    for i, line in enumerate(lines):
        scores = {case.name: evaluate.score(truth, found[(i, mp3)], args.tolerance)
                  for case, mp3, truth, _ in prepared}
        table.append(scores)
        f = statistics.mean(s[2] for s in scores.values())
        gaps = {n: scores[n][2] - best[n] for n in scores}
        below = sorted((g, n) for n, g in gaps.items() if g < -0.02)
        print(f'[{i}] F {f:.4f}  gap mean {statistics.mean(gaps.values()):+.4f}  below: {len(below)} '
              f'(sum {sum(g for g, _ in below):+.3f})  {line or "(defaults)"}')
        print('      ' + ', '.join(f'{n} {g:+.3f}' for g, n in below))
    if args.clips:
        width = max(len(case.name) for case, _, _, _ in prepared)
        for case, _, truth, _ in prepared:
            n = case.name
            print(f'{n:<{width}} aubio {best[n]:.3f} ' + ' '.join(
                f'{t[n][2]:.3f}(P{t[n][0]:.2f} R{t[n][1]:.2f})' for t in table))


if __name__ == '__main__':
    main()
