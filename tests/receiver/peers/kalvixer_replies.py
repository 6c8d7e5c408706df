#!/usr/bin/env python3
"""Reads the framed test replies out of a receiver's debug output, as an automated test tool does.

  kalvixer_replies.py <output file> <sequence number> <items file>

Every reply in the output is checked: the preamble "Quolt-#^*~: " with two lower-case hexadecimal
digits and a blank, a body of items each followed by one blank, and the end marker
"<n> :~*^#-tlouQ" whose number n is the body's length less one. The items of the last reply that
carries the sequence number are written to the items file, one a line: quoted texts unquoted and
their "\\xNN" escapes decoded (UTF-8), numbers and FAIL as they stand; its first line is the body's
length in bytes. Exit 0 when every reply is well formed and the one asked for was found.
"""

import re
import sys

PREAMBLE = re.compile(rb"Quolt-#\^\*~: ([0-9a-f]{2}) ")
END = b":~*^#-tlouQ\n"
NUMBER_AND_END = re.compile(rb"^(.*?)(-?[0-9]+) $", re.S)
ESCAPE = re.compile(rb"\\x([0-9a-f]{2})")


def items_of(body):
    """The body's items, or None when one is not followed by exactly one blank."""
    items = []
    at = 0
    while at < len(body):
        if body[at:at + 1] == b'"':
            close = body.find(b'"', at + 1)
            if close < 0:
                return None
            raw = body[at + 1:close]
            # Only the escape itself may hold a backslash; quotes and backslashes come escaped.
            if b"\\" in ESCAPE.sub(b"", raw):
                return None
            text = ESCAPE.sub(lambda m: bytes([int(m.group(1), 16)]), raw)
            items.append(text.decode("utf-8", errors="replace"))
            at = close + 1
        else:
            blank = body.find(b" ", at)
            if blank <= at:
                return None
            items.append(body[at:blank].decode("ascii", errors="replace"))
            at = blank
        if body[at:at + 1] != b" ":
            return None
        at += 1
    return items


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    output = open(sys.argv[1], "rb").read()
    wanted = int(sys.argv[2])
    found = None
    replies = 0
    for preamble in PREAMBLE.finditer(output):
        end = output.find(END, preamble.end())
        if end < 0:
            print("a reply without its end marker at byte %d" % preamble.start(), file=sys.stderr)
            return 1
        framed = NUMBER_AND_END.match(output[preamble.end():end])
        if framed is None:
            print("no length before the end marker at byte %d" % preamble.start(), file=sys.stderr)
            return 1
        body, length = framed.group(1), int(framed.group(2))
        if length != len(body) - 1:
            print("reply %s: end marker says %d, the body has %d bytes" % (preamble.group(1).decode(), length, len(body)),
                  file=sys.stderr)
            return 1
        items = items_of(body)
        if items is None:
            print("reply %s: malformed body %r" % (preamble.group(1).decode(), body[:200]), file=sys.stderr)
            return 1
        replies += 1
        if int(preamble.group(1), 16) == wanted:
            found = (len(body), items)
    if found is None:
        print("no reply numbered %02x among %d" % (wanted, replies), file=sys.stderr)
        return 1
    with open(sys.argv[3], "w", encoding="utf-8") as out:
        out.write("%d\n" % found[0])
        for item in found[1]:
            out.write(item + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
