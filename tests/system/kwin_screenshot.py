#!/usr/bin/env python3
"""Takes a picture of the whole screen from KWin's screenshot interface on the session bus, as a
PPM file (KWin lets a test take it with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1).

    kwin_screenshot.py <file.ppm>        exits 3 when KWin offers no screenshot (it needs OpenGL)"""

import os
import struct
import sys
import threading

from gi.repository import Gio, GLib

out = sys.argv[1]
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
read_end, write_end = os.pipe()
chunks = []


def drain():
    with os.fdopen(read_end, "rb") as pipe:
        while True:
            data = pipe.read(1 << 20)
            if not data:
                return
            chunks.append(data)


reader = threading.Thread(target=drain)
reader.start()
fds = Gio.UnixFDList.new()
index = fds.append(write_end)
os.close(write_end)
try:
    reply, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        "CaptureWorkspace", GLib.Variant("(a{sv}h)", ({}, index)), GLib.VariantType("(a{sv})"),
        Gio.DBusCallFlags.NONE, 20000, fds, None)
except GLib.Error as error:
    print("no screenshot from KWin:", error.message, file=sys.stderr)
    fds = None
    reader.join()
    sys.exit(3)
fds = None  # closes our copy of the write end, so that the reader sees the end
reader.join()
meta = reply.unpack()[0]
width, height, stride = meta["width"], meta["height"], meta["stride"]
data = b"".join(chunks)
rows = []
for y in range(height):
    row = data[y * stride:y * stride + width * 4]
    # QImage's 32-bit formats hold B, G, R, A in memory on a little-endian machine.
    rgb = bytearray(width * 3)
    rgb[0::3] = row[2::4]
    rgb[1::3] = row[1::4]
    rgb[2::3] = row[0::4]
    rows.append(bytes(rgb))
with open(out, "wb") as f:
    f.write(b"P6\n%d %d\n255\n" % (width, height))
    f.write(b"".join(rows))
print("%dx%d" % (width, height))
