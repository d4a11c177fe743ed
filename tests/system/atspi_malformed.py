"""Malformed and generic calls on the accessibility bus, as inspectors and bus browsers send them,
to every node of the running game's tree: Properties.GetAll, with every interface and none, and
every declared method called with no arguments, then a table of calls short of an argument or
aimed at a method through a property. The game must answer each (with an error or an empty set),
stay alive, and show the same tree afterwards, and the well-formed answers stay what they were.

Usage: atspi_malformed.py <pid of the game>"""

import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import atspi_client as ac  # noqa: E402  (skips without the bindings)
from gi.repository import Gio, GLib  # noqa: E402

PID = int(sys.argv[1])
ROOT = "/org/a11y/atspi/accessible/root"
PROPS = "org.freedesktop.DBus.Properties"
ACC = "org.a11y.atspi.Accessible"
COMPONENT = "org.a11y.atspi.Component"
VALUE = "org.a11y.atspi.Value"
APPLICATION = "org.a11y.atspi.Application"
ROLE_APPLICATION, ROLE_FRAME = 75, 23

ac.application(PID)  # the game has joined the bus
session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                            GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
bus = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None, None)


def bus_name_of(pid):
    def ask(member, *args):
        return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", member,
                             GLib.Variant("(s)", args) if args else None, None, Gio.DBusCallFlags.NONE, 5000,
                             None).unpack()[0]
    for name in ask("ListNames"):
        if name.startswith(":"):
            try:
                if ask("GetConnectionUnixProcessID", name) == pid:
                    return name
            except GLib.Error:
                pass  # gone meanwhile
    ac.fail("the game has no connection to the accessibility bus")


NAME = bus_name_of(PID)


def alive():
    try:
        os.kill(PID, 0)
        return True
    except ProcessLookupError:
        return False


def call(path, interface, member, signature=None, *args):
    """("ok", values) or ("error", the error's name); fails the test once the game has ended."""
    params = GLib.Variant(f"({signature})", args) if signature else None
    try:
        reply = bus.call_sync(NAME, path, interface, member, params, None, Gio.DBusCallFlags.NONE, 5000, None)
        result = ("ok", reply.unpack())
    except GLib.Error as error:
        result = ("error", Gio.DBusError.get_remote_error(error) or error.message)
    if not alive():
        ac.fail(f"the game ended after {interface}.{member}({signature or ''}) on {path}")
    return result


def value(path, interface, member, signature=None, *args):
    kind, got = call(path, interface, member, signature, *args)
    if kind != "ok":
        ac.fail(f"{interface}.{member} on {path} failed: {got}")
    return got


def declared(path):
    """{interface: {method: signature in}} of the node's AT-SPI interfaces, from its introspection."""
    xml = value(path, "org.freedesktop.DBus.Introspectable", "Introspect")[0]
    out = {}
    for interface in ET.fromstring(xml).iter("interface"):
        if not interface.get("name").startswith("org.a11y.atspi."):
            continue  # the bus library's own: Properties, Introspectable, Peer
        methods = out.setdefault(interface.get("name"), {})
        for method in interface.iter("method"):
            methods[method.get("name")] = "".join(
                a.get("type") for a in method.iter("arg") if a.get("direction", "in") == "in")
    return out


def read_node(path):
    """What a screen reader reads of a node: role, name, states, extents, actions, value, children."""
    interfaces = declared(path)
    node = {
        "role": value(path, ACC, "GetRole")[0],
        "name": value(path, PROPS, "Get", "ss", ACC, "Name")[0],
        "states": value(path, ACC, "GetState")[0],
        "children": [p for _, p in value(path, ACC, "GetChildren")[0]],
        "interfaces": sorted(interfaces),
    }
    if COMPONENT in interfaces:
        node["extents"] = value(path, COMPONENT, "GetExtents", "u", 0)[0]
    if "org.a11y.atspi.Action" in interfaces:
        node["actions"] = value(path, "org.a11y.atspi.Action", "GetActions")[0]
    if VALUE in interfaces:
        node["value"] = value(path, PROPS, "Get", "ss", VALUE, "CurrentValue")[0]
    return node


def read_tree():
    tree, todo = {}, [ROOT]
    while todo:
        path = todo.pop(0)
        if path in tree or path == "/org/a11y/atspi/null":
            continue
        tree[path] = read_node(path)
        todo.extend(tree[path]["children"])
    return tree


def expect(path, what, got, wanted):
    if got not in wanted:
        ac.fail(f"{what} on {path}: got {got}, expected one of {wanted}")


before = read_tree()
if len(before) < 64:
    ac.fail(f"only {len(before)} nodes in the tree")
if before[ROOT]["role"] != ROLE_APPLICATION or APPLICATION not in before[ROOT]["interfaces"]:
    ac.fail(f"the root does not read as the application: {before[ROOT]}")
if not any(n["role"] == ROLE_FRAME and n["name"] == "Pigmora" for n in before.values()):
    ac.fail("no frame named Pigmora in the tree")

EMPTY = ("ok", ({},))
INVALID = ("error", "org.freedesktop.DBus.Error.InvalidArgs")
UNKNOWN_INTERFACE = ("error", "org.freedesktop.DBus.Error.UnknownInterface")
calls = 0
for path, node in before.items():
    interfaces = declared(path)
    # GetAll: of everything, of each interface the node has, of one it has not, and short.
    for interface in ["", *interfaces]:
        expect(path, f"GetAll({interface!r})", call(path, PROPS, "GetAll", "s", interface), [EMPTY])
    # The board is a table: an interface this node has not.
    missing = next(i for i in ("org.a11y.atspi.Table", "org.a11y.atspi.Document") if i not in interfaces)
    expect(path, "GetAll of a missing interface", call(path, PROPS, "GetAll", "s", missing),
           [UNKNOWN_INTERFACE])
    expect(path, "GetAll()", call(path, PROPS, "GetAll"), [INVALID])
    calls += len(interfaces) + 3
    # Every method that takes arguments, called with none.
    for interface, methods in interfaces.items():
        for method, signature in methods.items():
            if signature:
                expect(path, f"{interface}.{method}()", call(path, interface, method), [INVALID])
                calls += 1
    # Short, or aimed at a method through the Properties interface.
    table = [
        ("Get with one argument", (PROPS, "Get", "s", ACC), [INVALID]),
        ("Set short of its value", (PROPS, "Set", "ss", ACC, "Name"), [INVALID]),
        ("an unknown Properties member", (PROPS, "Fetch", None), [("error", "org.freedesktop.DBus.Error.UnknownMethod")]),
        ("Get of a method's name", (PROPS, "Get", "ss", COMPONENT, "AccessibleAtPoint"), [INVALID, UNKNOWN_INTERFACE]),
        ("Set of a method's name", (PROPS, "Set", "ssv", COMPONENT, "Extents", GLib.Variant("i", 1)),
         [INVALID, UNKNOWN_INTERFACE]),
        ("GetAccessibleAtPoint with one argument", (COMPONENT, "GetAccessibleAtPoint", "i", 1),
         [INVALID, UNKNOWN_INTERFACE]),
        ("GetChildAtIndex with a string", (ACC, "GetChildAtIndex", "s", "0"), [INVALID]),
        ("SetCurrentValue, read as the property's Set", (VALUE, "SetCurrentValue", "d", 3.0),
         [INVALID, UNKNOWN_INTERFACE]),
        ("SetId with one argument", (APPLICATION, "SetId", "i", 7), [INVALID, UNKNOWN_INTERFACE]),
    ]
    for what, (interface, member, signature, *args), wanted in table:
        expect(path, what, call(path, interface, member, signature, *args), wanted)
        calls += 1

# Well-formed calls still reach the toolkit.
expect(ROOT, "GetChildAtIndex(0)", call(ROOT, ACC, "GetChildAtIndex", "i", 0)[0], ["ok"])
expect(ROOT, "the toolkit's name", call(ROOT, PROPS, "Get", "ss", APPLICATION, "ToolkitName"), [("ok", ("Qt",))])

after = read_tree()
if after != before:
    changed = [p for p in set(before) | set(after) if before.get(p) != after.get(p)]
    ac.fail(f"the tree changed at {len(changed)} nodes, e.g. {changed[0]}: {before.get(changed[0])} -> "
            f"{after.get(changed[0])}")
print(f"ok   {calls} malformed calls on {len(before)} nodes answered; the game runs and its tree is unchanged")
