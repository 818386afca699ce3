#!/usr/bin/python3
"""Prints what the accessibility bus shows of a running console: every object with its role,
name, description and, for text fields, the text it shows. Used to check that each control can
be found by its caption or hint, as screen readers and automation find it."""
import sys

import pyatspi


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return None


def walk(node, depth, out):
    role = node.getRoleName()
    line = "  " * depth + f"[{role}] {node.name!r}"
    if node.description:
        line += f" desc={node.description!r}"
    shown = text_of(node) if role in ("text", "entry", "label") else None
    if shown and shown != node.name:
        line += f" text={shown!r}"
    states = node.getState()
    if not states.contains(pyatspi.STATE_ENABLED):
        line += " (disabled)"
    out.append(line)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


def main():
    wanted = sys.argv[1] if len(sys.argv) > 1 else "murmex-control"
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == wanted:
            walk(app, 0, out)
    if not out:
        names = [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)]
        print(f"no application named {wanted} on the accessibility bus: {names}", file=sys.stderr)
        return 1
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
