#!/usr/bin/env python3
"""Plays the running game through its accessibility tree on the AT-SPI bus, as an assistive
tool does: menu entries, palette buttons and spaces by name, each by its press action, and each
colouring and score heard before the next move.

    a11y_moves.py <plan> --pid PID [--board N] [--moves FROM:TO] [--win] [--exit]

<plan> holds the lines of "plan moves" (colour, space name, score after). --pid names the game's
process; --board chooses Game > Board > N; --moves plays plan lines FROM to TO-1; --win waits
for the win dialog after them and presses its accepting button; --exit chooses Game > Exit.
Exits non-zero with a message on failure."""

import argparse
import os
import sys

# The shared client beside the harness; no compiled copy of it left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi_client as ac  # noqa: E402
from atspi_client import Atspi, WIN_CAPTION  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("plan")
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--board", type=int)
    parser.add_argument("--moves")
    parser.add_argument("--win", action="store_true")
    parser.add_argument("--exit", action="store_true")
    args = parser.parse_args()
    with open(args.plan) as f:
        plan = ac.parse_plan(f.read())

    heard = ac.Heard()
    app = ac.application(args.pid)
    window = ac.main_window(app)
    if args.board:
        ac.press(ac.menu_item(app, ["Game", "Board", str(args.board)]))
    if args.moves:
        start, stop = (int(x) for x in args.moves.split(":"))
        ac.colour_spaces(heard, window, plan[start:stop])
    if args.win:
        dialog = ac.dialog(app, WIN_CAPTION)
        ac.press(ac.require(dialog, ac.named("Yes Please!", Atspi.Role.PUSH_BUTTON),
                            "the win dialog's accepting button"))
        ac.wait_closed(app, WIN_CAPTION)
        print("won")
    if args.exit:
        ac.press(ac.menu_item(app, ["Game", "Exit"]))


if __name__ == "__main__":
    main()
