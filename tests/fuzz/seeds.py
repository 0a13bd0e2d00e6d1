"""Writes one fuzzer's seeds. usage: seeds.py KIND OUTDIR, KIND one of content, content_decrypt, mp3, document.

content: small MIDI files that reach every kind of event the reader knows; content_decrypt: the same behind the
harness's mode and difficulty bytes; mp3: the decoder's test files and a frame whose header lies about its length;
document: the shipped catalogues, a profile, a tuning document and note cache texts."""
import struct
import sys
from pathlib import Path


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track(*events):
    body = b"".join(vlq(delta) + bytes(data) for delta, data in events)
    return b"MTrk" + struct.pack(">I", len(body)) + body


def midi(tracks, division=480, fmt=1):
    return b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division) + b"".join(tracks)


EOT = (0, [0xFF, 0x2F, 0x00])
SEEDS = {
    "two_tracks.mid": midi([
        track((0, [0xFF, 0x03, 4, *b"song"]), (0, [0xFF, 0x51, 3, 0x07, 0xA1, 0x20]), (0, [0xFF, 0x58, 4, 4, 2, 24, 8]), EOT),
        track((0, [0x90, 60, 100]), (480, [60, 0]), (0, [0x90, 72, 90]), (87, [0x80, 72, 0]), (0, [0xC9, 5]),
              (10, [0x99, 36, 100]), (10, [0x89, 36, 0]), EOT),
    ]),
    "every_kind.mid": midi([
        track((0, [0xFF, 0x00, 2, 0, 1]), (0, [0xFF, 0x01, 1, *b"t"]), (0, [0xFF, 0x02, 1, *b"c"]),
              (0, [0xFF, 0x04, 1, *b"i"]), (0, [0xFF, 0x05, 1, *b"l"]), (0, [0xFF, 0x06, 1, *b"m"]),
              (0, [0xFF, 0x07, 1, *b"q"]), (0, [0xFF, 0x20, 1, 3]), (0, [0xFF, 0x54, 5, 1, 2, 3, 4, 5]),
              (0, [0xFF, 0x59, 2, 0, 0]), (0, [0xFF, 0x7F, 3, 0, 0, 0x41]), (0, [0xFF, 0x60, 1, 9]),
              (0, [0xF0, 3, 0x7E, 0x01, 0xF7]), (0, [0xF7, 2, 0xF8, 0xFA]), (0, [0xF4, 1, 0xF7]),
              (1, [0xA0, 60, 10]), (1, [0xB0, 7, 100]), (1, [0xD0, 20]), (1, [0xE0, 0, 64]), (1, [0xC0, 3]),
              (1, [0x90, 100, 64]), (96, [0x90, 100, 0]), EOT),
        track((0, [0x91, 62, 1]), (0, [62, 0]), (0, [0x92, 125, 1]), (200, [0x82, 125, 0]), EOT),
    ], division=96),
    "single_track.mid": midi([track((0, [0x90, 64, 70]), (100, [0x80, 64, 0]), (0, [0x90, 120, 70]), (100, [120, 0]), EOT)], fmt=0),
    "empty.mid": midi([]),
}

ROOT = Path(__file__).resolve().parents[2]


def mp3_seeds():
    seeds = {p.name: p.read_bytes() for p in sorted((ROOT / "tests/engine/audio/data").glob("*.mp3"))}
    # The first frame's "Info" header claims four billion frames: the length the decoder is told is a lie.
    tone = bytearray(seeds["tone_22k_mono.mp3"])
    at = tone.find(b"Info") + 8
    tone[at:at + 4] = b"\xff\xff\xff\xf0"
    seeds["lying_length.mp3"] = bytes(tone)
    return seeds


def document_seeds():
    seeds = {name: (ROOT / "resources" / name).read_bytes() for name in ("Songs.json", "BallShop.json")}
    seeds["profile.json"] = (
        b'{"RewardProgressCount":1,"Diamond":250,"LastSongId":"pixel_rush","BallID":"tennis","FirstLaunch":false,'
        b'"Songs":[{"ID":"pixel_rush","Locked":false,"Score":12,"Star":2,"Percent":0.5,"Category":"all"}],'
        b'"ShopBalls":[{"ID":"tennis","Style":1,"Locked":false}]}')
    seeds["game_config.json"] = (
        b'{"Ads":{"DelayBeforeFirstFS":30.0,"MaxFailBetweenFS":1,"FreeFSWhenUnlockBall":false},'
        b'"Life":{"Max":3,"ComboBonus":9999,"DelayBonus":5.0},"Challenge":{"BallFlyTimeMin":1.0,"BombMax":2},'
        b'"General":{"UsePauseButton":true,"UseAutoSearch":false}}')
    seeds["notes.dat"] = b"0.5,1.25,2,1e-05,3.1415927,"
    seeds["empty.dat"] = b""
    return seeds


kind, out = sys.argv[1], Path(sys.argv[2])
if kind == "content":
    chosen = SEEDS
elif kind == "content_decrypt":
    # Mode 1 (encrypted by the harness, then the whole path) at each file's difficulty byte.
    chosen = {f"{d}_{name}": bytes([1, d]) + data for name, data in SEEDS.items() for d in range(5)}
elif kind == "mp3":
    chosen = mp3_seeds()
elif kind == "document":
    chosen = document_seeds()
else:
    sys.exit(f"seeds.py: unknown kind {kind!r}")
out.mkdir(parents=True, exist_ok=True)
for name, data in chosen.items():
    (out / name).write_bytes(data)
