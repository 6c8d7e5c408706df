#!/usr/bin/python3
"""Writes an MPEG-2 video elementary stream again with an active format description (AFD) in
every picture: the "DTG1" user data (active_format_flag set, then '1111' and the four-bit format)
just before the picture's first slice.

    tools/mpeg2-afd.py IN.m2v OUT.m2v AFD

Exits 1, with the reason on standard error, when IN holds no picture or AFD is not 0 to 15."""
import sys

FIRST_SLICE = b"\x00\x00\x01\x01"


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 1
    try:
        afd = int(argv[3])
    except ValueError:
        afd = -1
    if not 0 <= afd <= 15:
        print("mpeg2-afd: the active format is 0 to 15", file=sys.stderr)
        return 1
    with open(argv[1], "rb") as f:
        data = f.read()
    if FIRST_SLICE not in data:
        print("mpeg2-afd: %s holds no MPEG-2 picture" % argv[1], file=sys.stderr)
        return 1
    user_data = b"\x00\x00\x01\xb2DTG1" + bytes([0x41, 0xF0 | afd])
    with open(argv[2], "wb") as f:
        f.write(data.replace(FIRST_SLICE, user_data + FIRST_SLICE))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
