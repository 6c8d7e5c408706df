"""An FTP server on 127.0.0.1 for the software download tests (pyftpdlib). It prints "port <n>"
once it listens.

  ftp_peer.py --root <folder> --user <name> --password <text> [--rate <B/s>] [--lifetime <s>]
              [--successive]

The one user reads the folder's files; with a rate, transfers run at about that many bytes per
second. With --successive the n-th download of a file <name> serves <name>.fetch<n> instead when
that file exists (a file that arrives damaged before it arrives whole). The server ends itself
after the lifetime.
"""

import argparse
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class SuccessiveHandler(FTPHandler):
    """Serves <name>.fetch<n> for the n-th download of <name> when it exists."""

    fetches = {}

    def ftp_RETR(self, file):
        count = SuccessiveHandler.fetches.get(file, 0) + 1
        SuccessiveHandler.fetches[file] = count
        replacement = "%s.fetch%d" % (file, count)
        if os.path.isfile(replacement):
            file = replacement
        return FTPHandler.ftp_RETR(self, file)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--rate", type=int, default=0)
    parser.add_argument("--lifetime", type=float, default=120)
    parser.add_argument("--successive", action="store_true")
    options = parser.parse_args()
    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, options.password, options.root, perm="elr")
    handler = SuccessiveHandler if options.successive else FTPHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0
    handler.masquerade_address = None
    handler.passive_ports = None
    if options.rate > 0:
        dtp = ThrottledDTPHandler
        dtp.read_limit = options.rate
        dtp.write_limit = options.rate
        handler.dtp_handler = dtp
    server = FTPServer(("127.0.0.1", 0), handler)
    threading.Timer(options.lifetime, lambda: os._exit(0)).start()
    sys.stdout.write("port %d\n" % server.socket.getsockname()[1])
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
