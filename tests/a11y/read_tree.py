#!/usr/bin/python3
"""Prints what a screen reader finds of one running program on the accessibility bus.

Usage: read_tree.py PID. One JSON object per shown element: {"role": ..., "name": ...,
"actions": [...], "focusable": bool}. Exit status 3 when no accessibility bus or no such
program is reachable, so that the caller can tell a missing bus from a missing element.
"""
import json
import sys
import time


def main():
    pid = int(sys.argv[1])
    try:
        import pyatspi
    except ImportError:
        print("python3-pyatspi is not installed", file=sys.stderr)
        return 3
    deadline = time.monotonic() + 10
    app = None
    while app is None and time.monotonic() < deadline:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            for candidate in desktop:
                if candidate is not None and candidate.get_process_id() == pid:
                    app = candidate
                    break
        except Exception as error:  # the registry is not up yet
            print(error, file=sys.stderr)
        if app is None:
            time.sleep(0.2)
    if app is None:
        print("the program is not on the accessibility bus", file=sys.stderr)
        return 3

    seen = 0

    def walk(node, depth):
        nonlocal seen
        if node is None or depth > 60 or seen > 5000:
            return
        seen += 1
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return
        try:
            action = node.queryAction()
            actions = [action.getName(i) for i in range(action.nActions)]
        except NotImplementedError:
            actions = []
        print(json.dumps({
            "role": node.getRoleName(),
            "name": node.name or "",
            "actions": actions,
            "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        }))
        for child in node:
            walk(child, depth + 1)

    for window in app:
        walk(window, 0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
