#!/usr/bin/env python3
"""Writes resources/horlane-chime.wav, the alarm's own sound: two soft bell notes.

The file is committed; run this only to change the sound. Standard library only, and the
output is the same byte for byte on every run.
"""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
NOTES = [  # (start s, frequency Hz, length s)
    (0.00, 784.0, 0.9),  # G5
    (0.45, 659.3, 1.1),  # E5
]
LENGTH = 1.6
PEAK = 0.5
# A bell's partials: the note, its octave and a little of the twelfth.
PARTIALS = [(1.0, 1.0), (2.0, 0.35), (3.0, 0.12)]


def sample(t):
    v = 0.0
    for start, freq, length in NOTES:
        u = t - start
        if u < 0 or u > length:
            continue
        attack = min(1.0, u / 0.005)
        decay = math.exp(-u * 4.0)
        tail = min(1.0, (length - u) / 0.05)  # no click where the note stops
        for mult, amp in PARTIALS:
            v += amp * attack * decay * tail * math.sin(2 * math.pi * freq * mult * u)
    return v


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else (
        Path(__file__).resolve().parent.parent / "resources" / "horlane-chime.wav")
    raw = [sample(i / RATE) for i in range(int(LENGTH * RATE))]
    scale = PEAK / max(abs(v) for v in raw)
    frames = b"".join(struct.pack("<h", round(v * scale * 32767)) for v in raw)
    with wave.open(str(out), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


if __name__ == "__main__":
    main()
