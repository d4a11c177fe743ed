#!/usr/bin/env python3
"""Where a picture stands, pixel for pixel, in a screenshot; both binary PPM files (P6).

    find_picture.py <screenshot.ppm> <picture.ppm>...
Prints "<picture> <x> <y>" for the first picture found and exits 0; exits 1 when none is there."""

import sys


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("%s is no 8-bit binary PPM" % path)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + width * height * 3]
    return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def find(screen, picture):
    sw, sh, srows = screen
    pw, ph, prows = picture
    first = prows[0]
    for y in range(sh - ph + 1):
        x = srows[y].find(first)
        while x >= 0:
            if x % 3 == 0 and all(srows[y + k][x:x + pw * 3] == prows[k] for k in range(ph)):
                return x // 3, y
            x = srows[y].find(first, x + 1)
    return None


screen = read_ppm(sys.argv[1])
for path in sys.argv[2:]:
    at = find(screen, read_ppm(path))
    if at is not None:
        print(path, *at)
        sys.exit(0)
sys.exit(1)
