#!/usr/bin/env python3
"""Checks the relative links of the tree's Markdown files.

Every link of README.md, docs/*.md and the other *.md files of the tree (build folders and hidden
folders left out) that is not a URL must name a file or folder that exists, relative to the file
that links it, so that the documents can be followed on a plain checkout. A link with an #anchor
into a Markdown file must also name one of that file's headings (as the usual web viewers make
anchors of them: lower case, punctuation dropped, blanks as hyphens, "-1", "-2" for repeats).
Links inside code blocks and code spans are not links and are not read.

    tools/check-doc-links.py [source root]

Prints each broken link as "file:line: link: reason" and exits with status 1 when there is one.
"""

import os
import re
import sys
import urllib.parse

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
CODE_SPAN = re.compile(r"(`+).*?\1")
INLINE_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*<?([^)\s>]+)>?(?:\s+(?:\"[^\"]*\"|'[^']*'))?\s*\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def text_lines(path, spans=False):
    """(line number, text) of each line of the file outside fenced code blocks, code spans
    removed unless `spans` keeps them."""
    with open(path, encoding="utf-8") as stream:
        yield from outside_code(stream.read().splitlines(), spans)


def outside_code(lines, spans=False):
    """(line number, text) of each of `lines` outside fenced code blocks, as text_lines."""
    fenced = False
    for number, line in enumerate(lines, 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield number, line if spans else CODE_SPAN.sub("", line)


def slug(heading):
    """The anchor a heading gets."""
    text = re.sub(r"[`*~]|<[^>]*>", "", heading)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"[^\w\- ]", "", text.strip().lower())
    return text.replace(" ", "-")


def anchors(path, cache):
    if path not in cache:
        seen = {}
        names = set()
        for _, line in text_lines(path, spans=True):
            match = HEADING.match(line)
            if not match:
                continue
            base = slug(match.group(2))
            count = seen.get(base, 0)
            seen[base] = count + 1
            names.add(base if count == 0 else f"{base}-{count}")
        cache[path] = names
    return cache[path]


def links(path):
    for number, line in text_lines(path):
        for match in INLINE_LINK.finditer(line):
            yield number, match.group(1)
        match = REFERENCE.match(line)
        if match:
            yield number, match.group(1)


def problem(source, target, root, cache):
    """Why the link `target` of the file `source` is broken, or None."""
    if SCHEME.match(target):
        return None
    path_part, _, anchor = target.partition("#")
    path_part = urllib.parse.unquote(path_part)
    if path_part.startswith("/"):
        return "absolute path: does not resolve on a checkout"
    resolved = os.path.normpath(os.path.join(os.path.dirname(source), path_part)) if path_part else source
    if os.path.relpath(resolved, root).startswith(".."):
        return "points outside the tree"
    if not os.path.exists(resolved):
        return "no such file"
    if anchor and resolved.endswith(".md") and os.path.isfile(resolved):
        if urllib.parse.unquote(anchor).lower() not in anchors(resolved, cache):
            return f"no heading for #{anchor} in {os.path.relpath(resolved, root)}"
    return None


def markdown_files(root):
    for folder, subfolders, files in os.walk(root):
        top = os.path.samefile(folder, root)
        subfolders[:] = sorted(name for name in subfolders
                               if not name.startswith(".") and not (top and name.startswith("build")))
        for name in sorted(files):
            if name.endswith(".md"):
                yield os.path.join(folder, name)


def main(argv):
    if len(argv) > 2:
        sys.stderr.write(__doc__)
        return 2
    root = os.path.abspath(argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(__file__), ".."))
    cache = {}
    broken = 0
    checked = 0
    files = list(markdown_files(root))
    for source in files:
        for number, target in links(source):
            checked += 1
            reason = problem(source, target, root, cache)
            if reason:
                broken += 1
                print(f"{os.path.relpath(source, root)}:{number}: {target}: {reason}")
    print(f"{checked} links in {len(files)} files, {broken} broken")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
