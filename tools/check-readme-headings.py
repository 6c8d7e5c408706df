#!/usr/bin/env python3
"""Checks that every section of a README appears as a heading in one file of docs/.

When the front page was cut down, its sections moved into docs/. This check takes a README (the
one before the move, e.g. from `git show <commit>:README.md`, or a file) and lists, for each of
its section headings (level 2 and below, outside code blocks), the docs file that holds a heading
of the same text. It exits with status 1 when a heading is found in no docs file, or in more
than one.

    git show main:README.md | tools/check-readme-headings.py - [docs folder]
    tools/check-readme-headings.py old-README.md [docs folder]
"""

import importlib.util
import os
import sys

_spec = importlib.util.spec_from_file_location(
    "check_doc_links", os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-doc-links.py"))
_links = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_links)


def headings(lines):
    """(level, text) of each heading outside fenced code blocks."""
    found = []
    for _, line in _links.outside_code(lines, spans=True):
        match = _links.HEADING.match(line)
        if match:
            found.append((len(match.group(1)), match.group(2)))
    return found


def read_lines(path):
    if path == "-":
        return sys.stdin.read().splitlines()
    with open(path, encoding="utf-8") as stream:
        return stream.read().splitlines()


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    readme = argv[1]
    docs = argv[2] if len(argv) == 3 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docs")
    docs = os.path.normpath(docs)

    where = {}
    for name in sorted(os.listdir(docs)):
        if name.endswith(".md"):
            for _, text in headings(read_lines(os.path.join(docs, name))):
                files = where.setdefault(text, [])
                if "docs/" + name not in files:
                    files.append("docs/" + name)

    missing = 0
    for level, text in headings(read_lines(readme)):
        if level == 1:
            print(f"title   {text!r}: the README's own name")
            continue
        files = where.get(text, [])
        if len(files) == 1:
            print(f"found   {text!r}: {files[0]}")
        elif not files:
            print(f"MISSING {text!r}: in no docs file")
            missing += 1
        else:
            print(f"TWICE   {text!r}: {', '.join(files)}")
            missing += 1
    print("all sections found in docs/" if missing == 0 else f"{missing} section(s) not found exactly once")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
