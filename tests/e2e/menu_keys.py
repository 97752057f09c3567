#!/usr/bin/python3
"""Checks, as a screen reader sees the running Tracktide through AT-SPI,
that every item of its menu bar, menus and submenus has a key binding: its
underlined letter (Alt and a letter), unique in its menu, or, for an item
with a shortcut, that shortcut (Qt tells a screen reader the shortcut in
place of the letter, so those letters are checked by the widget tests and
by pressing them). Prints MENU<TAB>ITEM<TAB>BINDING<TAB>CHECKED (1 or 0) for
every item, then one line per fault; exits 0 when there is none, 1 when
there are faults, 2 when the program or its menus cannot be seen."""
import sys

import pyatspi

ITEM_ROLES = ("menu item", "menu", "check menu item", "radio menu item")


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == "tracktide":
            return app
    return None


def children(node):
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:  # an object gone meanwhile
            continue
        if child is not None:
            yield child


def find(node, role, depth=0):
    if node is None or depth > 30:
        return None
    if node.getRoleName() == role:
        return node
    for child in children(node):
        found = find(child, role, depth + 1)
        if found is not None:
            return found
    return None


def binding(node):
    """The key binding of a menu item, or ''."""
    try:
        action = node.queryAction()
    except NotImplementedError:
        return ""
    for i in range(action.nActions):
        if action.getKeyBinding(i):
            return action.getKeyBinding(i)
    return ""


def is_letter(key):
    return key.startswith("Alt+") and len(key) == 5


def items_of(menu):
    """The items of a menu bar or menu (an item that opens a submenu holds
    that submenu as its child)."""
    out = []
    for child in children(menu):
        if child.getRoleName() in ITEM_ROLES and child.name:
            out.append(child)
    return out


def walk(menu, path, report):
    for item in items_of(menu):
        checked = 1 if item.getState().contains(pyatspi.STATE_CHECKED) else 0
        report.append((path, item.name, binding(item), checked))
        for sub in children(item):
            if sub.getRoleName() in ("menu", "popup menu") and sub.childCount > 0:
                walk(sub, (path + " > " if path else "") + item.name, report)


def main():
    app = application()
    if app is None:
        print("no tracktide on the accessibility bus", file=sys.stderr)
        return 2
    bar = find(app, "menu bar")
    if bar is None:
        print("no menu bar", file=sys.stderr)
        return 2
    report = []
    walk(bar, "", report)
    menus = {entry[0] for entry in report}
    if len(menus) < 2:
        print("the menus' items cannot be seen", file=sys.stderr)
        return 2
    faults = []
    taken = {}
    for path, name, key, checked in report:
        print(f"{path or 'menu bar'}\t{name}\t{key}\t{checked}")
        if not key:
            faults.append(f"{name!r} in {path or 'the menu bar'!r} has no underlined letter")
        elif not is_letter(key):
            continue  # a shortcut, told in place of the letter
        elif (path, key.upper()) in taken:
            faults.append(f"{name!r} and {taken[(path, key.upper())]!r} in {path or 'the menu bar'!r} share {key}")
        else:
            taken[(path, key.upper())] = name
    for fault in faults:
        print("FAULT\t" + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
