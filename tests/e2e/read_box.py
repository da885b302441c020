#!/usr/bin/python3
"""Checks a message box of a running program through the accessibility tree (AT-SPI).

Usage: read_box.py TITLE TEXT BUTTON...
Finds the box titled TITLE and compares its text, byte for byte, and its buttons. Exit 0
when they match; 1 with what was found otherwise; 2 when no such box is there.
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def boxes(node, title, depth=0):
    if depth > 12:
        return
    if node.get_role() in (Atspi.Role.ALERT, Atspi.Role.DIALOG) and node.get_name() == title:
        yield node
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from boxes(child, title, depth + 1)


def contents(box):
    texts, buttons = [], []
    stack = [box]
    while stack:
        node = stack.pop(0)
        role = node.get_role()
        if role == Atspi.Role.LABEL and node.get_name():
            texts.append(node.get_name())
        elif role == Atspi.Role.PUSH_BUTTON:
            buttons.append(node.get_name())
        stack.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))
    return texts, buttons


def main():
    title, text, buttons = sys.argv[1], sys.argv[2], sys.argv[3:]
    found = list(boxes(Atspi.get_desktop(0), title))
    if not found:
        print(f"no box titled {title!r}")
        return 2
    got_texts, got_buttons = contents(found[0])
    if got_texts != [text] or got_buttons != buttons:
        print(f"box {title!r} has texts {got_texts!r} and buttons {got_buttons!r};"
              f" expected {[text]!r} and {buttons!r}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
