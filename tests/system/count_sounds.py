#!/usr/bin/env python3
"""Counts the sounds in a raw recording (signed 16-bit little-endian, mono): stretches louder
than a faint hiss, apart from the next by at least a fifth of a second of quiet.

    count_sounds.py <recording> [rate]   prints: <count> followed by each sound's start and length in ms"""

import array
import sys

path = sys.argv[1]
rate = int(sys.argv[2]) if len(sys.argv) > 2 else 44100
raw = open(path, "rb").read()
samples = array.array("h")
samples.frombytes(raw[: len(raw) // 2 * 2])
if sys.byteorder != "little":
    samples.byteswap()

window = rate // 100  # 10 ms
loud_level = 300      # of 32767
quiet_windows = 20    # 200 ms

sounds = []
start = end = None
quiet = 0
for k in range(0, len(samples), window):
    chunk = samples[k:k + window]
    loud = max(abs(min(chunk)), abs(max(chunk))) > loud_level
    if loud:
        if start is None:
            start = k
        end = k + len(chunk)
        quiet = 0
    elif start is not None:
        quiet += 1
        if quiet >= quiet_windows:
            sounds.append((start, end))
            start = None
if start is not None:
    sounds.append((start, end))
print(len(sounds), " ".join("%d+%d" % (s * 1000 // rate, (e - s) * 1000 // rate) for s, e in sounds))
