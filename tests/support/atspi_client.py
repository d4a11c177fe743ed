"""The shared helpers of the tests that reach the game as assistive tools do: an AT-SPI client on
the test's accessibility bus (the tree, states, press actions, events), and a screen reader's
user: keys to Orca on the test's X server and what Orca said, read from its debug file's SPEECH
OUTPUT lines. Import it with tests/support on sys.path."""

import os
import re
import subprocess
import sys
import time
import warnings

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib  # noqa: F401 - GLib for the users of this module
except (ImportError, ValueError):
    print("SKIPPED: no AT-SPI client library (Debian python3-gi and gir1.2-atspi-2.0)")
    sys.exit(77)

# The bindings mark Action.get_action_name deprecated but offer no replacement for it.
warnings.filterwarnings("ignore", category=DeprecationWarning)

PLAYING = ("Red", "Blue", "Yellow", "Green")
WIN_CAPTION = "Congratulations - You're A Winner!"
LOSE_CAPTION = "Sorry, You Lose!"


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def pump(until, seconds=10.0, what="an event"):
    """Runs the client's main context until `until()` holds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if until():
            return
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        time.sleep(0.01)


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


def has_state(node, state):
    return node.get_state_set().contains(state)


def showing(node):
    return has_state(node, Atspi.StateType.SHOWING) and has_state(node, Atspi.StateType.VISIBLE)


def enabled(node):
    return has_state(node, Atspi.StateType.ENABLED) and has_state(node, Atspi.StateType.SENSITIVE)


def press(node):
    """The node's press action, as a screen reader's activate command runs it."""
    if "Action" not in node.get_interfaces():
        fail(f"{node.get_name()} has no actions")
    for i in range(node.get_n_actions()):
        if node.get_action_name(i).lower() == "press":
            node.do_action(i)
            return
    fail(f"{node.get_name()} has no press action")


def application(pid, seconds=20):
    """The program's application on the accessibility bus."""
    holder = []

    def reached():
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app is not None and app.get_process_id() == pid:
                holder.append(app)
                return True
        return False

    pump(reached, seconds=seconds, what="the program on the accessibility bus")
    return holder[0]


def main_window(app):
    return find(app, named("Pigmora", Atspi.Role.FRAME), "the main window")


def board_spaces(app):
    """The board's 64 spaces by name, as they are now."""
    board = find(main_window(app), named("Board"), "the board")
    return {s.get_name(): s for s in children(board)}


def colours(app):
    """Every space's colour (its value) by name."""
    return {name: s.get_description().split(".")[0] for name, s in board_spaces(app).items()}


def windows_named(app, caption):
    return [w for w in children(app) if w is not None and w.get_name() == caption]


def plan(helper, *args):
    """The moves of a11y_plan: (colour, space name, score after it)."""
    out = subprocess.run([helper, *args], check=True, capture_output=True, text=True).stdout
    return [(c, s, int(n)) for c, s, n in (line.split("\t") for line in out.splitlines())]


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


def version_of_orca():
    out = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
    m = re.search(r"(\d+)\.", out)
    return int(m.group(1)) if m else 0


def debug_file():
    path = os.environ.get("H_ORCA_DEBUG")
    if not path:
        fail("no Orca debug file (start_orca)")
    return path
