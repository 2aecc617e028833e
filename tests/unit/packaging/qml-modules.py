#!/usr/bin/env python3
"""Every QML module the shipped programs import comes from a Debian package that
scripts/install-deps installs and the .deb names in its Depends.

usage: qml-modules.py SOURCE_DIR QMLIMPORTSCANNER QML_DIR DEB

The roots are the QML files of the source tree, the markup the C++ sources build at run time
(QQmlComponent::setData) and the Controls style the app sets. qmlimportscanner resolves them
against QML_DIR; the QML files of every module found are scanned in turn, together with its
implementation modules (<module>.impl, <module>.quickimpl), which a module's plugin loads at run
time without naming them in its qmldir (the file dialog's non-native implementation, for one).
Each module's qmldir maps to its package through dpkg -S.

A module that only the optional web login view reaches (QtWebEngine) may come from a package in
Recommends instead. Exit 0 when all is provided, 1 with the missing modules and packages listed.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

SKIPPED_DIRS = {"build", "tests", "bench", "tools", ".git"}
OPTIONAL_ROOTS = {"QtWebEngine"}
IMPORT_RE = re.compile(r"^\s*import\s+([A-Za-z_][\w.]*)", re.M)
# Markup in C++ string literals: "import QtQuick\nimport QtQuick.Dialogs\n..."
INLINE_IMPORT_RE = re.compile(r"(?:^|\\n|\")\s*import\s+([A-Za-z_][\w.]*)", re.M)
STYLE_RE = re.compile(r"QQuickStyle::setStyle\(\s*(?:QStringLiteral\()?\"(\w+)\"")


def source_files(root, exts):
    for d, dirs, files in os.walk(root):
        dirs[:] = [x for x in dirs if x not in SKIPPED_DIRS and not x.startswith("build")]
        for f in files:
            if f.endswith(exts):
                yield os.path.join(d, f)


def roots(source):
    """(required, optional) module names imported by the shipped sources."""
    required, optional = set(), set()
    for f in source_files(source, (".qml",)):
        required |= set(IMPORT_RE.findall(open(f, encoding="utf-8").read()))
    for f in source_files(source, (".cpp", ".h")):
        text = open(f, encoding="utf-8", errors="replace").read()
        names = set()
        if "setData" in text or "QQmlComponent" in text:
            names |= {n for n in INLINE_IMPORT_RE.findall(text) if n.startswith("Qt")}
        names |= {"QtQuick.Controls." + s for s in STYLE_RE.findall(text)}
        # A file whose markup imports an optional module is itself the optional feature.
        (optional if names & OPTIONAL_ROOTS else required).update(names)
    return required, optional - required


def ours(name):
    return name == "Velmora" or name.startswith("Velmora.")


def scan(scanner, qml_dir, names, qml_files):
    """qmlimportscanner's entries for markup importing `names` plus the given QML files."""
    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.join(tmp, "roots.qml")
        with open(root, "w", encoding="utf-8") as f:
            f.write("".join(f"import {n}\n" for n in sorted(names)) + "QtObject {}\n")
        cmd = [scanner, "-importPath", qml_dir, "-qmlFiles", root, *qml_files]
        out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return [e for e in json.loads(out) if e.get("type") == "module"]


def module_qml_files(path):
    """The QML files of a module folder, not those of the modules below it (their own qmldir)
    nor the designer's property sheets (designer/, read only by the design tools)."""
    found = []
    for d, dirs, files in os.walk(path):
        dirs[:] = [x for x in dirs if x != "designer" and not os.path.exists(os.path.join(d, x, "qmldir"))]
        found += [os.path.join(d, f) for f in files if f.endswith(".qml")]
    return found


def optional_imports(path):
    """Names a module's qmldir imports as optional (styles of other platforms, for one)."""
    names = set()
    try:
        for line in open(os.path.join(path, "qmldir"), encoding="utf-8"):
            parts = line.split()
            if len(parts) >= 3 and parts[0] == "optional" and parts[1] == "import":
                names.add(parts[2])
    except OSError:
        pass
    return names


def closure(scanner, qml_dir, names):
    """{module name: folder or None} of everything `names` needs; optional qmldir imports."""
    modules, optional, queue = {}, set(), set(names)
    scanned_files = set()
    while queue:
        files = []
        for entry in scan(scanner, qml_dir, queue, []):
            name, path = entry["name"], entry.get("path")
            if name in modules:
                continue
            modules[name] = path if path and os.path.isdir(path) else None
        queue = set()
        for name, path in list(modules.items()):
            if not path:
                continue
            optional |= optional_imports(path)
            for impl in ("impl", "quickimpl"):
                if os.path.exists(os.path.join(path, impl, "qmldir")) and f"{name}.{impl}" not in modules:
                    queue.add(f"{name}.{impl}")
            for f in module_qml_files(path):
                if f not in scanned_files:
                    scanned_files.add(f)
                    files.append(f)
        if files:
            for entry in scan(scanner, qml_dir, [], files):
                if entry["name"] not in modules:
                    queue.add(entry["name"])
        queue = {n for n in queue if n not in modules}
    return modules, optional


def package_of(path):
    qmldir = os.path.join(path, "qmldir")
    if not os.path.exists(qmldir):
        return None
    out = subprocess.run(["dpkg", "-S", qmldir], capture_output=True, text=True)
    if out.returncode != 0:
        return None
    return out.stdout.split(":")[0].strip()


def install_deps_packages(script):
    text = open(script, encoding="utf-8").read().replace("\\\n", " ")
    packages = set()
    for line in text.splitlines():
        if "apt-get install" in line:
            words = line.split("apt-get install", 1)[1].split()
            packages |= {w for w in words if re.fullmatch(r"[a-z0-9][a-z0-9+.-]+", w)}
    return packages


def relation_names(field):
    """Package names of a Depends-style field, alternatives included."""
    names = set()
    for rel in field.split(","):
        for alt in rel.split("|"):
            alt = alt.strip().split(" ")[0].split("(")[0].split(":")[0]
            if alt:
                names.add(alt)
    return names


def main():
    source, scanner, qml_dir, deb = sys.argv[1:5]
    required, optional = roots(source)
    field = lambda f: subprocess.run(["dpkg-deb", "-f", deb, f], capture_output=True, text=True, check=True).stdout
    depends, recommends = relation_names(field("Depends")), relation_names(field("Recommends"))
    installed = install_deps_packages(os.path.join(source, "scripts", "install-deps"))

    req_modules, req_opt = closure(scanner, qml_dir, {n for n in required if not ours(n)})
    opt_modules, opt_opt = closure(scanner, qml_dir, {n for n in optional if not ours(n)})
    optional_names = req_opt | opt_opt
    problems = []
    rows = []
    for modules, needed in ((req_modules, "Depends"), (opt_modules, "Recommends")):
        for name, path in sorted(modules.items()):
            if ours(name) or (needed == "Recommends" and name in req_modules):
                continue
            if path is None:
                if name not in optional_names:
                    problems.append(f"{name}: not installed here (no module folder under {qml_dir})")
                continue
            pkg = package_of(path)
            if pkg is None:
                # QtQml itself is built into libQt6Qml, which the programs link (dpkg-shlibdeps).
                if name == "QtQml":
                    continue
                problems.append(f"{name}: {path} belongs to no package")
                continue
            rows.append(f"{name:40} {pkg} ({needed})")
            if pkg not in installed:
                problems.append(f"{name}: {pkg} is not installed by scripts/install-deps")
            allowed = depends if needed == "Depends" else depends | recommends
            if pkg not in allowed:
                problems.append(f"{name}: {pkg} is not in the package's {needed}")
    print("\n".join(rows))
    if problems:
        print("\n".join("FAIL: " + p for p in sorted(set(problems))), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
