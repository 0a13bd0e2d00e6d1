"""Checks the command-line contract of songc that scripts rely on: help, version, exit codes (1 for a failure at
work, 2 for a usage error), one-line errors, nothing written on a failed decrypt, byte-for-byte repeatable
encryption, and the key-material override.

usage: python3 songc_contract.py SONGC WORKDIR VERSION
"""
import json
import os
import shutil
import struct
import subprocess
import sys
from pathlib import Path

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(tool, *args, env=None):
    # The bound turns a tool that blocks (on a FIFO, say) into a failed check instead of a hung suite.
    try:
        return subprocess.run([tool, *args], capture_output=True, text=True, env=env, timeout=30)
    except subprocess.TimeoutExpired:
        return subprocess.CompletedProcess([tool, *args], -1, "", f"songc {' '.join(args)} did not end\n(timed out)")


def check_failure(result, what, code=1):
    lines = result.stderr.splitlines()
    check(result.returncode == code, f"{what}: exit {result.returncode}, expected {code}")
    check(len(lines) == 1 and lines[0].startswith("error: "), f"{what}: stderr {result.stderr!r} is not one error line")
    check(result.stdout == "", f"{what}: printed {result.stdout!r}")


def small_midi():
    def track(body):
        return b"MTrk" + struct.pack(">I", len(body)) + body
    conductor = track(bytes([0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0, 0xFF, 0x2F, 0]))
    notes = track(bytes([0, 0x90, 60, 100, 0x83, 0x60, 60, 0, 0, 0x90, 103, 90, 10, 0x80, 103, 0, 0, 0xFF, 0x2F, 0]))
    return b"MThd" + struct.pack(">IHHH", 6, 1, 2, 480) + conductor + notes


def main():
    tool, work, version = sys.argv[1], Path(sys.argv[2]), sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)  # an output left by an earlier run must not count
    work.mkdir(parents=True)
    midi = work / "small.mid"
    midi.write_bytes(small_midi())
    stored = work / "small.bin"

    for args in (["--help"], ["notes", "--help"], ["inspect", "--help"], ["encrypt", "--help"], ["decrypt", "--help"]):
        result = run(tool, *args)
        check(result.returncode == 0 and "usage: songc" in result.stdout, f"songc {' '.join(args)} gives no usage")
    result = run(tool, "--version")
    check(result.returncode == 0 and result.stdout == f"songc {version}\n", f"songc --version prints {result.stdout!r}")

    # Usage errors: one error line and exit 2, before any file is touched.
    for args, what in ((["nosuch"], "an unknown command"), ([], "no command"), (["--bogus"], "an unknown option"),
                       (["notes", "--bogus", str(midi)], "an unknown option of a command"),
                       (["notes", "--difficulty", "0"], "notes without a FILE"),
                       (["notes", str(midi)], "notes without --difficulty"),
                       (["notes", "--difficulty"], "--difficulty without its value"),
                       (["encrypt", str(midi)], "encrypt without OUT"),
                       (["inspect", str(midi), str(midi)], "inspect of two files")):
        check_failure(run(tool, *args), what, code=2)

    check(run(tool, "encrypt", str(midi), str(stored)).returncode == 0, "encrypt failed")
    first = stored.read_bytes()
    check(run(tool, "encrypt", str(midi), str(stored)).returncode == 0 and stored.read_bytes() == first,
          "encrypting again gave other bytes")
    check(len(first) % 16 == 0 and len(first) > len(small_midi()), "the content file is not whole padded blocks")

    result = run(tool, "notes", "--difficulty", "0", str(stored))
    check(result.returncode == 0 and result.stderr == "", f"notes failed: {result.stderr}")
    notes = json.loads(result.stdout)["notes"] if result.returncode == 0 else []
    check(notes == [{"timeAppear": 0, "duration": 0.5, "nodeID": 60, "type": "Multi", "stringIndex": 0, "noteOrder": 0}],
          f"SuperEasy notes are {notes}")
    easy = run(tool, "notes", "--difficulty", "Easy", str(midi))
    check(easy.returncode == 0 and json.loads(easy.stdout)["notes"][0]["nodeID"] == 103, "key 103 is not an Easy note")

    inspect = run(tool, "inspect", str(stored))
    for needle in ("content file", "multi track (1), 2 tracks", "480 ticks per quarter note", "500000 us per quarter note",
                   "SuperEasy", "keys outside every band (counted as Easy): 103"):
        check(needle in inspect.stdout, f"inspect does not show {needle!r}:\n{inspect.stdout}")

    damaged = work / "damaged.bin"
    damaged.write_bytes(first[:-5])
    out = work / "out.mid"
    check_failure(run(tool, "notes", "--difficulty", "0", str(damaged)), "notes of a cut content file")
    check_failure(run(tool, "decrypt", str(damaged), str(out)), "decrypt of a cut content file")
    check(not out.exists(), "a failed decrypt wrote its output")
    garbage = work / "garbage.bin"
    garbage.write_bytes(bytes(range(64)))
    check_failure(run(tool, "decrypt", str(garbage), str(out)), "decrypt of a foreign file")
    check(not out.exists(), "a failed decrypt wrote its output")
    check_failure(run(tool, "notes", "--difficulty", "7", str(midi)), "an unknown difficulty", code=2)
    check_failure(run(tool, "notes", "--difficulty", "0", str(work / "missing.mid")), "a missing file")
    check_failure(run(tool, "encrypt", str(damaged), str(work / "never.bin")), "encrypting what is not MIDI")
    check_failure(run(tool, "inspect", str(damaged)), "inspect of a cut content file")
    broken = work / "broken.mid"
    broken.write_bytes(small_midi()[:-3])
    result = run(tool, "notes", "--difficulty", "0", str(broken))
    check_failure(result, "notes of a cut MIDI file")
    check("Midi Failed to Load!" in result.stderr, f"the reader's failure is not named: {result.stderr!r}")

    # Inputs that are not regular files are refused unread: a FIFO without a writer would block the reader.
    fifo = work / "pipe.bin"
    os.mkfifo(fifo)
    for args, what in ((["notes", "--difficulty", "0", str(fifo)], "notes of a FIFO"),
                       (["inspect", str(fifo)], "inspect of a FIFO"),
                       (["encrypt", str(fifo), str(work / "never.bin")], "encrypting a FIFO"),
                       (["decrypt", "/dev/zero", str(out)], "decrypting a device"),
                       (["inspect", str(work)], "inspect of a folder")):
        result = run(tool, *args)
        check_failure(result, what)
        check("not a regular file" in result.stderr or "folder" in result.stderr, f"{what}: no reason in {result.stderr!r}")
    check(not (work / "never.bin").exists() and not out.exists(), "a refused input wrote an output")

    # An output into a folder that does not exist is an error; songc makes no folders.
    for args, what in ((["encrypt", str(midi), str(work / "nofolder" / "x.bin")], "encrypt into a missing folder"),
                       (["decrypt", str(stored), str(work / "nofolder" / "x.mid")], "decrypt into a missing folder")):
        result = run(tool, *args)
        check_failure(result, what)
        check("nofolder" in result.stderr, f"{what}: the folder is not named in {result.stderr!r}")
    check(not (work / "nofolder").exists(), "songc made a folder for its output")

    check(run(tool, "decrypt", str(stored), str(out)).returncode == 0 and out.read_bytes() == small_midi(),
          "decrypt did not give the MIDI file back")

    # Other key material from the environment: a different file that only the same material opens.
    env = dict(os.environ, TUMBLEROO_CONTENT_PASSPHRASE="another passphrase", TUMBLEROO_CONTENT_SALT="0011223344556677")
    other = work / "other.bin"
    check(run(tool, "encrypt", str(midi), str(other), env=env).returncode == 0, "encrypt with other key material failed")
    check(other.read_bytes() != first, "other key material gave the same file")
    check(run(tool, "notes", "--difficulty", "0", str(other), env=env).returncode == 0, "other key material does not open its file")
    result = run(tool, "notes", "--difficulty", "0", str(other))
    check_failure(result, "the built-in key material on another file")
    check("another passphrase" not in result.stderr, "the passphrase was printed")
    check_failure(run(tool, "encrypt", str(midi), str(other), env=dict(os.environ, TUMBLEROO_CONTENT_SALT="xyz")),
                  "a malformed salt")

    if failures:
        print("\n".join(failures))
        return 1
    print("songc contract: help, exit codes, one-line errors, repeatable encryption and key override all hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
