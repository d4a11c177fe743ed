#!/usr/bin/python3
"""A braille display for brltty's virtual driver (vr), as a test's own: it connects to the
driver's socket, tells it its size, and writes each line the driver shows on it to a file, one
line each, as the text (the driver's Visual line, with its padding cut) followed by a tab and the
cells' dots, whenever the text changes (the cursor's blinking alone writes nothing). What a
screen reader writes through BrlAPI is what stands here.
Usage: braille_display.py <driver socket> <cells> <output file>"""

import socket
import sys
import time

path, cells, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
for _ in range(300):
    try:
        sock.connect(path)
        break
    except OSError:
        time.sleep(0.1)
else:
    sys.exit("brltty's virtual driver did not listen on " + path)
sock.sendall(f"cells {cells}\n".encode())


def unquote(word):
    """A string of the driver's protocol: in double quotes, \\\\, \\" and \\Xhh escaped."""
    body, text, i = word[1:-1], [], 0
    while i < len(body):
        if body[i] == "\\" and i + 1 < len(body):
            if body[i + 1] in "Xx":
                text.append(chr(int(body[i + 2:i + 4], 16)))
                i += 4
                continue
            text.append(body[i + 1])
            i += 2
            continue
        text.append(body[i])
        i += 1
    return "".join(text)


visual, shown = None, None
with open(out, "w", encoding="utf-8", buffering=1) as log:
    for raw in sock.makefile("rb"):
        line = raw.decode("utf-8", errors="replace").rstrip("\r\n")
        command, _, rest = line.partition(" ")
        if command == "Visual":
            visual = unquote(rest.strip()).rstrip()
        elif command == "Braille" and visual is not None and visual != shown:
            # The driver sends the text first, then the dots of the same window.
            log.write(f"{visual}\t{unquote(rest.strip())}\n")
            shown = visual
