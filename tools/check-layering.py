#!/usr/bin/env python3
"""Fails when an #include, or a link between our libraries, crosses the layering rule.

usage: check-layering.py SOURCE_ROOT [LINK_TABLE]

Every source file in a top-level folder may include headers of its own folder and of the folders
reachable from it along MAY_USE (the arrows point down and are followed transitively). LINK_TABLE,
written by the build (cmake/Velmora.cmake), lists for each of our targets the libraries it links,
directly or through others; the same rule applies to those links. A folder with sources that is in
neither MAY_USE nor EXEMPT is an error: add it to the table.
"""
import os
import re
import sys

# folder -> folders whose headers it may include (and whose libraries it may link).
MAY_USE = {
    "Velmora": ["AlarmOps", "NetRadio", "Weather", "TimeZone", "RSS", "FBApi", "Notifications"],
    "AlarmOps": ["AlarmCore", "Notifications", "NetRadio", "Weather", "TimeZone", "Helpers"],
    "NetRadio": ["Helpers"],
    "Weather": ["Helpers"],
    "TimeZone": ["Helpers"],
    "RSS": ["Helpers"],
    "FBApi": ["Helpers"],
    "Agent": ["BgndNotifications", "LiveTileBgndTask"],
    "BgndNotifications": ["AlarmCore", "Notifications", "Helpers", "Platform"],
    "LiveTileBgndTask": ["Notifications", "Helpers", "Platform"],
    "AlarmCore": ["Notifications", "Helpers", "Platform"],
    "Notifications": ["Helpers"],
    "Helpers": ["Platform"],
    "Platform": [],
}
# Folders that may include and link anything.
EXEMPT = {"tests", "bench", "tools"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def reachable(folder):
    seen, todo = set(), [folder]
    while todo:
        for below in MAY_USE.get(todo.pop(), []):
            if below not in seen:
                seen.add(below)
                todo.append(below)
    return seen | {folder}


def top_folders(root):
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if os.path.isdir(path) and not name.startswith(".") and not name.startswith("build"):
            yield name, path


def sources(path):
    for dirpath, dirnames, filenames in os.walk(path):
        dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
        for f in sorted(filenames):
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, f)


def included_folder(root, file_path, bracket, target):
    """The top-level folder of ours that the include names, or None (Qt, system, generated)."""
    known = set(MAY_USE) | EXEMPT
    if bracket == '"':
        local = os.path.normpath(os.path.join(os.path.dirname(file_path), target))
        if os.path.exists(local):
            rel = os.path.relpath(local, root)
            first = rel.split(os.sep)[0]
            return first if not rel.startswith("..") else None
    first = target.split("/")[0]
    if "/" in target and (first in known or os.path.isdir(os.path.join(root, first))):
        return first
    return None


def check_includes(root):
    errors = []
    for folder, path in top_folders(root):
        files = list(sources(path))
        if not files or folder in EXEMPT:
            continue
        if folder not in MAY_USE:
            errors.append(f"{folder}/: a folder with sources that the layering table does not name")
            continue
        allowed = reachable(folder)
        for f in files:
            with open(f, encoding="utf-8", errors="replace") as fh:
                for lineno, line in enumerate(fh, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    dest = included_folder(root, f, m.group(1), m.group(2))
                    if dest is not None and dest not in allowed:
                        errors.append(f"{os.path.relpath(f, root)}:{lineno}: {folder} must not include "
                                      f"{m.group(2)} ({dest})")
    return errors


def check_links(table_path):
    errors = []
    with open(table_path, encoding="utf-8") as fh:
        for line in fh:
            parts = line.split()
            if len(parts) != 4:
                continue
            folder, target, dep_folder, dep = parts
            if folder in EXEMPT or folder == dep_folder:
                continue
            if folder not in MAY_USE:
                errors.append(f"{target}: its folder {folder}/ is not in the layering table")
            elif dep_folder not in reachable(folder):
                errors.append(f"{target} ({folder}) must not link {dep} ({dep_folder})")
    return sorted(set(errors))


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1])
    errors = check_includes(root)
    if len(argv) == 3:
        errors += check_links(argv[2])
    for e in errors:
        print(e)
    if errors:
        print(f"layering: {len(errors)} crossing(s) of the rule")
        return 1
    print("layering: every include and link follows the rule")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
