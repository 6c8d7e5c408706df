"""The security files of the interaction channel's file authentication, made by openssl, python
hashlib and pyasn1, for the tests.

  mheg_auth_files.py keys <folder>
      A test CA (ca.key, ca.pem, by "openssl req -x509") and keys with certificates it issued:
      signer (RSA 2048, serial 0x2001), second (RSA 2048, serial 0x2002), big (RSA 4096, serial
      0x2003). For each: <name>.der and <name>.cert, the carousel's certificate file (a 2-byte
      count 1, the 3-byte length and the DER).
  mheg_auth_files.py hash <out> <item>...
      A hash file. An item is <type>:<name>:<file> (type 0 takes no file, 2 is the SHA-1 of the
      file, 3 the SHA-1 of 00 00 00 01, the 32-bit length and the file) or dir:<path> (a
      directory entry, the only item).
  mheg_auth_files.py sig <out> <signed file> <key> <certificate.der> [--algorithm OID] [--no-serial]
      A signature file: RFC 5280's AuthorityKeyIdentifier naming the certificate's issuer (a
      directoryName) and serial number, the algorithm identifier (SHA-1 unless given) and the
      bit string "openssl dgst -sha1 -sign" gives over the signed file, encoded by pyasn1.
"""

import hashlib
import os
import struct
import subprocess
import sys

from pyasn1.codec.der import decoder, encoder
from pyasn1.type import namedtype, tag, univ


def run(folder, *words):
    return subprocess.run(["openssl"] + list(words), cwd=folder, check=True, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL).stdout


def certificate_file(der):
    return struct.pack(">H", 1) + struct.pack(">I", len(der))[1:] + der


def keys(folder):
    os.makedirs(folder, exist_ok=True)
    run(folder, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "7300",
        "-subj", "/C=GB/O=Quolt Test/CN=Quolt Test Signing CA")
    for name, bits, serial in (("signer", 2048, "0x2001"), ("second", 2048, "0x2002"), ("big", 4096, "0x2003")):
        run(folder, "req", "-new", "-newkey", "rsa:%d" % bits, "-nodes", "-keyout", name + ".key", "-out", name + ".csr",
            "-subj", "/C=GB/O=Quolt Test/CN=" + name)
        run(folder, "x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-set_serial", serial,
            "-days", "3650", "-out", name + ".pem")
        der = run(folder, "x509", "-in", name + ".pem", "-outform", "DER")
        with open(os.path.join(folder, name + ".der"), "wb") as f:
            f.write(der)
        with open(os.path.join(folder, name + ".cert"), "wb") as f:
            f.write(certificate_file(der))


def hash_file(out, items):
    if len(items) == 1 and items[0].startswith("dir:"):
        path = items[0][4:].encode()
        data = struct.pack(">HH", 0, len(path)) + path
    else:
        data = struct.pack(">H", len(items))
        for item in items:
            kind, name, *rest = item.split(":", 2)
            kind = int(kind)
            digest = b""
            if kind in (2, 3):
                content = open(rest[0], "rb").read()
                prefix = struct.pack(">II", 1, len(content)) if kind == 3 else b""
                digest = hashlib.sha1(prefix + content).digest()
            data += struct.pack(">BHB", kind, 1, len(name)) + name.encode() + digest
    with open(out, "wb") as f:
        f.write(data)


def explicit(number):
    return tag.Tag(tag.tagClassContext, tag.tagFormatConstructed, number)


def implicit(number, constructed=False):
    return tag.Tag(tag.tagClassContext, tag.tagFormatConstructed if constructed else tag.tagFormatSimple, number)


# Enough of a certificate to take its issuer's encoding and serial number.
class TBSCertificate(univ.Sequence):
    componentType = namedtype.NamedTypes(
        namedtype.OptionalNamedType("version", univ.Integer().subtype(explicitTag=explicit(0))),
        namedtype.NamedType("serialNumber", univ.Integer()),
        namedtype.NamedType("signature", univ.Any()),
        namedtype.NamedType("issuer", univ.Any()),
        namedtype.NamedType("validity", univ.Any()),
        namedtype.NamedType("subject", univ.Any()),
        namedtype.NamedType("subjectPublicKeyInfo", univ.Any()),
        namedtype.OptionalNamedType("extensions", univ.Any().subtype(explicitTag=explicit(3))))


class Certificate(univ.Sequence):
    componentType = namedtype.NamedTypes(
        namedtype.NamedType("tbsCertificate", TBSCertificate()),
        namedtype.NamedType("signatureAlgorithm", univ.Any()),
        namedtype.NamedType("signatureValue", univ.BitString()))


# RFC 5280: GeneralName's directoryName [4] Name (explicit, Name being a CHOICE); GeneralNames;
# AuthorityKeyIdentifier with implicit tags.
class GeneralName(univ.Choice):
    componentType = namedtype.NamedTypes(
        namedtype.NamedType("directoryName", univ.Any().subtype(explicitTag=explicit(4))))


class GeneralNames(univ.SequenceOf):
    componentType = GeneralName()


class AuthorityKeyIdentifier(univ.Sequence):
    componentType = namedtype.NamedTypes(
        namedtype.OptionalNamedType("keyIdentifier", univ.OctetString().subtype(implicitTag=implicit(0))),
        namedtype.OptionalNamedType("authorityCertIssuer", GeneralNames().subtype(implicitTag=implicit(1, True))),
        namedtype.OptionalNamedType("authorityCertSerialNumber", univ.Integer().subtype(implicitTag=implicit(2))))


class Signature(univ.Sequence):
    componentType = namedtype.NamedTypes(
        namedtype.NamedType("certificateIdentifier", AuthorityKeyIdentifier()),
        namedtype.NamedType("hashSignatureAlgorithm", univ.ObjectIdentifier()),
        namedtype.NamedType("signatureValue", univ.BitString()))


def sig_file(out, signed, key, certificate, algorithm="1.3.14.3.2.26", serial=True):
    cert, _ = decoder.decode(open(certificate, "rb").read(), asn1Spec=Certificate())
    tbs = cert["tbsCertificate"]
    identifier = AuthorityKeyIdentifier()
    names = identifier["authorityCertIssuer"]
    name = GeneralName()
    name["directoryName"] = univ.Any(bytes(tbs["issuer"])).subtype(explicitTag=explicit(4))
    names.append(name)
    if serial:
        identifier["authorityCertSerialNumber"] = int(tbs["serialNumber"])
    value = subprocess.run(["openssl", "dgst", "-sha1", "-sign", key, signed], check=True, stdout=subprocess.PIPE).stdout
    signature = Signature()
    signature["certificateIdentifier"] = identifier
    signature["hashSignatureAlgorithm"] = univ.ObjectIdentifier(algorithm)
    signature["signatureValue"] = univ.BitString.fromOctetString(value)
    with open(out, "wb") as f:
        f.write(encoder.encode(signature))


def main():
    command = sys.argv[1]
    if command == "keys":
        keys(sys.argv[2])
    elif command == "hash":
        hash_file(sys.argv[2], sys.argv[3:])
    elif command == "sig":
        words = sys.argv[2:]
        algorithm = "1.3.14.3.2.26"
        if "--algorithm" in words:
            at = words.index("--algorithm")
            algorithm = words[at + 1]
            del words[at:at + 2]
        serial = "--no-serial" not in words
        words = [w for w in words if w != "--no-serial"]
        sig_file(words[0], words[1], words[2], words[3], algorithm, serial)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
