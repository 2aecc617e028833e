#!/usr/bin/env python3
"""Runs a Qt Test program (the arguments after "--", or all of them) and maps its result for CTest.

Exit status: 0 when it passed, 77 (the tests' SKIP_RETURN_CODE) only when every test function
skipped, 1 or the program's own non-zero status whenever a function failed or the program crashed.
The plain-text log still goes to standard output; the decision is read from a second, XML log.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIPPED = 77
PASSED_TYPES = {"pass", "xfail", "bpass", "bxfail"}


def verdict(xml_path):
    """Returns "skip" when every test function skipped, "pass" otherwise (the program exited 0)."""
    root = ET.parse(xml_path).getroot()
    functions = {}
    for fn in root.iter("TestFunction"):
        kinds = functions.setdefault(fn.get("name"), set())
        kinds.update(i.get("type") for i in fn.iter("Incident"))
    if "skip" in functions.get("initTestCase", set()):
        return "skip"
    own = [k for name, k in functions.items() if name not in ("initTestCase", "cleanupTestCase")]
    if own and all(k and not (k & PASSED_TYPES) for k in own):
        return "skip"
    return "pass"


def main(argv):
    cmd = argv[1:]
    if cmd and cmd[0] == "--":
        cmd = cmd[1:]
    if not cmd:
        print("usage: run-qttest.py [--] PROGRAM [ARGS...]", file=sys.stderr)
        return 2
    fd, xml_path = tempfile.mkstemp(prefix="qttest-", suffix=".xml")
    os.close(fd)
    try:
        rc = subprocess.call(cmd + ["-o", "-,txt", "-o", xml_path + ",xml"])
        if rc != 0:
            if rc < 0:
                print(f"run-qttest: {cmd[0]} was killed by signal {-rc}", file=sys.stderr)
                return 1
            return rc if rc != SKIPPED else 1
        try:
            result = verdict(xml_path)
        except (ET.ParseError, OSError) as e:
            print(f"run-qttest: no readable result log from {cmd[0]}: {e}", file=sys.stderr)
            return 1
        if result == "skip":
            print("run-qttest: every test function skipped", file=sys.stderr)
            return SKIPPED
        return 0
    finally:
        os.unlink(xml_path)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
