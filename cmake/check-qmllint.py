#!/usr/bin/env python3
"""Fails on every qmllint warning in the views except the tool's own misreadings.

usage: check-qmllint.py [--build CMAKE BUILD_DIR TARGET] QMLLINT_JSON

The JSON is what the <module>_qmllint_json target writes; with --build the target is run first. qmllint 6.4 reports some valid QML
(it runs and the view tests pass) because its type information for QtQuick's value types, the Qt
namespace and outer ids seen from delegates is incomplete. Those cases are the table below; each
was checked on a five-line file of plain QtQuick code. Anything else fails the check.
"""
import json
import os
import re
import subprocess
import sys

# (message pattern, what qmllint 6.4 misreads)
TOOL_MISREADINGS = [
    (r'^Property "\w+" not found on type "Qt"$', "enums of the Qt namespace (Qt.AlignHCenter)"),
    (r'^No type found for property "(alignment|sourceSize|inputMethodHints|locale|acceptedButtons)"\.',
     "properties of value types (Layout.alignment, Image.sourceSize)"),
    (r"^unknown grouped property scope easing\.$", "the easing group of animations"),
    (r"^'easing' is used but it is not resolved$", "the easing group of animations"),
    (r'^Binding assigned to "type", but no property "type" exists', "easing.type"),
    (r'^Property "\w+Role" not found on type "DialogButtonBox"$', "DialogButtonBox.AcceptRole"),
    (r'^Property "toString" not found on type "QUrl"$', "methods of the url value type"),
    (r'^Type "(QLocale|QDate)" of property "\w+" not found\.', "C++ properties of value types"),
    (r'^Cannot assign binding of type QSizeF to QSize$', "Qt.size() bound to a QSize property (converted)"),
    (r'^Property "callLater" is a QJSValue property\.', "Qt.callLater"),
]
# Unqualified access is a misreading only for these names: ids of the same file seen from a
# delegate, the roles a view injects into its delegates, and QML's enum objects.
INJECTED = {"model", "index", "modelData", "Easing", "Locale"}
ID_DECL = re.compile(r"\bid\s*:\s*([A-Za-z_]\w*)")


def misreading(message, name, ids):
    if message == "Unqualified access":
        return name in ids or name in INJECTED
    return any(re.search(p, message) for p, _ in TOOL_MISREADINGS)


def main(argv):
    args = argv[1:]
    if len(args) == 5 and args[0] == "--build":
        cmake, build_dir, target, json_path = args[1:]
        if os.path.exists(json_path):
            os.unlink(json_path)
        # qmllint's exit status counts the misreadings too; the JSON decides.
        run = subprocess.run([cmake, "--build", build_dir, "--target", target],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if not os.path.exists(json_path):
            print(run.stdout)
            print(f"qmllint: {target} wrote no report")
            return 1
    elif len(args) == 1:
        json_path = args[0]
    else:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    with open(json_path, encoding="utf-8") as fh:
        report = json.load(fh)
    failures = 0
    tolerated = 0
    for f in report.get("files", []):
        name = f.get("filename", "?")
        try:
            with open(name, encoding="utf-8") as src:
                text = src.read()
        except OSError:
            text = ""
        ids = set(ID_DECL.findall(text))
        if not f.get("success", False) and not f.get("warnings"):
            print(f"{name}: qmllint could not check this file")
            failures += 1
        for w in f.get("warnings", []):
            if w.get("type") not in ("warning", "critical"):
                continue
            start = w.get("charOffset", 0)
            word = text[start:start + w.get("length", 0)]
            if misreading(w.get("message", ""), word, ids):
                tolerated += 1
                continue
            print(f"{name}:{w.get('line')}:{w.get('column')}: {w.get('message')}")
            failures += 1
    if failures:
        print(f"qmllint: {failures} warning(s) ({tolerated} known misreadings of qmllint 6.4 left out)")
        return 1
    print(f"qmllint: clean ({tolerated} known misreadings of qmllint 6.4 left out)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
