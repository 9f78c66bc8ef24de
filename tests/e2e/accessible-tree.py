"""Prints the accessible objects of a running program as a screen reader sees
them through AT-SPI: one line each, "role<TAB>name<TAB>description<TAB>text", depth first.
Waits up to ten seconds for the program to appear on the accessibility bus.
Usage: accessible-tree.py APPLICATION_NAME"""
import sys
import time

import pyatspi


def find_application(name):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.2)
    return None


def text_of(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return ""
    return text.getText(0, -1)


def walk(accessible):
    yield accessible
    for child in accessible:
        if child is not None:
            yield from walk(child)


def main():
    application = find_application(sys.argv[1])
    if application is None:
        print(f"no application {sys.argv[1]!r} on the accessibility bus", file=sys.stderr)
        return 1
    for accessible in walk(application):
        fields = (accessible.getRoleName(), accessible.name, accessible.description, text_of(accessible))
        print("\t".join(fields))
    return 0


if __name__ == "__main__":
    sys.exit(main())
