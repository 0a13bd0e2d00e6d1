#!/usr/bin/python3
"""Makes the small MP3 fixtures of the audio tests (run by hand; the outputs are committed).

click_44k_stereo.mp3  2.0 s, 44100 Hz stereo: silence with 5 ms clicks at 0.5, 1.0 and 1.5 s on the left
                      channel only, so tests can see gapless alignment and channel order.
tone_22k_mono.mp3     1.0 s, 22050 Hz mono: a 441 Hz sine at half scale.
tone_48k_stereo.mp3   1.5 s, 48000 Hz stereo: 1500 Hz sine (left) and 3000 Hz sine (right), half scale.
plucks_44k_stereo.mp3 4.0 s, 44100 Hz stereo: seven decaying plucks (a tone with harmonics) every 0.5 s from
                      0.5 s, each ringing on under the next, over a faint noise floor: something an onset detector should find exactly.
"""
import math, os, random, struct, subprocess, tempfile, wave

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, rate, channels, frames):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(b"".join(struct.pack("<" + "h" * channels, *[int(max(-1, min(1, v)) * 32767) for v in f]) for f in frames))
        mode = "m" if channels == 1 else "s"
        # lame would pick a lower rate for a low bit rate by itself; the tests need the rate they asked for.
        subprocess.run(["lame", "--quiet", "-m", mode, "-b", "128", "--resample", str(rate / 1000), wav,
                        os.path.join(HERE, name)], check=True)


def clicks():
    rate = 44100
    out = []
    for n in range(2 * rate):
        t = n / rate
        left = 0.0
        for at in (0.5, 1.0, 1.5):
            if at <= t < at + 0.005:
                left = 0.8 * math.sin(2 * math.pi * 2000 * (t - at))
        out.append((left, 0.0))
    write("click_44k_stereo.mp3", rate, 2, out)


def tone_mono():
    rate = 22050
    write("tone_22k_mono.mp3", rate, 1, [(0.5 * math.sin(2 * math.pi * 441 * n / rate),) for n in range(rate)])


def tone_stereo():
    rate = 48000
    write("tone_48k_stereo.mp3", rate, 2,
          [(0.5 * math.sin(2 * math.pi * 1500 * n / rate), 0.5 * math.sin(2 * math.pi * 3000 * n / rate)) for n in range(rate * 3 // 2)])


def plucks():
    rate = 44100
    noise = random.Random(5)
    out = []
    for n in range(4 * rate):
        t = n / rate
        v = noise.uniform(-0.003, 0.003)
        for i in range(7):
            at = 0.5 + 0.5 * i
            if at <= t:
                f = [220.0, 330.0, 262.0, 392.0, 294.0, 440.0, 247.0][i]
                d = t - at
                v += 0.5 * math.exp(-d * 12) * sum(math.sin(2 * math.pi * f * k * d) / k for k in (1, 2, 3))
        out.append((v, v * 0.8))
    write("plucks_44k_stereo.mp3", rate, 2, out)


if __name__ == "__main__":
    plucks()
    clicks()
    tone_mono()
    tone_stereo()
