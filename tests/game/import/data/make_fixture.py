#!/usr/bin/python3
"""Makes the import tests' song (run by hand; the output is committed).

plucks_12s.mp3  12 s, 22050 Hz mono at 32 kbit/s: a decaying pluck every half second from 0.5 s, long enough to
                be charted as a song of the player's own and small enough to keep in the tree.
"""
import math, os, random, struct, subprocess, tempfile, wave

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    rate = 22050
    noise = random.Random(5)
    notes = [220.0, 330.0, 262.0, 392.0, 294.0, 440.0, 247.0]
    frames = []
    for n in range(12 * rate):
        t = n / rate
        v = noise.uniform(-0.003, 0.003)
        beat = int((t - 0.5) / 0.5)
        for i in (beat - 1, beat):
            at = 0.5 + 0.5 * i
            if i >= 0 and at <= t:
                d = t - at
                f = notes[i % len(notes)]
                v += 0.5 * math.exp(-d * 12) * sum(math.sin(2 * math.pi * f * k * d) / k for k in (1, 2, 3))
        frames.append(struct.pack("<h", int(max(-1, min(1, v)) * 32767)))
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(b"".join(frames))
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "32", "--resample", "22.05", wav,
                        os.path.join(HERE, "plucks_12s.mp3")], check=True)


if __name__ == "__main__":
    main()
