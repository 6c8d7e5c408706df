#!/usr/bin/python3
"""Writes a download control file: the text, its end-of-text record and signature records.

Each --sign KEYNO:PRIVATE_KEY signs the text with `openssl dgst -sha256 -sign`; the first one
given becomes signature number 0 (the last record of the file). --raw KEYNO:HEXFILE puts a
signature record of given bytes instead, --record TYPE:HEX a record of another type.
"""
import argparse
import subprocess
import sys


def record(payload, record_type):
    return payload + bytes([len(payload) >> 8, len(payload) & 0xFF, record_type])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--text", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--entry", action="append", default=[],
                        help="sign:KEYNO:KEY, raw:KEYNO:HEX or record:TYPE:HEX, first is number 0")
    parser.add_argument("--no-end", action="store_true", help="leave out the end-of-text record")
    args = parser.parse_args()
    with open(args.text, "rb") as f:
        text = f.read()
    trailer = b"" if args.no_end else bytes([len(text) >> 8, len(text) & 0xFF, 0])
    records = []
    for entry in args.entry:
        kind, first, rest = entry.split(":", 2)
        if kind == "sign":
            signature = subprocess.run(["openssl", "dgst", "-sha256", "-sign", rest, args.text],
                                       check=True, stdout=subprocess.PIPE).stdout
            records.append(record(signature + bytes([int(first)]), 1))
        elif kind == "raw":
            records.append(record(bytes.fromhex(rest) + bytes([int(first)]), 1))
        elif kind == "record":
            records.append(record(bytes.fromhex(rest), int(first)))
        else:
            sys.exit("unknown entry " + entry)
    with open(args.out, "wb") as f:
        f.write(text + trailer + b"".join(reversed(records)))


if __name__ == "__main__":
    main()
