#!/usr/bin/env python3
"""Plays the running game through its accessibility tree on the AT-SPI bus, as an assistive
tool does: menu entries and buttons by their press action, spaces by their place among the
board's children (their names may change; their order is the board's space order).

    a11y_moves.py <plan> [--board N] [--moves FROM:TO] [--win] [--exit]

<plan> holds "<colour> <space index>" lines (space_order_plan). --board chooses Game > Board > N;
--moves plays plan lines FROM to TO-1; --win waits for the win dialog after them and presses
its accepting button; --exit chooses Game > Exit. Exits non-zero with a message on failure."""

import argparse
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
warnings.simplefilter("ignore", DeprecationWarning)
from gi.repository import Atspi  # noqa: E402

WIN_CAPTION = "Congratulations - You're A Winner!"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = probe()
        if found is not None:
            return found
        time.sleep(0.1)
    fail("gave up waiting for " + what)


def children(node):
    try:
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return []
    out = []
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except gi.repository.GLib.Error:
            child = None
        if child is not None:
            out.append(child)
    return out


def walk(node, depth=0):
    yield node
    if depth < 12:
        for child in children(node):
            yield from walk(child, depth + 1)


def name(node):
    try:
        return node.get_name() or ""
    except gi.repository.GLib.Error:
        return ""


def application():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if name(app).lower() == "pigmora":
            return app
    return None


def press(node):
    action = node.get_action_iface()
    if action is None:
        fail("%r has no actions" % name(node))
    names = [action.get_action_name(i).lower() for i in range(action.get_n_actions())]
    for wanted in ("press", "click", "activate"):
        if wanted in names:
            action.do_action(names.index(wanted))
            return
    fail("%r has no press action: %s" % (name(node), names))


def find(root, predicate):
    for node in walk(root):
        if predicate(node):
            return node
    return None


def description(node):
    try:
        return node.get_description() or ""
    except gi.repository.GLib.Error:
        return ""


def role(node):
    try:
        return node.get_role()
    except gi.repository.GLib.Error:
        return None


def menu_entry(app, path):
    """The menu item at a path of captions, as the menu bar's tree holds it."""
    node = app
    for caption in path:
        node = find(node, lambda n, c=caption: role(n) in (Atspi.Role.MENU_ITEM, Atspi.Role.MENU)
                    and name(n).replace("&", "") == c)
        if node is None:
            fail("no menu entry %s" % " > ".join(path))
    return node


def board(app):
    """The board: the one element with the 64 spaces as its children."""
    return find(app, lambda n: n.get_child_count() == 64
                and all(role(c) == Atspi.Role.PUSH_BUTTON for c in children(n)[:3]))


def palette_box(app, colour):
    return find(app, lambda n: role(n) in (Atspi.Role.RADIO_BUTTON, Atspi.Role.PUSH_BUTTON)
                and colour.lower() in name(n).lower().split())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("plan")
    parser.add_argument("--board", type=int)
    parser.add_argument("--moves")
    parser.add_argument("--win", action="store_true")
    parser.add_argument("--exit", action="store_true")
    args = parser.parse_args()
    plan = [line.split() for line in open(args.plan) if line.strip()]

    app = wait_for("the game on the accessibility bus", application)
    if args.board:
        press(menu_entry(app, ["Game", "Board", str(args.board)]))
        time.sleep(0.5)
    if args.moves:
        start, stop = (int(x) for x in args.moves.split(":"))
        spaces = children(wait_for("the board", lambda: board(app)))
        boxes = {}
        current = None
        for colour, index in plan[start:stop]:
            if colour != current:
                if colour not in boxes:
                    boxes[colour] = palette_box(app, colour)
                    if boxes[colour] is None:
                        fail("no palette box for " + colour)
                # A button's press action clicks it a moment later, as an animated click.
                press(boxes[colour])
                current = colour
                time.sleep(0.4)
            space = spaces[int(index)]
            press(space)
            # Its description starts with its colour once the click has been taken.
            wait_for("space %s to turn %s" % (index, colour),
                     lambda: True if description(space).startswith(colour) else None, 5.0)
    if args.win:
        dialog = wait_for("the win dialog", lambda: find(
            app, lambda n: role(n) in (Atspi.Role.ALERT, Atspi.Role.DIALOG, Atspi.Role.FRAME,
                                       Atspi.Role.WINDOW)
            and name(n) == WIN_CAPTION))
        yes = find(dialog, lambda n: role(n) == Atspi.Role.PUSH_BUTTON
                   and name(n).replace("&", "").startswith("Yes"))
        if yes is None:
            fail("the win dialog has no accepting button")
        press(yes)
        wait_for("the win dialog to close", lambda: None if find(
            app, lambda n: name(n) == WIN_CAPTION) else True)
        print("won")
    if args.exit:
        press(menu_entry(app, ["Game", "Exit"]))


if __name__ == "__main__":
    main()
