#!/usr/bin/python3
"""A deafblind player's, a low-vision player's and a blind player's checks with Orca, each read
from what Orca says (its debug file) and what stands on the braille display (brltty's virtual
one, tests/support/braille_display.py):
  flood    the lose and the win dialog, each opened OPENINGS times: its caption and whole text
           spoken, the text on the braille line, the click's notice before it spoken
  prune    Orca pruned no flood of events over all the cases before it (give it last)
  outcome  a click's outcome on the braille line
  colour   flat review of the board brails each space with its colour
  score    flat review read, then a click: the review reads and brails the new score, and
           brails the space clicked in its new colour
  whereami where-am-I tells a fresh board, after a click the space with its new colour
  quiet    mouse clicks at a player's pace speak each colouring's notice, once and in order,
           and no space's description but, on an Orca that speaks a focus moved by the mouse,
           the clicked space's own
  mouse    mouse review names the right space for the pointer on every one of the 93 pieces
  extents  the title's box inside its window; with flood, behind a dialog the score reads as
           not enabled
  actions  the score offers no actions on a board, and with flood behind a dialog
Usage: orca_braille.py <pigmora pid> <plan> <flow> [case...]   (from orca_braille.sh; the cases
also from ORCA_BRAILLE_CASES; without any, all of them)"""

import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_client import (LOSE_CAPTION, WIN_CAPTION, Atspi, Braille, Orca,  # noqa: E402
                          application, board_spaces, debug_file, enabled, fail, main_window,
                          name, palette, parse_plan, press, require, windows_named, wait_for)

PID, PLAN, FLOW = int(sys.argv[1]), sys.argv[2], sys.argv[3]
CASES = (sys.argv[4:] or os.environ.get("ORCA_BRAILLE_CASES", "").split()
         or ["outcome", "colour", "score", "whereami", "extents", "actions", "mouse", "flood"])
OPENINGS = int(os.environ.get("ORCA_BRAILLE_OPENINGS", "10"))
BOARD = 4
orca, braille = Orca(debug_file()), Braille()
app = application(PID)
CX, CY = map(int, os.environ["H_CLIENT"].split())
WX, WY = map(int, os.environ["H_WINDOW"].split())
problems = []


def problem(text):
    print("PROBLEM:", text, flush=True)
    problems.append(text)


def pruned():
    # Orca 43's flood guard; Orca 48 has none (it drops a queued event only where a later one of
    # its kind makes it stale) and so never logs one.
    with open(debug_file(), encoding="utf-8", errors="replace") as f:
        return [int(m.group(1)) for m in re.finditer(r"(\d+) events pruned", f.read())]


def keys(*names, delay=150):
    subprocess.run(["xdotool", "key", "--delay", str(delay), *names], check=True)


def heard(action, seconds=1.5):
    """What Orca said and brailled while `action` ran and `seconds` after."""
    said, shown = orca.mark(), braille.mark()
    action()
    time.sleep(seconds)
    return orca.since(said), braille.since(shown)


def plan_lines(*args):
    out = subprocess.run([PLAN, *args], check=True, capture_output=True, text=True).stdout
    return [line.split() for line in out.splitlines() if line]


def click_at(x, y):
    subprocess.run(["xdotool", "mousemove", str(CX + x), str(CY + y), "click", "1"], check=True)


def board_command(n):
    for _ in range(3):
        orca.quiet()
        said, _ = heard(lambda: keys("alt+g", "b", str(n), delay=400), 0)
        mark = orca.mark() - len(said)
        if any(f"Board {n} shown" in u for u in orca.wait_for(
                mark, lambda s: any(f"Board {n} shown" in u for u in s), "", 10, needed=False)):
            orca.quiet()
            return
        keys("Escape", "Escape", "Escape")
    fail(f"Orca did not say \"Board {n} shown\" after Game > Board > {n}")


def braille_lines_from(offset):
    """The whole lines Orca wrote to the braille display since `offset` of its debug file, of
    which the display shows a window."""
    with open(debug_file(), encoding="utf-8", errors="replace") as f:
        f.seek(offset)
        return re.findall(r"BRAILLE LINE:\s+'(.*)'$", f.read(), re.M)


def review_line_with(word):
    """Flat review from the top, line by line, to the first line that holds `word`: what Orca
    said of it, what the display showed, and the whole line Orca brailled. Orca 43 and 48 show
    a line that fits the display from where the last focus line was panned to (braille.py:
    refresh leaves the offset where the cursor fits, and panLeft finds nothing to pan on a line
    of one range), so the display may show only its end."""
    keys("Insert+KP_Home")
    time.sleep(0.6)
    for _ in range(30):
        start = os.path.getsize(debug_file())
        said, shown = heard(lambda: keys("KP_Prior"), 0.8)
        if any(word in u for u in said) or any(word in line for line in shown):
            return said, shown, braille_lines_from(start)
    return [], [], []


# ---- The cases ----

def case_colour():
    # The board's first line in flat review carries each space's colour on the braille line.
    said, shown, lines = review_line_with("Space")
    coloured = re.compile(r"Space \d+ (white|red|blue|yellow|green)")
    if not any(coloured.search(line) for line in lines):
        problem(f"flat review brails the spaces without their colours: {lines} (said {said})")
    elif not any(coloured.search(line) for line in shown):
        print(f"Orca brailled {lines}; its display was left panned to {shown}")


def case_outcome():
    # A click's outcome on the braille line, on a fresh board: the palette, then the space.
    board_command(BOARD)
    colour = plan_lines("moves", "win", str(BOARD))[0][0]
    said, shown = heard(lambda: [click_at(int(x), int(y)) for x, y, *_ in
                                 plan_lines("clicks", "win", str(BOARD))[:2]], 2)
    if not any(re.search(rf"Space \d+ {colour.lower()}, score 1", line) for line in shown):
        problem(f"a click's outcome is not brailled: shown {shown}, said {said}")
    print(f"a click: said {said}, brailled {shown}")


def case_score():
    # Flat review read on a fresh board, then a click: the review reads the new score.
    board_command(BOARD)
    review_line_with("Score")
    heard(lambda: [click_at(int(x), int(y)) for x, y, *_ in
                   plan_lines("clicks", "win", str(BOARD))[:2]], 2)
    said, shown, lines = review_line_with("Score")
    from atspi_client import score as score_node, score_value
    real = score_value(score_node(main_window(app)))
    # Read aloud and brailled alike.
    for how, text in (("reads", " ".join(said)), ("brails", " ".join(lines))):
        score = re.search(r"Score (\d+)", text)
        if not score or int(score.group(1)) != real or real == 0:
            problem(f"flat review {how} the score as {score and score.group(0)}, it is {real}: "
                    f"{said} {lines} (shown {shown})")
    # And the space clicked, in its new colour.
    first = plan_lines("moves", "win", str(BOARD))[0]
    colour, space = first[0], " ".join(first[1:3])
    said, shown, lines = review_line_with(space)
    if not any(f"{space} {colour.lower()}" in line for line in lines):
        problem(f"after a click flat review brails {lines}, not {space} in {colour.lower()} (said {said})")


def case_whereami():
    # On a fresh board where-am-I tells the board; after a click, that space with its new colour.
    board_command(BOARD)
    said, shown = heard(lambda: keys("KP_Enter"), 1.5)
    if not any("Board" in u for u in said) or any(re.search(r"Space \d+", u) for u in said):
        problem(f"on a fresh board where-am-I tells {said} (brailled {shown}), not the board")
    colour = plan_lines("moves", "win", str(BOARD))[0][0]
    heard(lambda: [click_at(int(x), int(y)) for x, y, *_ in
                   plan_lines("clicks", "win", str(BOARD))[:2]], 2)
    subprocess.run(["xdotool", "mousemove", "5", "5"], check=True)
    orca.quiet()
    said, shown = heard(lambda: keys("KP_Enter"), 1.5)
    # "Space 1 push button Yellow." from Orca 43; "Space 1 button." then "Yellow." from Orca 48.
    if not re.search(rf"Space \d+ (?:push )?button\.? {colour}\.", " ".join(said)):
        problem(f"after a click where-am-I tells {said} (brailled {shown}), not the space in {colour}")


def orca_major():
    out = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
    return int(re.search(r"(\d+)\.", out).group(1))


def case_quiet():
    # The first colourings of board 4's won game by the mouse, a pause after each click as a
    # player makes. The plan colours Space 5 right after its neighbour Space 4, so a description
    # told for a change to any space but the one clicked would show here.
    board_command(BOARD)
    clicks = plan_lines("clicks", "win", str(BOARD))[:16]
    moves = plan("win", str(BOARD))[:sum(1 for c in clicks if c[2] == "piece")]

    def play():
        for x, y, *_ in clicks:
            click_at(int(x), int(y))
            time.sleep(0.6)
    said, _ = heard(play, 1.5)
    told = re.compile(r"(Space \d+) (\w+), score (\d+)")
    notices = [u for u in said if told.search(u)]
    wanted = [f"{space} {colour.lower()}, score {points}" for colour, space, points in moves]
    if len(notices) != len(wanted) or any(w not in n for w, n in zip(wanted, notices)):
        problem(f"mouse clicks told {notices}, not once each in order {wanted}")
    # Orca 43 moves its focus to a focused object under a mouse press unspoken; Orca 48 speaks
    # each focus change whole, the description with it. That is the one description a click may
    # bring: the clicked space's own, in its new colour, before its notice.
    described = [i for i, u in enumerate(said) if "Next to" in u]
    wrong = []
    for i in described:
        notice = next((told.search(u) for u in said[i:] if told.search(u)), None)
        own = (notice and re.fullmatch(rf"{notice.group(1)} (push )?button\.?", said[i - 1].strip())
               and said[i].lower().startswith(notice.group(2) + "."))
        if not own:
            wrong.append(said[i])
    if wrong or len(described) > len(notices) or (described and orca_major() < 48):
        problem(f"mouse clicks also spoke descriptions: {[said[i] for i in described]} "
                f"(not a clicked space's own: {wrong}; all said: {said})")


def case_extents():
    main = main_window(app)
    frame = main.get_extents(Atspi.CoordType.SCREEN)
    title = require(main, lambda n: name(n) == "Pigmora" and n.get_role() != Atspi.Role.FRAME
                    and "Component" in n.get_interfaces(), "the title box")
    box = title.get_extents(Atspi.CoordType.SCREEN)
    if box.y + box.height > frame.y + frame.height or box.x + box.width > frame.x + frame.width:
        problem(f"the title box {box.x},{box.y} {box.width}x{box.height} reaches out of its window "
                f"{frame.x},{frame.y} {frame.width}x{frame.height}")


def score_without_actions(where):
    """The score, after a check that it offers no actions (with the actions case)."""
    node = require(main_window(app), lambda n: name(n).startswith("Score "), "the score")
    if "actions" in CASES and "Action" in node.get_interfaces() and node.get_n_actions():
        problem(f"{where} the score offers the actions "
                f"{[node.get_action_name(i) for i in range(node.get_n_actions())]}")
    return node


def score_behind_dialog(caption):
    if enabled(score_without_actions(f"behind \"{caption}\"")):
        problem(f"behind \"{caption}\" the score reads as enabled")


def case_mouse():
    # What mouse review finds under the pointer, from Orca's log: speech alone cannot tell, as
    # Orca says nothing when the pointer comes back to the object it told last.
    board_command(BOARD)
    # Away from the last click first, which may have left the pointer on the first piece: a
    # move to where it already is tells Orca nothing.
    subprocess.run(["xdotool", "mousemove", "5", "5"], check=True)
    time.sleep(0.2)
    wrong = []

    def found_at(px, py):
        start = os.path.getsize(debug_file())
        subprocess.run(["xdotool", "mousemove", str(px), str(py)], check=True)
        # Orca 43 logs the point on the screen; Orca 48 the point in the window under it (the
        # game's X window, without the window manager's frame), after the window.
        logged = re.compile(rf"MOUSE REVIEW: Object (?:at \({px}, {py}\)|in \[frame[^]]*\] "
                            rf"at \({px - WX}, {py - WY}\)) is (.*)")
        for _ in range(20):
            time.sleep(0.1)
            with open(debug_file(), encoding="utf-8", errors="replace") as f:
                f.seek(start)
                m = logged.search(f.read())
            if m:
                return m.group(1)
        return None

    for x, y, _rgb, _colour, piece, *rest in plan_lines("pieces", str(BOARD)):
        want = " ".join(rest) if rest else None
        px, py = CX + int(x), CY + int(y)
        # Orca polls the pointer: on a loaded machine a poll can miss a move, so one more try
        # after a move away; what it finds is still checked.
        found = None
        for _ in range(2):
            found = found_at(px, py)
            subprocess.run(["xdotool", "mousemove", "5", "5"], check=True)
            time.sleep(0.2)
            if found:
                break
        # "[push button | Space 1]" from Orca 43, "[button: 'Space 1']" from Orca 48.
        named_ = re.search(r"(Space \d+|Region [A-H])'?\]", found or "")
        if not named_ or (want and named_.group(1) != want):
            wrong.append((piece, want, found))
    if wrong:
        problem(f"mouse review finds the wrong object or none for {len(wrong)} of 93 pieces: {wrong[:12]}")


def open_dialog(kind):
    """Board 4 anew (board 1 for the plan's loss), the plan's moves pressed through the tree as a
    screen reader's activate runs them, with the pointer parked away from mouse review: what Orca
    said and brailled from the last press on, once the dialog is open."""
    board_command(1 if kind == "lose" else BOARD)
    moves = plan("lose") if kind == "lose" else plan("win", str(BOARD))
    main = main_window(app)
    spaces, buttons = board_spaces(main), palette(main)
    current = None
    for colour, space, _points in moves[:-1]:
        if colour != current:
            press(buttons[colour])
            current = colour
        press(spaces[space])
        # At a player's pace, well below a flood.
        time.sleep(0.15)
    colour, space, _points = moves[-1]
    if colour != current:
        press(buttons[colour])
    orca.quiet(0.8)
    said, shown = orca.mark(), braille.mark()
    press(spaces[space])
    caption = LOSE_CAPTION if kind == "lose" else WIN_CAPTION
    wait_for(lambda: len(windows_named(app, caption)) == 1, f'the dialog "{caption}"')
    time.sleep(2.5)
    return caption, orca.since(said), braille.since(shown)


def plan(*args):
    return parse_plan(subprocess.run([PLAN, "moves", *args], check=True, capture_output=True,
                                     text=True).stdout)


DIALOG_TEXT = {"lose": ("Final Score", "Try Again?"), "win": ("Play Again?",)}


def case_flood():
    before = len(pruned())
    for kind in ("lose", "win"):
        for n in range(OPENINGS):
            caption, said, shown = open_dialog(kind)
            text = " ".join(said)
            if not all(t in text for t in (caption, *DIALOG_TEXT[kind])):
                problem(f"opening {n + 1} of the {kind} dialog: its text not spoken: {said}")
            if not any(all(t in line for t in DIALOG_TEXT[kind]) for line in shown):
                problem(f"opening {n + 1} of the {kind} dialog: its text not brailled: {shown}")
            if kind == "win" and "score 55" not in text:
                problem(f"opening {n + 1} of the win dialog: the winning click's notice not spoken: {said}")
            if n == 0:
                print(f"the {kind} dialog: said {said}, brailled {shown}")
                if "extents" in CASES or "actions" in CASES:
                    score_behind_dialog(caption)
            subprocess.run(["xdotool", "mousemove", "5", "5"], check=True)
            keys("alt+y")
            wait_for(lambda: not windows_named(app, caption), f"\"{caption}\" to close")
    floods = [n for n in pruned()[before:] if n]
    if floods and "prune" not in CASES:
        print(f"Orca pruned floods of events, not at the dialogs' reading: {floods}")


def case_actions():
    # On a board; with flood, behind a dialog as well.
    board_command(BOARD)
    score_without_actions("on the board")


def case_prune():
    # Orca prunes its queue when more than 50 events wait as one it puts first comes (a focus, a
    # window's activation), and drops what it would have said of the rest: a click's notice, a
    # name read anew. By hand: the near-floods seen were state changes that Orca 43 reads
    # nothing of, told after a dialog as the next board command came.
    floods = [n for n in pruned() if n]
    if floods:
        problem(f"Orca pruned floods of events: {floods}")


print(f"flow {FLOW}: cases {CASES}")
if FLOW != "running":
    board_command(BOARD)
for case in CASES:
    globals()["case_" + case]()
    print(f"{case}: done, {len(problems)} problems so far", flush=True)
if problems:
    fail(f"{len(problems)} problems: {problems}")
print("PASS")
