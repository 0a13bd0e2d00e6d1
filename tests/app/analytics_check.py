#!/usr/bin/python3
"""Checks what a test collector received against the analytics files a game wrote. Usage:
analytics_check.py DATA_ANALYTICS_FOLDER EVENTS_FILE MODE [MAX_DUPLICATES]
MODE "exact": every engine and cloud line reached the collector once, in order, in batches, nothing else did.
MODE "at-least": every line reached it at least once; at most MAX_DUPLICATES arrived twice (the batch a kill
interrupted). Every mode: every line of every file is whole JSON."""
import glob
import json
import os
import sys

folder, events_file, mode = sys.argv[1], sys.argv[2], sys.argv[3]
max_duplicates = int(sys.argv[4]) if len(sys.argv) > 4 else 0


def fail(text):
    print('FAIL: ' + text)
    sys.exit(1)


def lines(path):
    with open(path) as f:
        text = f.read()
    if text and not text.endswith('\n'):
        fail(path + ' ends in a torn line')
    out = []
    for number, line in enumerate(text.splitlines(), 1):
        try:
            out.append(json.loads(line))
        except ValueError:
            fail('%s:%d is not whole JSON: %r' % (path, number, line[:80]))
    return out


def history(name):
    # Rotated files first, oldest first.
    paths = sorted(glob.glob(os.path.join(folder, name + '.jsonl.*')), key=lambda p: -int(p.rsplit('.', 1)[1]))
    return [e for p in paths + [os.path.join(folder, name + '.jsonl')] if os.path.exists(p) for e in lines(p)]


for path in glob.glob(os.path.join(folder, '*.jsonl*')):
    lines(path)
written = history('engine') + history('cloud')
batches = lines(events_file) if os.path.exists(events_file) else []
received = [e for batch in batches for e in batch]
if not written:
    fail('the game wrote no engine or cloud events')

key = lambda e: json.dumps({k: e[k] for k in ('time', 'destination', 'name', 'parameters')}, sort_keys=True)
seqs = [e['seq'] for e in received]
counts = {}
for e in received:
    counts[key(e)] = counts.get(key(e), 0) + 1
missing = [e for e in written if key(e) not in counts]
if missing:
    fail('%d written events never reached the collector, first %s' % (len(missing), key(missing[0])))
extra = set(counts) - set(key(e) for e in written)
if extra:
    fail('the collector got %d events no file shows' % len(extra))
twice = sum(1 for c in counts.values() if c > 1)
if mode == 'exact':
    if twice:
        fail('%d events arrived more than once' % twice)
    if seqs != sorted(seqs):
        fail('events arrived out of order')
    if len(batches) >= len(received):
        fail('one event per request: %d requests for %d events' % (len(batches), len(received)))
elif twice > max_duplicates:
    fail('%d events arrived twice; at most one batch (%d) may' % (twice, max_duplicates))
names = set(e['name'] for e in written)
print('ok: %d events in %d batches (%d names, %d arrived twice)' % (len(received), len(batches), len(names), twice))
