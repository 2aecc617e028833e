#!/usr/bin/env python3
"""Checks a machine-readable Debian copyright file (DEP-5) against the source tree.

usage: dep5.py COPYRIGHT SOURCE_DIR [FILE...]

COPYRIGHT is the file as the package installs it; FILEs are more paths (relative to the source
tree) that must be named, such as the assets the package holds. Checked:
- the header's Format, and Copyright and License in every Files paragraph;
- each licence name a Files paragraph uses has its text: in the paragraph or in a stand-alone
  License paragraph; a licence Debian ships in /usr/share/common-licenses is referred to there
  (not copied), any other one is given in full;
- every file under Assets/Themes/ and Assets/Fonts/ (and every FILE) is named by its own path,
  not only matched by a wildcard, and every path named exists;
- each picture of Assets/Themes/CREDITS has its authors in Copyright and its licences in
  License, and its paragraph names the Debian package the picture comes from.
Exit 0 when all holds, 1 with each fault listed.
"""
import fnmatch
import os
import re
import sys

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
COMMON = "/usr/share/common-licenses"
# Debian 12's /usr/share/common-licenses, for machines without the folder.
COMMON_NAMES = {"Apache-2.0", "Artistic", "BSD", "CC0-1.0", "GFDL-1.2", "GFDL-1.3", "GPL-1", "GPL-2",
                "GPL-3", "LGPL-2", "LGPL-2.1", "LGPL-3", "MPL-1.1", "MPL-2.0"}
# Words that must be in the full text of a licence not in common-licenses.
FULL_TEXT_MARKS = {
    "CC-BY-SA-3.0": ["Attribution-ShareAlike 3.0 Unported", "1. Definitions", "4. Restrictions",
                     "8. Miscellaneous", "Creative Commons Notice"],
    "OFL-1.1": ["SIL OPEN FONT LICENSE Version 1.1", "PERMISSION & CONDITIONS", "TERMINATION", "DISCLAIMER"],
}
LICENCE_NAME = re.compile(r"[A-Za-z][A-Za-z0-9.-]*[0-9][+]?|[A-Z][A-Za-z0-9.-]*[+]")


def paragraphs(text):
    """[{field: (first line, [continuation lines])}] in file order."""
    result, current, last = [], {}, None
    for lineno, line in enumerate(text.splitlines(), 1):
        if not line.strip():
            if current:
                result.append(current)
            current, last = {}, None
        elif line[0] in " \t":
            if last is None:
                raise ValueError(f"line {lineno}: continuation line without a field")
            current[last][1].append(line.strip())
        else:
            name, sep, value = line.partition(":")
            if not sep:
                raise ValueError(f"line {lineno}: not a field: {line!r}")
            last = name.strip()
            if last in current:
                raise ValueError(f"line {lineno}: field {last} twice in one paragraph")
            current[last] = (value.strip(), [])
    if current:
        result.append(current)
    return result


def names_in(expression):
    """The licence short names of an expression such as "LGPL-3 and GPL-2+"."""
    expression = re.sub(r"\bwith\s+\S+\s+exception\b", "", expression)
    return [n for n in re.split(r"\s*(?:,|\band\b|\bor\b)\s*", expression) if n]


def common_file(name):
    """The common-licenses file a short name refers to, or None."""
    base = name[:-1] if name.endswith("+") else name
    if os.path.isdir(COMMON):
        return base if os.path.isfile(os.path.join(COMMON, base)) else None
    return base if base in COMMON_NAMES else None


def all_files(source, folder):
    top = os.path.join(source, folder)
    for d, _, files in os.walk(top):
        for f in files:
            yield os.path.relpath(os.path.join(d, f), source)


def credits_entries(path):
    """[(file, package or None, [authors], licence text)] of Assets/Themes/CREDITS."""
    entries, current = [], None
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if re.match(r"^[A-Za-z]+/[^ ]+\.(jpg|jpeg|png)$", line):
            current = {"file": "Assets/Themes/" + line, "package": None, "authors": [], "licence": ""}
            entries.append(current)
        elif current is not None and line.startswith("  "):
            text = line.strip()
            m = re.match(r"^([a-z0-9][a-z0-9+.-]+): /usr/share/", text)
            if m:
                current["package"] = m.group(1)
            elif text.startswith("Author: "):
                current["authors"] = [a.strip() for a in text[len("Author: "):].split(",")]
            elif text.startswith("Licence: "):
                current["licence"] = text[len("Licence: "):]
    return entries


def main():
    copyright_path, source, *extra = sys.argv[1:]
    faults = []
    try:
        paras = paragraphs(open(copyright_path, encoding="utf-8").read())
    except (OSError, UnicodeDecodeError, ValueError) as e:
        print(f"FAIL: {copyright_path}: {e}", file=sys.stderr)
        return 1
    if not paras or paras[0].get("Format", ("",))[0] != FORMAT:
        faults.append(f"the first paragraph has no Format: {FORMAT}")
    files_paras = [p for p in paras if "Files" in p]
    standalone = {p["License"][0]: p["License"][1] for p in paras if "License" in p and "Files" not in p
                  and "Format" not in p}
    if not files_paras:
        faults.append("no Files paragraph")

    named, patterns = {}, []
    for p in files_paras:
        pats = [p["Files"][0]] + p["Files"][1]
        pats = [x for line in pats for x in line.split()]
        for field in ("Copyright", "License"):
            if field not in p or not (p[field][0] or p[field][1]):
                faults.append(f"Files: {' '.join(pats)}: no {field}")
        if "License" not in p:
            continue
        lic_names = names_in(p["License"][0])
        if not p["License"][1]:
            for n in lic_names:
                if n not in standalone:
                    faults.append(f"Files: {pats[0]}: licence {n} has no text (no License paragraph)")
        for x in pats:
            patterns.append((x, p))
            if not any(c in x for c in "*?"):
                named[x] = p

    for name, body in standalone.items():
        text = "\n".join(body)
        if not body:
            faults.append(f"License: {name}: no text")
            continue
        common = common_file(name)
        if common:
            if f"{COMMON}/{common}" not in text:
                faults.append(f"License: {name}: does not refer to {COMMON}/{common}")
            if len(body) > 60:
                faults.append(f"License: {name}: copies the text Debian ships in {COMMON}/{common}")
        else:
            marks = FULL_TEXT_MARKS.get(name, [])
            missing = [m for m in marks if m not in text]
            if len(body) < 40 or missing:
                faults.append(f"License: {name}: not the full text (missing {missing or 'most of it'})")
    used = {n for p in files_paras if "License" in p for n in names_in(p["License"][0])}
    for name in standalone:
        if name not in used:
            faults.append(f"License: {name}: used by no Files paragraph")

    required = set(extra)
    for folder in ("Assets/Themes", "Assets/Fonts"):
        required |= set(all_files(source, folder))
    for f in sorted(required):
        if f not in named:
            faults.append(f"{f} has no Files paragraph of its own")
    for x, _ in patterns:
        if any(c in x for c in "*?"):
            if x != "*" and not any(fnmatch.fnmatchcase(f, x) for f in all_files(source, x.split("/")[0])):
                faults.append(f"Files: {x} matches nothing in the source tree")
        elif not os.path.exists(os.path.join(source, x)):
            faults.append(f"Files: {x} does not exist in the source tree")

    credits = os.path.join(source, "Assets", "Themes", "CREDITS")
    entries = credits_entries(credits) if os.path.exists(credits) else []
    if not entries:
        faults.append("Assets/Themes/CREDITS lists no picture")
    for e in entries:
        p = named.get(e["file"])
        if p is None:
            continue   # reported above
        holders = " ".join([p["Copyright"][0]] + p["Copyright"][1]) if "Copyright" in p else ""
        for a in e["authors"]:
            if a not in holders:
                faults.append(f"{e['file']}: author {a} (CREDITS) not in Copyright")
        lic = p["License"][0] if "License" in p else ""
        for n in LICENCE_NAME.findall(e["licence"]):
            if n not in names_in(lic):
                faults.append(f"{e['file']}: licence {n} (CREDITS) not in License: {lic}")
        comment = " ".join([p["Comment"][0]] + p["Comment"][1]) if "Comment" in p else ""
        if e["package"] and f"source package {e['package']}" not in comment:
            faults.append(f"{e['file']}: the Comment does not name the source package {e['package']}")

    if faults:
        print("\n".join("FAIL: " + f for f in faults), file=sys.stderr)
        return 1
    print(f"{copyright_path}: {len(files_paras)} Files paragraphs, {len(standalone)} licences, "
          f"{len(required)} asset files named")
    return 0


if __name__ == "__main__":
    sys.exit(main())
