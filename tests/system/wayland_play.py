#!/usr/bin/python3
"""Steps of play on the running game through its accessibility tree (the press actions of menu
entries, palette boxes, spaces and dialog buttons), for the Wayland desktop tests, where no
pointer can be driven on every compositor. Each step waits until the game has taken it.

    wayland_play.py <step>...
      board:N             Game > Board > N
      colour:C:SPACE      palette box C, then the space; waits until the space is told C
      colour-within:C:SPACE:S   the same, and fails unless the space turns C within S seconds
      press:SPACE         the space alone, without waiting (a refused or a losing click)
      palette:C           the palette box C alone
      plan:FILE           the colourings of a "plan moves" file, in order ("colour<TAB>space<TAB>score")
      dialog:CAPTION      waits for the dialog with that caption
      yes / no            the open dialog's accepting / refusing button; waits until it closed
      gone                waits until no end-of-game dialog is open
      wait:S              a pause of S seconds
      exit                Game > Exit
Exits 1 with a message on failure."""

import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)
CAPTIONS = ("Congratulations - You're A Winner!", "Sorry, You Lose!")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def safe(call, default=None):
    try:
        return call()
    except GLib.Error:
        return default


def children(node):
    out = []
    for i in range(safe(node.get_child_count, 0)):
        child = safe(lambda i=i: node.get_child_at_index(i))
        if child is not None:
            out.append(child)
    return out


def walk(node, depth=0):
    yield node
    if depth < 12:
        for child in children(node):
            yield from walk(child, depth + 1)


def name(node):
    return safe(node.get_name, "") or ""


def role(node):
    return safe(node.get_role)


def find(root, test):
    for node in walk(root):
        if test(node):
            return node
    return None


def wait_for(what, probe, timeout=20.0):
    end = time.monotonic() + timeout
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() > end:
            fail("gave up waiting for " + what)
        time.sleep(0.05)


def application():
    for app in children(Atspi.get_desktop(0)):
        if name(app).lower() == "pigmora":
            return app
    return None


def press(node):
    action = node.get_action_iface()
    names = [action.get_action_name(i).lower() for i in range(action.get_n_actions())] if action else []
    for wanted in ("press", "click", "activate"):
        if wanted in names:
            action.do_action(names.index(wanted))
            return
    fail("%r has no press action" % name(node))


def menu_entry(app, path):
    node = app
    for caption in path:
        node = find(node, lambda n, c=caption: role(n) in (Atspi.Role.MENU_ITEM, Atspi.Role.MENU)
                    and name(n).replace("&", "") == c)
        if node is None:
            fail("no menu entry " + " > ".join(path))
    return node


def main_window(app):
    return find(app, lambda n: role(n) == Atspi.Role.FRAME and name(n) == "Pigmora")


def board(app):
    """The board: the panel with the 64 spaces (the Board menu entry has the same name)."""
    return find(main_window(app), lambda n: name(n) == "Board" and safe(n.get_child_count, 0) == 64)


def space(app, space_name):
    board_node = wait_for("the board", lambda: board(app))
    node = next((c for c in children(board_node) if name(c) == space_name), None)
    if node is None:
        fail("no space " + space_name)
    return node


def palette(app, colour):
    node = find(main_window(app), lambda n: name(n) == colour and role(n) in (
        Atspi.Role.PUSH_BUTTON, Atspi.Role.RADIO_BUTTON, Atspi.Role.TOGGLE_BUTTON))
    if node is None:
        fail("no palette box " + colour)
    return node


def told(node, colour):
    return (safe(node.get_description, "") or "").startswith(colour + ".")


def open_dialog(app):
    for window in children(app):
        if name(window) in CAPTIONS:
            return window
    return None


def colour(app, c, space_name, within=None):
    press(palette(app, c))
    time.sleep(0.3)
    node = space(app, space_name)
    start = time.monotonic()
    press(node)
    wait_for("%s to turn %s" % (space_name, c), lambda: told(node, c), within or 10.0)
    return time.monotonic() - start


def button(app, prefix):
    dialog = wait_for("an end-of-game dialog", lambda: open_dialog(app))
    caption = name(dialog)
    node = find(dialog, lambda n: role(n) == Atspi.Role.PUSH_BUTTON
                and name(n).replace("&", "").startswith(prefix))
    if node is None:
        fail("the dialog has no button " + prefix)
    press(node)
    wait_for("the dialog to close", lambda: not any(name(w) == caption for w in children(app)))


def main():
    app = wait_for("the game on the accessibility bus", application)
    for step in sys.argv[1:]:
        kind, _, arg = step.partition(":")
        if kind == "board":
            press(menu_entry(app, ["Game", "Board", arg]))
            wait_for("the board", lambda: board(app) and safe(board(app).get_state_set).contains(
                Atspi.StateType.SHOWING))
        elif kind == "colour":
            c, s = arg.split(":")
            colour(app, c, s)
        elif kind == "colour-within":
            c, s, seconds = arg.split(":")
            took = colour(app, c, s, float(seconds))
            print("%s turned %s in %.2f s" % (s, c, took))
        elif kind == "press":
            press(space(app, arg))
        elif kind == "palette":
            press(palette(app, arg))
            time.sleep(0.3)
        elif kind == "plan":
            current = None
            for line in open(arg):
                c, s, _ = line.rstrip("\n").split("\t")
                if c != current:
                    press(palette(app, c))
                    time.sleep(0.3)
                    current = c
                node = space(app, s)
                press(node)
                if open_dialog(app) is None:
                    wait_for("%s to turn %s" % (s, c), lambda: told(node, c) or open_dialog(app), 10.0)
        elif kind == "dialog":
            wait_for("the dialog \"%s\"" % arg,
                     lambda: any(name(w) == arg for w in children(app)))
        elif kind in ("yes", "no"):
            button(app, kind.capitalize())
        elif kind == "wait":
            time.sleep(float(arg))
        elif kind == "gone":
            wait_for("the dialog to close", lambda: open_dialog(app) is None, 10.0)
        elif kind == "exit":
            press(menu_entry(app, ["Game", "Exit"]))
        else:
            fail("unknown step " + step)
    print("done: " + " ".join(sys.argv[1:]))


if __name__ == "__main__":
    main()
