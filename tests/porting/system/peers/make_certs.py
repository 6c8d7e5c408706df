"""Makes a test CA and server certificates for 127.0.0.1 with openssl, in the folder given.

  make_certs.py <folder>

Writes ca.pem (the CA, valid 2019-2040), server.pem/server.key (valid from yesterday for a
year) and past.pem/past.key (valid only during 2020), each with subjectAltName IP:127.0.0.1 and
DNS:localhost, and ca.der, the CA in DER form. Prints "done" at the end.
"""

import os
import subprocess
import sys


def run(folder, *words):
    subprocess.run(["openssl"] + list(words), cwd=folder, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


CONFIG = """
[ ca ]
default_ca = test_ca
[ test_ca ]
dir = .
database = index.txt
new_certs_dir = .
serial = serial
default_md = sha256
policy = anything
copy_extensions = none
unique_subject = no
[ anything ]
commonName = supplied
[ ca_ext ]
basicConstraints = critical,CA:true
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[ server_ext ]
basicConstraints = CA:false
subjectAltName = IP:127.0.0.1,DNS:localhost
extendedKeyUsage = serverAuth
authorityKeyIdentifier = keyid
"""


def sign(folder, name, start, end):
    run(folder, "req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out", name + ".csr",
        "-subj", "/CN=127.0.0.1")
    run(folder, "ca", "-batch", "-config", "ca.cnf", "-cert", "ca.pem", "-keyfile", "ca.key", "-in", name + ".csr",
        "-out", name + ".pem", "-startdate", start, "-enddate", end, "-extensions", "server_ext", "-notext")


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "ca.cnf"), "w") as f:
        f.write(CONFIG)
    open(os.path.join(folder, "index.txt"), "w").close()
    with open(os.path.join(folder, "serial"), "w") as f:
        f.write("1000\n")
    run(folder, "req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.csr",
        "-subj", "/CN=Quolt Test CA")
    run(folder, "ca", "-batch", "-selfsign", "-config", "ca.cnf", "-keyfile", "ca.key", "-in", "ca.csr",
        "-out", "ca.pem", "-startdate", "20190101000000Z", "-enddate", "20400101000000Z", "-extensions", "ca_ext",
        "-notext")
    run(folder, "x509", "-in", "ca.pem", "-outform", "DER", "-out", "ca.der")
    import datetime
    now = datetime.datetime.utcnow()
    start = (now - datetime.timedelta(days=1)).strftime("%Y%m%d%H%M%SZ")
    end = (now + datetime.timedelta(days=365)).strftime("%Y%m%d%H%M%SZ")
    sign(folder, "server", start, end)
    sign(folder, "past", "20200101000000Z", "20201231000000Z")
    print("done")


if __name__ == "__main__":
    main()
