#!/usr/bin/python3
# Plays whole games of the built program the way assistive technology does: through the AT-SPI
# accessibility tree alone, with the actions a screen reader's "activate", a switch or a voice
# tool triggers (menu items, palette buttons, board spaces, dialog buttons), never a key or a
# click. It listens to the events a screen reader speaks and checks them in order: each colouring
# of a space, each change of the score, and the end-of-game dialog with its texts.
#   Game 1: board 1 at the Normal level, played to a win, then "Yes Please!".
#   Game 2: Level > Advanced, board 1, played to a loss, then "Yes, OK"; then Game > Exit.
# Usage: a11y_game.py <pigmora program> <a11y_plan helper>   (inside an AT-SPI session)
import os
import subprocess
import sys
import time
import warnings

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError):
    print("SKIPPED: no AT-SPI client library (Debian python3-gi and gir1.2-atspi-2.0)")
    sys.exit(77)

# The bindings mark Action.get_action_name deprecated but offer no replacement for it.
warnings.filterwarnings("ignore", category=DeprecationWarning)

PROG, PLAN = sys.argv[1], sys.argv[2]
PLAYING = ("Red", "Blue", "Yellow", "Green")
WIN_CAPTION = "Congratulations - You're A Winner!"
LOSE_CAPTION = "Sorry, You Lose!"


def fail(message):
    if os.environ.get("PIGMORA_A11Y_DEBUG"):
        for event in heard:
            print(*event)
    print("FAIL:", message)
    sys.exit(1)


# ---- Events, as they arrive ----

heard = []  # (kind, source name, detail), in the order of arrival


def on_event(event):
    try:
        source = event.source
        name = source.get_name() or ""
        if event.type == "object:property-change:accessible-description":
            text = event.any_data if isinstance(event.any_data, str) else source.get_description()
            heard.append(("description", name, text))
        elif event.type == "object:property-change:accessible-value":
            heard.append(("value", name, int(source.get_current_value())))
        elif event.type.startswith("object:state-changed:checked"):
            heard.append(("checked", name, event.detail1))
        elif event.type.startswith("window:activate"):
            heard.append(("window", name, source.get_role_name()))
    except GLib.Error as error:
        heard.append(("unreadable", event.type, str(error)))  # gone before it could be read


listener = Atspi.EventListener.new(on_event)
for kind in ("object:property-change:accessible-description",
             "object:property-change:accessible-value", "object:state-changed:checked",
             "window:activate"):
    listener.register(kind)


def pump(until, seconds=10.0, what="an event"):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if until():
            return
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        time.sleep(0.005)


def wait_heard(kind, name, test=lambda detail: True, what=None):
    """Waits for an event heard after the last one this waited for, and returns its detail."""
    global seen
    found = []

    def arrived():
        for i in range(seen, len(heard)):
            k, n, d = heard[i]
            if k == kind and n == name and test(d):
                found.append((i, d))
                return True
        return False

    pump(arrived, what=what or f"{kind} of {name}")
    seen = found[0][0] + 1
    return found[0][1]


seen = 0

# ---- The tree ----


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def find(root, test, what):
    todo = [root]
    while todo:
        node = todo.pop(0)
        if node is not None and test(node):
            return node
        if node is not None:
            todo.extend(children(node))
    fail("found no " + what)


def named(name, role=None):
    return lambda n: n.get_name() == name and (role is None or n.get_role() == role)


def checked(node):
    return node.get_state_set().contains(Atspi.StateType.CHECKED)


def press(node):
    """The node's press action, as a screen reader's activate command runs it."""
    if "Action" not in node.get_interfaces():
        fail(f"{node.get_name()} has no actions")
    for i in range(node.get_n_actions()):
        if node.get_action_name(i).lower() == "press":
            node.do_action(i)
            return
    fail(f"{node.get_name()} has no press action")


def find_showing(root, name):
    todo = [root]
    while todo:
        node = todo.pop(0)
        if node is None:
            continue
        states = node.get_state_set()
        if node.get_name() == name and states.contains(Atspi.StateType.SHOWING):
            return node
        todo.extend(children(node))
    return None


def menu_item(app, path):
    node = app
    for name in path:
        node = find(node, named(name, Atspi.Role.MENU_ITEM), "menu item " + " > ".join(path))
    return node


def dialog(app, caption):
    holder = []

    def opened():
        for window in children(app):
            if window is not None and window.get_name() == caption:
                holder.append(window)
                return True
        return False

    pump(opened, what=f"the dialog \"{caption}\"")
    return holder[0]


def plan(*args):
    out = subprocess.run([PLAN, *args], check=True, capture_output=True, text=True).stdout
    return [(c, s, int(n)) for c, s, n in (line.split("\t") for line in out.splitlines())]


# ---- The program ----

program = subprocess.Popen([PROG], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
app_holder = []


def started():
    if program.poll() is not None:
        fail("the program ended before it was reached")
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app is not None and app.get_process_id() == program.pid:
            app_holder.append(app)
            return True
    return False


pump(started, seconds=20, what="the program on the accessibility bus")
app = app_holder[0]
main = find(app, named("Pigmora", Atspi.Role.FRAME), "the main window")
palette = {}
levels = {lv: menu_item(app, ["Game", "Level", lv]) for lv in ("Normal", "Advanced", "Cheat")}
if [checked(levels[lv]) for lv in ("Normal", "Advanced", "Cheat")] != [True, False, False]:
    fail("the Level menu does not show Normal checked alone")


def play(moves, loses=False, board="1"):
    """Starts the board and makes the moves, the last of them a losing press when `loses`;
    returns where its events start and the board's spaces by name."""
    press(menu_item(app, ["Game", "Board", board]))
    # The board and the strip appear anew with the board view: found once it is shown.
    pump(lambda: find_showing(main, "Board") is not None, what="the board to appear")
    board_node = find(main, named("Board"), "the board")
    score = find(main, lambda n: n.get_name().startswith("Score "), "the score")
    if "Value" not in score.get_interfaces():
        fail("the score has no value")
    palette.update({c: find(main, named(c, Atspi.Role.RADIO_BUTTON), f"palette button {c}")
                    for c in PLAYING})
    spaces = {s.get_name(): s for s in children(board_node)}
    names = [f"Space {n}" for n in range(1, 57)] + [f"Region {c}" for c in "ABCDEFGH"]
    if sorted(spaces) != sorted(names):
        fail(f"the board's spaces are not named Space 1 to 56 and Region A to H: {sorted(spaces)}")
    if any("pct" in s.get_description() for s in spaces.values()):
        fail("a description names a space by its internal name")
    start = len(heard)
    current = None
    score_before = 0
    for colour, space, points in moves:
        if colour != current:
            press(palette[colour])
            wait_heard("checked", colour, lambda d: d == 1)
            if not checked(palette[colour]) or any(checked(palette[c]) for c in PLAYING if c != colour):
                fail(f"{colour} is not the one checked palette button")
            current = colour
        press(spaces[space])
        if loses and (colour, space, points) == moves[-1]:
            break  # the losing press colours nothing
        wait_heard("description", space, lambda d: d.startswith(colour + "."),
                   what=f"{space} to be told {colour}")
        if points != score_before:  # one space scores no point
            wait_heard("value", f"Score {points}", lambda d: d == points,
                       what=f"the score to be {points}")
        score_before = points
    return start, spaces


def spoken(start):
    """Of the events since `start`, those a screen reader speaks: a playable space told a
    playing colour after it was told White or nothing (its colouring; its neighbours are told
    again with their own colours), the score's new values, the dialogs that open."""
    out, told = [], {}
    for kind, name, detail in heard[start:]:
        if kind == "description" and name.startswith("Space "):
            colour = detail.split(".")[0]
            if colour in PLAYING and told.get(name, "White") == "White":
                out.append(("coloured", name, colour))
            told[name] = colour
        elif kind == "value" and name.startswith("Score"):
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


def check_dialog(app, caption, texts, role, accept):
    window = dialog(app, caption)
    if window.get_role() != role:
        fail(f"\"{caption}\" is read as a {window.get_role_name()}")
    read = [n.get_name() for n in children(window)]
    if read != texts:
        fail(f"\"{caption}\" reads {read}, not {texts}")
    press(find(window, named(accept, Atspi.Role.PUSH_BUTTON), "the button " + accept))
    pump(lambda: all(w is None or w.get_name() != caption for w in children(app)),
         what=f"\"{caption}\" to close")


def check_spoken(start, moves, caption, scored):
    pump(lambda: ("dialog", caption) in spoken(start), what=f"the dialog \"{caption}\" to open")
    got, want = spoken(start), expected(moves, caption, scored)
    if got != want:
        for i, (g, w) in enumerate(zip(got, want)):
            if g != w:
                fail(f"event {i}: heard {g}, expected {w}")
        fail(f"heard {len(got)} events, expected {len(want)}: {got[len(want):] or want[len(got):]}")


# Game 1: a win.
win = plan("win", "1")
start, _ = play(win)
check_spoken(start, win, WIN_CAPTION, scored=True)
check_dialog(app, WIN_CAPTION, ["Grinning face", "Play Again?", "Yes Please!", "No Way!"],
             Atspi.Role.ALERT, "Yes Please!")
print(f"won: {len(win)} colourings and the win dialog heard in order")

# Game 2: a loss at the Advanced level, where spaces also name their diagonal partners.
press(levels["Advanced"])
pump(lambda: checked(levels["Advanced"]) and not checked(levels["Normal"]),
     what="the Level menu to show Advanced checked alone")
lose = plan("lose")
start, spaces = play(lose, loses=True)
corner = spaces["Space 1"].get_description()
if "Diagonal to Space 4 (red), Space 7." not in corner:
    fail(f"at Advanced, Space 1 does not name its diagonal partners: {corner}")
check_spoken(start, lose, LOSE_CAPTION, scored=False)
check_dialog(app, LOSE_CAPTION,
             ["Final Score  =", "3", "You're not very good at this - Are you?", "Straight face",
              "Try Again?", "Yes, OK", "No Way!"],
             Atspi.Role.ALERT, "Yes, OK")
print(f"lost: {len(lose) - 1} colourings, the blocked space and the lose dialog heard in order")

press(menu_item(app, ["Game", "Exit"]))
try:
    code = program.wait(timeout=10)
except subprocess.TimeoutExpired:
    program.kill()
    fail("Game > Exit did not end the program")
if code != 0:
    fail(f"the program ended with {code}")
print("PASS")
