#!/usr/bin/env python3
"""Synthesises the game's sound effects (standard library only) and encodes them with lame into resources/Sounds/.

Each effect is a few partials under an envelope, scaled so that its loudest 50 ms stay below the songs' average
level (TARGET_DB): an effect never sounds over the music, even at full effects volume. The MP3s are committed
(a few kilobytes each): the resources folder is the packaged assets as they stand, linked into the build and
installed whole, and the game reads MP3 already.

    tools/sounds/make_sounds.py            # writes resources/Sounds/*.mp3
    tools/sounds/make_sounds.py --out DIR
"""
import argparse
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TARGET_DB = -23.0      # loudest 50 ms window, RMS in dB of full scale; the shipped songs average about -20 dB
WINDOW = RATE // 20


def envelope(t, attack, decay):
    """A quick rise, then an exponential fall with time constant `decay`."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def tone(seconds, partials, attack=0.004, decay=0.08, sweep=0.0):
    """Sine partials [(frequency, amplitude)], the pitch gliding by `sweep` octaves over the sound."""
    n = int(seconds * RATE)
    out = []
    phases = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        glide = 2.0 ** (sweep * t / seconds)
        v = 0.0
        for k, (freq, amp) in enumerate(partials):
            phases[k] += 2.0 * math.pi * freq * glide / RATE
            v += amp * math.sin(phases[k])
        out.append(v * envelope(t, attack, decay))
    return out


def noise(seconds, decay, seed, lowpass=0.2):
    rng = random.Random(seed)
    out, y = [], 0.0
    for i in range(int(seconds * RATE)):
        y += lowpass * (rng.uniform(-1.0, 1.0) - y)
        out.append(y * envelope(i / RATE, 0.002, decay))
    return out


def mix(*layers):
    length = max(len(layer) for layer, _ in layers)
    out = [0.0] * length
    for layer, offset in layers:
        start = int(offset * RATE)
        for i, v in enumerate(layer):
            if start + i < length:
                out[start + i] += v
    return out


def pad(samples, seconds):
    return samples + [0.0] * max(0, int(seconds * RATE) - len(samples))


def loudest_db(samples):
    best = 1e-9
    for start in range(0, max(1, len(samples) - WINDOW), WINDOW // 4):
        part = samples[start:start + WINDOW]
        best = max(best, math.sqrt(sum(v * v for v in part) / max(1, len(part))))
    return 20.0 * math.log10(best)


def normalised(samples):
    gain = 10.0 ** ((TARGET_DB - loudest_db(samples)) / 20.0)
    fade = int(0.004 * RATE)           # no click at the end
    out = [v * gain for v in samples]
    for i in range(min(fade, len(out))):
        out[-1 - i] *= i / fade
    return out


def effects():
    star = mix((tone(0.22, [(1318.5, 1.0), (2637.0, 0.3)], decay=0.09), 0.0),
               (tone(0.40, [(1975.5, 1.0), (3951.0, 0.25)], decay=0.14), 0.07))
    diamond = mix((tone(0.16, [(1760.0, 1.0), (3520.0, 0.35)], decay=0.05, sweep=0.6), 0.0),
                  (tone(0.12, [(2637.0, 0.6)], decay=0.04), 0.04))
    hit = mix((tone(0.30, [(110.0, 1.0), (165.0, 0.5)], attack=0.002, decay=0.09, sweep=-0.8), 0.0),
              (noise(0.20, 0.05, seed=3, lowpass=0.35), 0.0))
    life_lost = mix((tone(0.22, [(523.3, 1.0), (1046.5, 0.2)], decay=0.12), 0.0),
                    (tone(0.45, [(392.0, 1.0), (784.0, 0.2)], decay=0.2, sweep=-0.25), 0.16))
    button = mix((tone(0.07, [(880.0, 1.0), (1320.0, 0.3)], attack=0.002, decay=0.018, sweep=0.4), 0.0))
    countdown = mix((tone(0.12, [(988.0, 1.0), (2964.0, 0.15)], attack=0.001, decay=0.03), 0.0),
                    (noise(0.03, 0.008, seed=5, lowpass=0.6), 0.0))
    # The score's count-up: eight soft ticks a loop of half a second, rising and falling a step, played looped.
    tick_a = tone(0.05, [(1568.0, 1.0)], attack=0.001, decay=0.012)
    tick_b = tone(0.05, [(1760.0, 1.0)], attack=0.001, decay=0.012)
    score_count = pad(mix(*[((tick_a if i % 2 == 0 else tick_b), i * 0.0625) for i in range(8)]), 0.5)
    return {
        "star": star, "diamond": diamond, "hit": hit, "life_lost": life_lost, "button": button,
        "countdown": countdown, "score_count": score_count,
    }


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "resources", "Sounds"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for name, samples in effects().items():
            wav = os.path.join(work, name + ".wav")
            mp3 = os.path.join(args.out, name + ".mp3")
            write_wav(wav, normalised(samples))
            # Constant 96 kbit/s mono, no ID3 tag: a few kilobytes, and the LAME header tells the decoder the
            # encoder's delay, so the sound starts on its first sample.
            subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "96", "--cbr", wav, mp3], check=True)
            print(f"{os.path.normpath(mp3)}: {os.path.getsize(mp3)} bytes, loudest 50 ms at {TARGET_DB:.0f} dB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
