"""Makes the certificates of the X.509 engine's tests in the folder given: a test CA by
"openssl req -x509" (ca.der, ca.pem, ca.key) and, around its public key, certificates written
here byte by byte: v1.der (no version, no extensions), empty_printable.der (an issuer holding an
empty PrintableString) and empty_extensions.der (the extensions field present but empty).

  craft_certs.py <folder>
"""

import os
import subprocess
import sys


def tlv(tag, content):
    n = len(content)
    if n < 0x80:
        length = bytes([n])
    else:
        body = n.to_bytes((n.bit_length() + 7) // 8, "big")
        length = bytes([0x80 | len(body)]) + body
    return bytes([tag]) + length + content


def seq(*parts):
    return tlv(0x30, b"".join(parts))


def oid(text):
    arcs = [int(a) for a in text.split(".")]
    out = bytes([arcs[0] * 40 + arcs[1]])
    for arc in arcs[2:]:
        piece = [arc & 0x7F]
        arc >>= 7
        while arc:
            piece.insert(0, 0x80 | (arc & 0x7F))
            arc >>= 7
        out += bytes(piece)
    return tlv(0x06, out)


def name(*entries):
    return seq(*[tlv(0x31, seq(oid(o), tlv(tag, value))) for o, tag, value in entries])


def certificate(spki, issuer, version=None, extensions=None):
    sha256rsa = seq(oid("1.2.840.113549.1.1.11"), tlv(0x05, b""))
    parts = []
    if version is not None:
        parts.append(tlv(0xA0, tlv(0x02, bytes([version]))))
    parts += [tlv(0x02, b"\x01\x23"), sha256rsa, issuer,
              seq(tlv(0x17, b"200101000000Z"), tlv(0x17, b"400101000000Z")),
              name(("2.5.4.3", 0x0C, b"crafted")), spki]
    if extensions is not None:
        parts.append(tlv(0xA3, extensions))
    return seq(seq(*parts), sha256rsa, tlv(0x03, b"\x00" + b"\x5a" * 256))


def main():
    folder = sys.argv[1]
    run = lambda *words: subprocess.run(["openssl"] + list(words), cwd=folder, check=True,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "3650",
        "-subj", "/C=GB/O=Quolt Test/CN=Quolt Test CA")
    run("x509", "-in", "ca.pem", "-outform", "DER", "-out", "ca.der")
    run("rsa", "-in", "ca.key", "-pubout", "-outform", "DER", "-out", "spki.der")
    spki = open(os.path.join(folder, "spki.der"), "rb").read()
    issuer = name(("2.5.4.6", 0x13, b"GB"), ("2.5.4.3", 0x0C, b"Crafted CA"))
    files = {
        "v1.der": certificate(spki, issuer),
        "empty_printable.der": certificate(spki, name(("2.5.4.3", 0x13, b"")), version=2),
        "empty_extensions.der": certificate(spki, issuer, version=2, extensions=seq()),
    }
    for file, data in files.items():
        open(os.path.join(folder, file), "wb").write(data)
    print("done")


if __name__ == "__main__":
    main()
