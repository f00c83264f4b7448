#!/usr/bin/env python3
# The typical road as a screen reader's user takes it, through AT-SPI alone: starts the program on
# the session bus given (AT-SPI switched on, as a screen reader does), lists the main window's
# accessible tree by role and name, then makes Kyle: every click is AT-SPI's own mouse event on the
# control's extents, every button a press action (an option: focus, then the space key), every
# text typed as AT-SPI key events. Both files must equal the fixtures.
# Every step waits for what it needs, never for a fixed time.
# Usage: atspi_road.py PROGRAM DATA_DIR   (in an X server, inside a D-Bus session)
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

import pyatspi  # noqa: E402

program, data = sys.argv[1], sys.argv[2]
folder = os.path.dirname(program)
DEADLINE = 30
KEY_DOWN = 0xFF54


def wait_for(what, condition):
    until = time.monotonic() + DEADLINE
    while True:
        try:
            value = condition()
        except GLib.Error:  # objects go while windows change
            value = None
        if value:
            return value
        if time.monotonic() > until:
            sys.exit(f"FAIL: timed out waiting for {what}")
        time.sleep(0.05)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def text_of(node):
    return node.queryText().getText(0, -1)


def is_text(node):
    return node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT)


def is_button(node):
    return node.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON)


def find(top, what, test):
    def found():
        return next((n for n in walk(top) if test(n)), None)

    return wait_for(what, found)


def has(state):
    return lambda node: node.getState().contains(state)


def gone(node):
    try:
        return not node.getState().contains(pyatspi.STATE_SHOWING)
    except GLib.Error:
        return True


def click(node):
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(x + w // 2, y + h // 2, pyatspi.MOUSE_B1C)


def type_text(text):
    pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def action(node, name):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == name:
            return actions, i
    return None


def press(node):
    """What a screen reader offers: the press action of a button, the toggle action of an option."""
    for name in ("Press", "Toggle"):
        found = action(node, name)
        if found:
            found[0].doAction(found[1])
            return
    sys.exit(f"FAIL: {node.getRoleName()} {node.name!r} offers neither Press nor Toggle")


def type_into(node, text, placeholder):
    """A click into the box (clearing its placeholder), then the text typed."""
    click(node)
    wait_for(f"the placeholder {placeholder!r} to go", lambda: text_of(node) == "")
    type_text(text)
    wait_for(f"{text!r} in the box", lambda: text_of(node) == text)


# AT-SPI switched on, as a screen reader does; that starts the accessibility bus.
session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)

# A platform the program does not have must not stop it: it falls back to X11's.
env = dict(os.environ, QT_QPA_PLATFORM="wayland")
process = subprocess.Popen([program], env=env)


def started_by_us(pid):
    # The folder's vantrel is the launcher; the program on the bus is vantrel.bin, its child.
    if pid == process.pid:
        return True
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return int(stat.read().rsplit(")", 1)[1].split()[1]) == process.pid
    except (OSError, ValueError, IndexError):
        return False


try:
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("the program on the AT-SPI bus",
                   lambda: next((a for a in desktop if a is not None and started_by_us(a.get_process_id())), None))
    main = wait_for("the main window", lambda: next((w for w in app if w is not None and w.name.startswith("Vantrel v")), None))
    wait_for("the main window showing", lambda: has(pyatspi.STATE_SHOWING)(main))

    nodes = list(walk(main))
    for n in nodes[1:]:
        print(f"  {n.getRoleName()}: {n.name!r}")
    named_buttons = sum(1 for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name)
    text_boxes = sum(1 for n in nodes if is_text(n))
    print(f"main window: {len(nodes)} accessible nodes, {named_buttons} named push buttons, {text_boxes} text boxes")
    for name in ("Other options", "Create bot!", "About", "Exit"):
        if not any(n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == name for n in nodes):
            sys.exit(f"FAIL: no push button named {name!r}")

    name_box = find(main, "the bot name box", lambda n: is_text(n) and text_of(n) == "Bot name...")
    type_into(name_box, "Kyle", "Bot name...")
    dark = find(main, "the Dark side button",
                lambda n: (is_button(n) or n.getRole() == pyatspi.ROLE_RADIO_BUTTON) and n.name == "Dark")
    press(dark)
    wait_for("Dark chosen", lambda: has(pyatspi.STATE_CHECKED)(dark) or has(pyatspi.STATE_PRESSED)(dark))
    grip = find(main, "Grip at its third level",
                lambda n: n.getRole() == pyatspi.ROLE_RADIO_BUTTON and n.name.startswith("Grip") and "3" in n.name)
    wait_for("the Dark side powers enabled", lambda: has(pyatspi.STATE_ENABLED)(grip))
    press(grip)
    wait_for("Grip at level 3", lambda: has(pyatspi.STATE_CHECKED)(grip))
    find(main, "90 points left", lambda n: is_text(n) and n.name == "Points left" and text_of(n) == "90")

    press(find(main, "Other options", lambda n: is_button(n) and n.name == "Other options"))
    attachment = find(app, "the attachment name box", lambda n: is_text(n) and text_of(n) == "Name of bot...")
    colour = find(app, "the saber colour list", lambda n: n.getRole() == pyatspi.ROLE_COMBO_BOX and any(
        is_text(c) and text_of(c) == "Red" for c in walk(n)))
    colour_text = next(c for c in walk(colour) if is_text(c))
    click(colour_text)
    wait_for("the focus in the colour list", lambda: has(pyatspi.STATE_FOCUSED)(colour_text))
    for _ in range(16):  # Down picks the next colour, as a click in the open list would
        if text_of(colour_text) == "Blue":
            break
        before = text_of(colour_text)
        key(KEY_DOWN)
        wait_for("the next colour", lambda: text_of(colour_text) != before)
    if text_of(colour_text) != "Blue":
        sys.exit(f"FAIL: no Blue in the colour list (last: {text_of(colour_text)!r})")

    type_into(attachment, "Jan", "Name of bot...")
    press(find(app, "the Add button", lambda n: is_button(n) and n.name == "Add"))
    find(app, "Jan in the attachment list", lambda n: is_text(n) and text_of(n).startswith("Jan\t2"))

    press(find(main, "Create bot!", lambda n: is_button(n) and n.name == "Create bot!"))
    message = find(app, "the final message", lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith("OK!"))
    print(f"message read: {message.name.splitlines()[0]!r}")
    press(find(app, "the message's OK button", lambda n: is_button(n) and n.name == "OK"))
    wait_for("the message to close", lambda: gone(message))
finally:
    process.terminate()
    process.wait()

status = 0
for made, fixture in (("botfiles/Kyle.jkb", "kyle_road.jkb"), ("scripts/Kyle.bot", "kyle_road.bot")):
    with open(os.path.join(folder, "Kyle", made), "rb") as a, open(os.path.join(data, fixture), "rb") as b:
        if a.read() == b.read():
            print(f"Kyle/{made} as expected")
        else:
            print(f"FAIL: Kyle/{made} differs from tests/data/{fixture}")
            status = 1
sys.exit(status)
