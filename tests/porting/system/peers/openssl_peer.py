"""An "openssl s_server -WWW" on 127.0.0.1 serving the files of a folder over TLS, for the tests of
the HTTP client's TLS settings. It prints "port <n>" once it listens.

  openssl_peer.py --root <folder> --cert <pem> --key <pem> [--lifetime <s>] -- <s_server options>

The options after "--" go to s_server as they are ("-cipher NULL-SHA256", "-tls1_2", ...). The
server ends with this script (SIGTERM) or after the lifetime.
"""

import argparse
import os
import signal
import subprocess
import sys
import threading


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--lifetime", type=float, default=120)
    parser.add_argument("rest", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    extra = options.rest[1:] if options.rest[:1] == ["--"] else options.rest
    server = subprocess.Popen(["openssl", "s_server", "-accept", "127.0.0.1:0", "-WWW",
                               "-cert", os.path.abspath(options.cert), "-key", os.path.abspath(options.key)] + extra,
                              cwd=options.root, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)

    def end(*_):
        server.kill()
        os._exit(0)

    signal.signal(signal.SIGTERM, end)
    threading.Timer(options.lifetime, end).start()
    for line in server.stdout:
        if line.startswith("ACCEPT"):
            sys.stdout.write("port %s\n" % line.strip().rsplit(":", 1)[1])
            sys.stdout.flush()
            break
    else:
        sys.stdout.write("failed\n")
        sys.stdout.flush()
        end()
    for _ in server.stdout:
        pass
    server.wait()
    os._exit(0)


if __name__ == "__main__":
    main()
