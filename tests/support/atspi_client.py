"""The client side of the accessibility tests: the game reached through the AT-SPI tree alone, as
a screen reader, a switch or a voice tool reaches it. Finds the game's application on the bus,
its windows, menu items, palette buttons and board spaces by name; presses them with the action
a screen reader's "activate" runs; hears the events a screen reader speaks and waits for them in
order; reads the score.

    sys.path.insert(0, <tests/support>)
    import atspi_client as ac
    heard = ac.Heard()                      # before anything is pressed
    app = ac.application(pid)
    main = ac.main_window(app)
    ac.press(ac.menu_item(app, ["Game", "Board", "1"]))
    ac.colour_spaces(heard, main, ac.plan(plan_program, "moves", "win", "1"))

Skips the test (exit 77) where the bindings are missing; fail() ends it with exit code 1."""

import os
import re
import subprocess
import sys
import time
import warnings

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError):
    print("SKIPPED: no AT-SPI client library (python3-gi and gir1.2-atspi-2.0)")
    sys.exit(77)

# The bindings mark Action.get_action_name deprecated but offer no replacement for it.
warnings.filterwarnings("ignore", category=DeprecationWarning)

PLAYING = ("Red", "Blue", "Yellow", "Green")
WIN_CAPTION = "Congratulations - You're A Winner!"
LOSE_CAPTION = "Sorry, You Lose!"
SPACE_NAMES = [f"Space {n}" for n in range(1, 57)] + [f"Region {c}" for c in "ABCDEFGH"]

_listening = []  # the Heard logs, printed on a failure with PIGMORA_A11Y_DEBUG set


def fail(message):
    if os.environ.get("PIGMORA_A11Y_DEBUG"):
        for log in _listening:
            for event in log.events:
                print(*event)
    print("FAIL:", message, flush=True)
    sys.exit(1)


def wait_for(probe, what, seconds=10.0):
    """Runs the event loop, so that events arrive, until probe() gives something other than None
    or False, and returns that; fails after `seconds`."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        found = probe()
        if found is not None and found is not False:
            return found
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        time.sleep(0.005)


# ---- Events, as they arrive ----


class Heard:
    """The events a screen reader speaks, as (kind, source name, detail) in the order of
    arrival: descriptions, values, checked states and activated windows."""

    KINDS = ("object:property-change:accessible-description",
             "object:property-change:accessible-value", "object:state-changed:checked",
             "window:activate")

    def __init__(self):
        self.events = []
        self.seen = 0  # events before this one have been waited for
        self._listener = Atspi.EventListener.new(self._arrived)
        for kind in self.KINDS:
            self._listener.register(kind)
        _listening.append(self)

    def _arrived(self, event):
        try:
            source = event.source
            name = source.get_name() or ""
            if name.startswith("Score "):
                name = "Score"  # the score's name carries its number, as readers read it
            if event.type == "object:property-change:accessible-description":
                text = event.any_data if isinstance(event.any_data, str) else source.get_description()
                self.events.append(("description", name, text))
            elif event.type == "object:property-change:accessible-value":
                self.events.append(("value", name, int(source.get_current_value())))
            elif event.type.startswith("object:state-changed:checked"):
                self.events.append(("checked", name, event.detail1))
            elif event.type.startswith("window:activate"):
                self.events.append(("window", name, source.get_role_name()))
        except GLib.Error as error:
            self.events.append(("unreadable", event.type, str(error)))  # gone before it was read

    def wait(self, kind, name, test=lambda detail: True, what=None):
        """Waits for an event heard after the last one waited for, and returns its detail."""

        def arrived():
            for i in range(self.seen, len(self.events)):
                k, n, d = self.events[i]
                if k == kind and n == name and test(d):
                    return i, d
            return None

        i, detail = wait_for(arrived, what or f"{kind} of {name}")
        self.seen = i + 1
        return detail


# ---- The tree ----


def children(node):
    """The node's children that can still be read (a closing window's may not)."""
    try:
        count = node.get_child_count()
    except GLib.Error:
        return []
    out = []
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            child = None
        if child is not None:
            out.append(child)
    return out


def _read(node, getter, default):
    """What a getter reads of the node, or the default where the node is gone or has nothing."""
    try:
        return getter(node) or default
    except GLib.Error:
        return default


def name(node):
    return _read(node, Atspi.Accessible.get_name, "")


def role(node):
    return _read(node, Atspi.Accessible.get_role, None)


def description(node):
    return _read(node, Atspi.Accessible.get_description, "")


def find(root, test):
    """The first node under root, breadth first, that passes the test; None if none does."""
    todo = [root]
    while todo:
        node = todo.pop(0)
        if test(node):
            return node
        todo.extend(children(node))
    return None


def require(root, test, what):
    node = find(root, test)
    if node is None:
        fail("found no " + what)
    return node


def named(wanted, wanted_role=None):
    return lambda n: name(n) == wanted and (wanted_role is None or role(n) == wanted_role)


def checked(node):
    return node.get_state_set().contains(Atspi.StateType.CHECKED)


def press(node):
    """The node's press action, as a screen reader's activate command runs it."""
    if "Action" not in node.get_interfaces():
        fail(f"{name(node)} has no actions")
    for i in range(node.get_n_actions()):
        if node.get_action_name(i).lower() == "press":
            node.do_action(i)
            return
    fail(f"{name(node)} has no press action")


# ---- The game ----


def application(pid, seconds=20.0, running=lambda: True):
    """The game's application on the bus, found by its process id; `running` says whether the
    process still runs."""

    def found():
        if not running():
            fail("the program ended before it was reached")
        for app in children(Atspi.get_desktop(0)):
            try:
                if app.get_process_id() == pid:
                    return app
            except GLib.Error:
                pass
        return None

    return wait_for(found, "the program on the accessibility bus", seconds)


def main_window(app):
    return require(app, named("Pigmora", Atspi.Role.FRAME), "the main window")


def menu_item(app, path):
    node = app
    for caption in path:
        node = require(node, named(caption, Atspi.Role.MENU_ITEM), "menu item " + " > ".join(path))
    return node


def palette(main):
    return {c: require(main, named(c, Atspi.Role.RADIO_BUTTON), f"palette button {c}")
            for c in PLAYING}


def chosen_colour(buttons):
    """The one palette colour shown checked, None for none; fails where more than one is."""
    on = [c for c in PLAYING if checked(buttons[c])]
    if len(on) > 1:
        fail(f"more than one palette button is checked: {on}")
    return on[0] if on else None


def score(main):
    node = require(main, lambda n: name(n).startswith("Score "), "the score")
    if "Value" not in node.get_interfaces():
        fail("the score has no value")
    return node


def score_value(node):
    return int(node.get_current_value())


def board_spaces(main):
    """The board's spaces by name, each named as a screen reader reads it, once the board is
    shown: the board and the strip above it are made anew as they appear."""

    def shown():
        board = find(main, named("Board"))
        return board if board is not None and showing(board) else None

    board = wait_for(shown, "the board to be shown")
    spaces = {name(s): s for s in children(board)}
    if sorted(spaces) != sorted(SPACE_NAMES):
        fail(f"the board's spaces are not named Space 1 to 56 and Region A to H: {sorted(spaces)}")
    if any("pct" in description(s) for s in spaces.values()):
        fail("a description names a space by its internal name")
    return spaces


def window_named(app, caption):
    for window in children(app):
        if name(window) == caption:
            return window
    return None


def dialog(app, caption):
    return wait_for(lambda: window_named(app, caption), f"the dialog \"{caption}\"")


def wait_closed(app, caption):
    wait_for(lambda: window_named(app, caption) is None, f"\"{caption}\" to close")


def plan(program, *args):
    """The moves of the plan program ("plan moves ..."): (colour, space name, score after)."""
    out = subprocess.run([program, *args], check=True, capture_output=True, text=True).stdout
    return parse_plan(out)


def parse_plan(text):
    return [(c, s, int(n)) for c, s, n in (line.split("\t") for line in text.splitlines() if line)]


def colour_spaces(heard, main, moves, loses=False, spaces=None):
    """Makes the moves as a player does: the palette button pressed when the colour changes, its
    checked state heard, then the space pressed and its new colour and the new score heard. The
    last move is a losing press, which colours nothing, when `loses`; `spaces` are the board's
    spaces by name, if read already.
    Returns the board's spaces by name."""
    spaces = spaces or board_spaces(main)
    buttons = palette(main)
    current = chosen_colour(buttons)
    score_before = score_value(score(main))
    for n, (colour, space, points) in enumerate(moves):
        if colour != current:
            press(buttons[colour])
            heard.wait("checked", colour, lambda d: d == 1)
            if chosen_colour(buttons) != colour:
                fail(f"{colour} is not the one checked palette button")
            current = colour
        press(spaces[space])
        if loses and n == len(moves) - 1:
            break  # the losing press colours nothing
        heard.wait("description", space, lambda d, c=colour: d.startswith(c + "."),
                   what=f"{space} to be told {colour}")
        if points != score_before:  # one space scores no point
            heard.wait("value", "Score", lambda d, p=points: d == p, what=f"the score to be {points}")
        score_before = points
    return spaces


def has_state(node, state):
    try:
        return node.get_state_set().contains(state)
    except GLib.Error:
        return False


def showing(node):
    return has_state(node, Atspi.StateType.SHOWING) and has_state(node, Atspi.StateType.VISIBLE)


def enabled(node):
    return has_state(node, Atspi.StateType.ENABLED) and has_state(node, Atspi.StateType.SENSITIVE)


def colours(main):
    """Every space's colour by name, the first word of its description."""
    return {n: description(s).split(".")[0] for n, s in board_spaces(main).items()}


def windows_named(app, caption):
    return [w for w in children(app) if name(w) == caption]


# ---- A screen reader's user ----

SPEECH = re.compile(r"SPEECH OUTPUT: ?'(.*?)'(?:\s*[\[{].*|\s*)$")


class Orca:
    """Keys to Orca through the X server, and what it said since, from its debug file."""

    def __init__(self, debug_file):
        self.debug_file = debug_file
        self.offset = 0
        self.partial = ""
        self.said = []

    def read(self):
        with open(self.debug_file, encoding="utf-8", errors="replace") as f:
            f.seek(self.offset)
            data = f.read()
            self.offset = f.tell()
        lines = (self.partial + data).split("\n")
        self.partial = lines.pop()
        for line in lines:
            m = SPEECH.search(line)
            if m and m.group(1).strip():
                self.said.append(m.group(1).strip())
        return self.said

    def mark(self):
        return len(self.read())

    def since(self, mark):
        return self.read()[mark:]

    def wait_for(self, mark, test, what, seconds=15, needed=True):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if test(self.since(mark)):
                return self.since(mark)
            time.sleep(0.03)
        if not needed:
            return self.since(mark)
        fail(f"Orca did not say {what}; it said {self.since(mark)}")

    def key(self, *keys, lines=1, seconds=15, delay=120, needed=True):
        """Sends the keys and waits for `lines` utterances; without `needed`, for at most
        `seconds`."""
        mark = self.mark()
        subprocess.run(["xdotool", "key", "--delay", str(delay), *keys], check=True)
        return self.wait_for(mark, lambda s: len(s) >= lines, f"{lines} utterances after {keys}",
                             seconds, needed)

    def quiet(self, seconds=0.6):
        """Waits until Orca has said nothing new for a while."""
        mark = self.mark()
        while True:
            time.sleep(seconds)
            if self.mark() == mark:
                return
            mark = self.mark()


class Braille:
    """The lines of the braille display that start_brltty plays, as a deafblind player reads
    them: the text of each line shown, in order."""

    def __init__(self, log=None):
        self.log = log or os.environ.get("H_BRAILLE_LOG")
        if not self.log:
            fail("no braille display (start_brltty)")
        self.lines = []
        self.offset = 0

    def read(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            f.seek(self.offset)
            data = f.read()
            # Whole lines only; a line half written is read next time.
            data = data[:data.rfind("\n") + 1]
            self.offset += len(data.encode("utf-8"))
        self.lines += [line.split("\t")[0] for line in data.splitlines()]
        return self.lines

    def mark(self):
        return len(self.read())

    def since(self, mark):
        return self.read()[mark:]

    def last(self):
        lines = self.read()
        return lines[-1] if lines else ""

    def wait_for(self, mark, test, what, seconds=10, needed=True):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if any(test(line) for line in self.since(mark)):
                return self.since(mark)
            time.sleep(0.03)
        if needed:
            fail(f"the braille display did not show {what}; it showed {self.since(mark)}")
        return self.since(mark)


def version_of_orca():
    out = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
    m = re.search(r"(\d+)\.", out)
    return int(m.group(1)) if m else 0


def debug_file():
    path = os.environ.get("H_ORCA_DEBUG")
    if not path:
        fail("no Orca debug file (start_orca)")
    return path
