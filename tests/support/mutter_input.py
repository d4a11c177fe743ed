#!/usr/bin/python3
"""A pointer and a keyboard on mutter's remote desktop interface (the test's session bus), as a
player's hands: mutter takes them as real input, with its own focus rules.

    mutter_input.py <step>...
      at:X,Y       the pointer to X,Y of the screen (mutter clamps a long move to the corner)
      click        the left button, pressed and let go
      alt:KEY      Alt with a letter key (y, n)
      super:KEY    the Super key with a letter key (h: minimise)
      sleep:S      a pause of S seconds
      until:REGEX  waits up to 5 s for a line of mutter's log (the file in H_COMPOSITOR_LOG)
                   written since this call began that matches the pattern, then goes on
The session ends with the program, so all steps go in one call."""

import os
import re
import sys
import time

from gi.repository import Gio, GLib

KEYS = {"y": 21, "n": 49, "h": 35}  # evdev key codes
ALT, SUPER, SHIFT = 56, 125, 42
BUTTON_LEFT = 0x110
SESSION = "org.gnome.Mutter.RemoteDesktop.Session"
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(path, interface, method, args=None):
    return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method, args, None,
                         Gio.DBusCallFlags.NONE, 10000, None)


session = call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
               "CreateSession").unpack()[0]
call(session, SESSION, "Start")


def key(code, down):
    call(session, SESSION, "NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, down)))


def chord(modifier, letter):
    key(modifier, True)
    key(KEYS[letter], True)
    key(KEYS[letter], False)
    key(modifier, False)


LOG = os.environ.get("H_COMPOSITOR_LOG", "")
log_start = os.path.getsize(LOG) if LOG else 0


def logged(pattern, timeout=5.0):
    """True once a line written to the log since the start matches; False after the timeout."""
    end = time.monotonic() + timeout
    while LOG:
        with open(LOG, "rb") as f:
            f.seek(log_start)
            if re.search(pattern, f.read().decode(errors="replace"), re.MULTILINE):
                return True
        if time.monotonic() > end:
            return False
        time.sleep(0.05)
    return False


# The virtual keyboard comes to be with its first key: a Shift tap, before the keys that count;
# the game has it once mutter tells it of a seat with a keyboard.
key(SHIFT, True)
key(SHIFT, False)
if not logged(r"-> wl_seat@\d+\.capabilities\([2367]\)"):
    time.sleep(0.5)
for step in sys.argv[1:]:
    kind, _, arg = step.partition(":")
    if kind == "at":
        x, y = (float(v) for v in arg.split(","))
        call(session, SESSION, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (-1e5, -1e5)))
        call(session, SESSION, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (x, y)))
    elif kind == "click":
        call(session, SESSION, "NotifyPointerButton", GLib.Variant("(ib)", (BUTTON_LEFT, True)))
        call(session, SESSION, "NotifyPointerButton", GLib.Variant("(ib)", (BUTTON_LEFT, False)))
    elif kind == "alt":
        chord(ALT, arg)
    elif kind == "super":
        chord(SUPER, arg)
    elif kind == "sleep":
        time.sleep(float(arg))
    elif kind == "until":
        logged(arg)
    else:
        sys.exit("unknown step " + step)
    time.sleep(0.1)
time.sleep(0.3)
call(session, SESSION, "Stop")
