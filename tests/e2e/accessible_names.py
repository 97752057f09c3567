#!/usr/bin/python3
"""Prints the role and name of every accessible object of the running
Tracktide, one per line as ROLE<TAB>NAME, as a screen reader sees them
through AT-SPI. With --count-children NAME: how many children the list of
that name has. With --checked NAME: 1 if the check box of that name is
checked, else 0. With --showing: only the objects shown on the screen
(ROLE<TAB>NAME, in the same order)."""
import sys

import pyatspi


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:  # an object gone meanwhile
            continue
        yield from walk(child, depth + 1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == "tracktide":
            return app
    return None


def main():
    app = application()
    if app is None:
        print("no tracktide on the accessibility bus", file=sys.stderr)
        return 1
    if len(sys.argv) == 3 and sys.argv[1] == "--count-children":
        for node in walk(app):
            if node.name == sys.argv[2] and node.getRoleName() in ("list", "list box", "table", "tree"):
                print(node.childCount)
                return 0
        return 1
    if len(sys.argv) == 3 and sys.argv[1] == "--checked":
        for node in walk(app):
            if node.name == sys.argv[2] and node.getRoleName() == "check box":
                print(1 if node.getState().contains(pyatspi.STATE_CHECKED) else 0)
                return 0
        return 1
    showing_only = sys.argv[1:] == ["--showing"]
    for node in walk(app):
        if showing_only and not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        print(f"{node.getRoleName()}\t{node.name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
