#!/usr/bin/python3
# Plays whole games of the built program the way assistive technology does: through the AT-SPI
# accessibility tree alone, with the actions a screen reader's "activate", a switch or a voice
# tool triggers (menu items, palette buttons, board spaces, dialog buttons), never a key or a
# click. It listens to the events a screen reader speaks and checks them in order: each colouring
# of a space, each change of the score, and the end-of-game dialog with its texts.
#   Game 1: board 1 at the Normal level, played to a win, then "Yes Please!".
#   Game 2: Level > Advanced, board 1, played to a loss, then "Yes, OK"; then Game > Exit.
# Usage: a11y_game.py <pigmora program> <plan program>   (inside an AT-SPI session)
import os
import subprocess
import sys

# The shared client beside the harness; no compiled copy of it left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi_client as ac  # noqa: E402
from atspi_client import Atspi, LOSE_CAPTION, PLAYING, WIN_CAPTION, fail  # noqa: E402

PROG, PLAN = sys.argv[1], sys.argv[2]

heard = ac.Heard()
program = subprocess.Popen([PROG], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
app = ac.application(program.pid, running=lambda: program.poll() is None)
main = ac.main_window(app)
ac.score(main)
ac.palette(main)
levels = {lv: ac.menu_item(app, ["Game", "Level", lv]) for lv in ("Normal", "Advanced", "Cheat")}
if [ac.checked(levels[lv]) for lv in ("Normal", "Advanced", "Cheat")] != [True, False, False]:
    fail("the Level menu does not show Normal checked alone")


def play(moves, loses=False, board="1"):
    """Starts the board and makes the moves, the last of them a losing press when `loses`;
    returns where its events start and the board's spaces by name."""
    ac.press(ac.menu_item(app, ["Game", "Board", board]))
    spaces = ac.board_spaces(main)
    start = len(heard.events)
    return start, ac.colour_spaces(heard, main, moves, loses, spaces=spaces)


def spoken(start):
    """Of the events since `start`, those a screen reader speaks: a playable space told a
    playing colour after it was told White or nothing (its colouring; its neighbours are told
    again with their own colours), the score's new values, the dialogs that open."""
    out, told = [], {}
    for kind, name, detail in heard.events[start:]:
        if kind == "description" and name.startswith("Space "):
            colour = detail.split(".")[0]
            if colour in PLAYING and told.get(name, "White") == "White":
                out.append(("coloured", name, colour))
            told[name] = colour
        elif kind == "value" and name == "Score":
            out.append(("score", detail))
        elif kind == "window" and name in (WIN_CAPTION, LOSE_CAPTION):
            out.append(("dialog", name))
    return out


def expected(moves, caption, scored):
    out, before = [], 0
    for colour, space, points in moves[: len(moves) if scored else -1]:
        out.append(("coloured", space, colour))
        if points != before:
            out.append(("score", points))
        before = points
    return out + [("dialog", caption)]


def check_dialog(caption, texts, role, accept):
    window = ac.dialog(app, caption)
    if window.get_role() != role:
        fail(f"\"{caption}\" is read as a {window.get_role_name()}")
    read = [ac.name(n) for n in ac.children(window)]
    if read != texts:
        fail(f"\"{caption}\" reads {read}, not {texts}")
    ac.press(ac.require(window, ac.named(accept, Atspi.Role.PUSH_BUTTON), "the button " + accept))
    ac.wait_closed(app, caption)


def check_spoken(start, moves, caption, scored):
    ac.wait_for(lambda: ("dialog", caption) in spoken(start), f"the dialog \"{caption}\" to open")
    got, want = spoken(start), expected(moves, caption, scored)
    if got != want:
        for i, (g, w) in enumerate(zip(got, want)):
            if g != w:
                fail(f"event {i}: heard {g}, expected {w}")
        fail(f"heard {len(got)} events, expected {len(want)}: {got[len(want):] or want[len(got):]}")


# Game 1: a win.
win = ac.plan(PLAN, "moves", "win", "1")
start, _ = play(win)
check_spoken(start, win, WIN_CAPTION, scored=True)
check_dialog(WIN_CAPTION, ["Grinning face", "Play Again?", "Yes Please!", "No Way!"],
             Atspi.Role.ALERT, "Yes Please!")
heard.wait("value", "Score", lambda d: d == 0, what="the score to be 0 again")
print(f"won: {len(win)} colourings and the win dialog heard in order")

# Game 2: a loss at the Advanced level, where spaces also name their diagonal partners.
ac.press(levels["Advanced"])
ac.wait_for(lambda: ac.checked(levels["Advanced"]) and not ac.checked(levels["Normal"]),
            "the Level menu to show Advanced checked alone")
lose = ac.plan(PLAN, "moves", "lose")
start, spaces = play(lose, loses=True)
corner = spaces["Space 1"].get_description()
if "Diagonal to Space 4 (red), Space 7." not in corner:
    fail(f"at Advanced, Space 1 does not name its diagonal partners: {corner}")
check_spoken(start, lose, LOSE_CAPTION, scored=False)
check_dialog(LOSE_CAPTION,
             ["Final Score  =", "3", "You're not very good at this - Are you?", "Straight face",
              "Try Again?", "Yes, OK", "No Way!"],
             Atspi.Role.ALERT, "Yes, OK")
print(f"lost: {len(lose) - 1} colourings, the blocked space and the lose dialog heard in order")

ac.press(ac.menu_item(app, ["Game", "Exit"]))
try:
    code = program.wait(timeout=10)
except subprocess.TimeoutExpired:
    program.kill()
    fail("Game > Exit did not end the program")
if code != 0:
    fail(f"the program ended with {code}")
print("PASS")
