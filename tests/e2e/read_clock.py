#!/usr/bin/python3
"""Reads the clock window of a running program through the accessibility tree (AT-SPI), as a
screen reader finds it.

Usage: read_clock.py PID
Prints the role and name of each top-level window of process PID, one line each, then under
each the labels it holds that are showing, as "  label: NAME". Exit 2 while the program is not
in the tree yet.
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def labels(node, depth=0):
    if depth > 12:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None or not showing(child):
            continue
        if child.get_role() == Atspi.Role.LABEL:
            yield child.get_name()
        yield from labels(child, depth + 1)


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    apps = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
    apps = [a for a in apps if a is not None and a.get_process_id() == pid]
    if not apps:
        return 2
    for app in apps:
        for i in range(app.get_child_count()):
            window = app.get_child_at_index(i)
            if window is None or not showing(window):
                continue
            print(f"{window.get_role_name()}: {window.get_name()}")
            for name in labels(window):
                print(f"  label: {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
