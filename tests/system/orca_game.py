#!/usr/bin/python3
"""A blind player's games with Orca, by flat review and Orca's click (its desktop keys) alone:
  1. Orca started on the title view: flat review reads the title and the menus, nothing hidden.
  2. Game > Board > 1 by its access keys: Orca says so, and flat review reaches all 64 spaces.
  3. A whole game won, every space clicked through flat review; each click acts on its own item:
     Orca says that space, its colour and the new score, and a region's click changes nothing.
     Press actions behind the win dialog change nothing; Orca reads the dialog with its question
     and the button that has the keyboard.
  4. A game lost; Orca reads the lose dialog with the final score, its question and the button
     that has the keyboard; presses behind it change nothing.
Usage: orca_game.py <pigmora pid> <plan>   (from orca_game.sh)"""

import os
import subprocess
import sys
import time

# The shared client beside the harness; no compiled copy of it left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_client import (LOSE_CAPTION, PLAYING, WIN_CAPTION, Atspi, Orca,  # noqa: E402
                          application, board_spaces, colours, debug_file, enabled, fail,
                          main_window, named, plan, press, require, wait_for, windows_named)

PID, PLAN = int(sys.argv[1]), sys.argv[2]
orca = Orca(debug_file())
app = application(PID)
NAMES = {f"Space {n}" for n in range(1, 57)} | {f"Region {c}" for c in "ABCDEFGH"}


def review_lines():
    """Every line of flat review, top to bottom."""
    lines = [" ".join(orca.key("Insert+KP_Home"))]
    for _ in range(60):
        said = orca.key("KP_Prior", seconds=1.5, needed=False)
        if not said:
            break
        lines.append(" ".join(said))
    return lines


def review_words():
    """Flat review word by word from the top: the steps (KP_Right presses) to each item."""
    orca.key("Insert+KP_Home")
    words = []
    silent = 0
    while silent < 2 and len(words) < 400:
        said = orca.key("KP_Right", seconds=1.5, needed=False)
        if said:
            words.append(said[-1])
            silent = 0
        else:
            words.append("")
            silent += 1
    steps = {}
    for i, word in enumerate(words):
        if i > 0 and words[i - 1] in ("Space", "Region"):
            steps.setdefault(f"{words[i - 1]} {word}", i + 1)
        if word in PLAYING:
            steps.setdefault(word, i + 1)
    return steps


def move_to(step, at):
    """From flat review step `at` (0: the top, None: anywhere) to `step`, KP_Right at a time."""
    if at is None or step < at:
        orca.key("Insert+KP_Home")
        at = 0
    count = step - at
    if count:
        orca.key(*["KP_Right"] * count, lines=count, delay=60, seconds=10 + count)
    return step


def click(*what):
    """Orca's left click on the flat review item; what it said after, once it has said each of
    `what`."""
    mark = orca.mark()
    subprocess.run(["xdotool", "key", "--delay", "120", "KP_Divide"], check=True)
    if not what:
        time.sleep(1.2)
        return orca.since(mark)
    return orca.wait_for(mark, lambda s: all(any(w in u for u in s) for w in what),
                         " and ".join(f'"{w}"' for w in what))


def board_command(n):
    """Game > Board > n by the access keys."""
    for _ in range(3):
        orca.quiet()
        mark = orca.mark()
        subprocess.run(["xdotool", "key", "--delay", "400", "alt+g", "b", str(n)], check=True)
        said = orca.wait_for(mark, lambda s: any(f"Board {n} shown" in u for u in s),
                             f'"Board {n} shown"', seconds=10, needed=False)
        if any(f"Board {n} shown" in u for u in said):
            orca.quiet()
            return
        # Keys that reach the game while the accessibility bus is busy can come late, and a menu
        # they left open is closed before the next try.
        print(f"Game > Board > {n} once more; Orca said {orca.since(mark)}")
        subprocess.run(["xdotool", "key", "--delay", "200", "Escape", "Escape", "Escape"], check=True)
    fail(f"Orca did not say \"Board {n} shown\" after Game > Board > {n}; it said {orca.since(mark)}")


def choose(colour, steps, at):
    at = move_to(steps[colour], at)
    click(f"{colour} chosen")
    return at


# 1. The title view shows the title alone.
lines = review_lines()
hidden = [w for w in ("Score", "Red", "Blue", "Yellow", "Green", "Space", "Region")
          if any(w in line for line in lines)]
if hidden or not any("Pigmora" in line for line in lines):
    fail(f"flat review of the title view reads {lines}")
print("title view:", lines)

# 2. The board command by its access keys, with Orca already running.
board_command(1)
steps = review_words()
reached = {name for name in steps if name in NAMES}
if reached != NAMES:
    fail(f"flat review reaches {len(reached)} of the 64 items; missing {sorted(NAMES - reached)}")
print("flat review reaches all 64 items and the palette")


# 3. A whole game won through flat review: one pass over the board per colour of a solution.
def playing_pass(colour, wanted, at, score, last_score):
    at = choose(colour, steps, at)
    for name in sorted(wanted, key=lambda n: steps[n]):
        at = move_to(steps[name], at)
        score += wanted[name]
        if score == last_score:
            # The winning click: the win dialog opens, and Orca reads it with its question and
            # the button that has the keyboard.
            return at, score, click("Play Again?", "Yes Please!")
        click(f"{name} {colour.lower()}, score {score}")
    return at, score, None


win = plan(PLAN, "moves", "win", "1")
# Each space's colour in the plan's solution, and the point it scores (one scores none).
final, before = {}, 0
for colour, space, points in win:
    final[space] = (colour, points - before)
    before = points
# Regions first: a click on one is refused and changes nothing.
at = choose("Red", steps, None)
for region in sorted((n for n in NAMES if n.startswith("Region")), key=lambda n: steps[n]):
    before = colours(main_window(app))
    at = move_to(steps[region], at)
    said = click()
    if any("score" in u for u in said) or colours(main_window(app)) != before:
        fail(f"clicking {region} changed something: {said}")
score, opened = 0, None
for colour in PLAYING:
    wanted = {n: final[n][1] for n in final if final[n][0] == colour}
    if not wanted:
        continue
    at, score, opened = playing_pass(colour, wanted, at, score, win[-1][2])
    if opened is not None:
        break
if opened is None:
    fail(f"the game was not won; the score is {score}")
print("won by ear; the win dialog read:", opened)


def behind_dialog(caption):
    """Press actions on everything behind the open dialog change nothing."""
    wait_for(lambda: len(windows_named(app, caption)) == 1, f'the dialog "{caption}"')
    main = main_window(app)
    before = colours(main_window(app))
    pressable = list(board_spaces(main).values())
    pressable += [require(main, named(c, Atspi.Role.RADIO_BUTTON), c) for c in PLAYING]
    if any(enabled(p) for p in pressable):
        fail(f"behind \"{caption}\" an element reads as enabled")
    for p in pressable:
        press(p)
    time.sleep(1.5)
    if colours(main_window(app)) != before:
        fail(f"a press behind \"{caption}\" changed a colour")
    if len(windows_named(app, caption)) != 1 or windows_named(app, WIN_CAPTION if caption == LOSE_CAPTION else LOSE_CAPTION):
        fail(f"a press behind \"{caption}\" opened another dialog")


behind_dialog(WIN_CAPTION)
subprocess.run(["xdotool", "key", "--delay", "150", "alt+y"], check=True)
wait_for(lambda: not windows_named(app, WIN_CAPTION), "the win dialog to close")
print("presses behind the win dialog changed nothing")

# 4. A game lost: three colourings, then the space that they block.
board_command(1)
lose = plan(PLAN, "moves", "lose")
at = None
for i, (colour, name, points) in enumerate(lose):
    at = choose(colour, steps, at)
    at = move_to(steps[name], at)
    if i < len(lose) - 1:
        click(f"{name} {colour.lower()}, score {points}")
mark = orca.mark()
subprocess.run(["xdotool", "key", "--delay", "120", "KP_Divide"], check=True)
final_score = str(lose[-1][2])


def read_whole(said):
    text = " ".join(said)
    return ("Try Again?" in text and "Final Score" in text and "Yes, OK" in text
            and f"= {final_score}" in " ".join(text.split()))


spoken = orca.wait_for(mark, read_whole,
                       f'the lose dialog with "Final Score = {final_score}", "Try Again?" and "Yes, OK"')
print("lost by ear; the lose dialog read:", spoken)
behind_dialog(LOSE_CAPTION)
subprocess.run(["xdotool", "key", "--delay", "150", "alt+y"], check=True)
wait_for(lambda: not windows_named(app, LOSE_CAPTION), "the lose dialog to close")
print("presses behind the lose dialog changed nothing")
print("PASS")
