#!/usr/bin/python3
"""Reads a running program through the accessibility bus, as a screen reader does.

  screen_reader.py tree PID SECONDS
      Waits up to SECONDS for the program with that process id to show a window on the
      bus, then prints one JSON object per accessible object of it, depth first.
  screen_reader.py watch
      Prints "ready" once it listens, then one JSON object per checked-state change of
      any program's objects, until it is stopped. A program started after "ready" knows
      from its start that someone listens.
"""

import json
import sys
import time

import pyatspi
from gi.repository import Atspi


def program_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid and app.childCount > 0:
            return app
    return None


def describe(accessible):
    node = {
        # The role's own name, not the text at-spi gives it: that text changes between
        # releases ("push button" became "button").
        "role": accessible.getRole().value_nick.replace("-", " "),
        "name": accessible.name,
        "description": accessible.description,
        "states": sorted(pyatspi.stateToString(s) for s in accessible.getState().getStates()),
        "labelledBy": [],
    }
    try:
        node["value"] = accessible.queryValue().currentValue
    except NotImplementedError:
        pass
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            node["labelledBy"] += [relation.getTarget(i).name
                                   for i in range(relation.getNTargets())]
    return node


def print_tree(pid, seconds):
    deadline = time.monotonic() + seconds
    program = program_of(pid)
    while program is None and time.monotonic() < deadline:
        time.sleep(0.1)
        program = program_of(pid)
    if program is None:
        sys.exit(f"no program with process id {pid} on the accessibility bus")

    def walk(accessible):
        print(json.dumps(describe(accessible), ensure_ascii=False))
        for child in accessible:
            if child is not None:
                walk(child)

    walk(program)


def watch():
    def heard(event):
        try:
            change = {"pid": event.source.get_process_id(), "name": event.source.name,
                      "state": event.type.minor, "on": event.detail1}
        except Exception as error:  # the object may be gone by now
            change = {"error": str(error)}
        print(json.dumps(change, ensure_ascii=False), flush=True)

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:checked")
    print("ready", flush=True)
    pyatspi.Registry.start()


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "tree":
        print_tree(int(sys.argv[2]), float(sys.argv[3]))
    elif len(sys.argv) == 2 and sys.argv[1] == "watch":
        watch()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
