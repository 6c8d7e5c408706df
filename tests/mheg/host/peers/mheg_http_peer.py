"""The web server of the interaction-channel tests, on 127.0.0.1. It prints "port <n>" once it
listens and ends itself after the lifetime.

  mheg_http_peer.py --root <folder> --log <file> [--cert <pem> --key <pem>] [--lifetime <s>]

Every request is logged as one JSON line: method, path, every header (name as sent) and, for a
POST, the body. "ims_parsed" tells whether an If-Modified-Since header was read by email.utils.

  GET /files/<path>          the file <root>/<path> (in sub-folders too) with its Last-Modified time (the file's); a 304
                             to an If-Modified-Since at or after it; "Range: bytes=a-[b]" honoured
  GET /norange/<path>        as /files/<path>, but any Range is ignored: 200 and the whole file
  GET /chain/<code>/<N>/<n>  answers <code> to /chain/<code>/<N-1>/<n>; /chain/<code>/0/<n> serves
                             /files/<n>
  GET /status/<code>         answers <code> with the body "status <code>" (none for 204 and 304; a
                             304 carries a Location to /files/small.txt)
  GET /stall/<name>          the headers and the first 5 bytes of the file, then nothing while the
                             connection stays open (until the lifetime ends)
  GET /slow/<path>           as /files/<path>, but a file whose name starts with "auth." stalls
                             as /stall/ does
  GET /go?<url>              302 to the (percent-encoded) URL
  GET /keyed/<path>?xk=<keys>&xl=<url>&go=<url>
                             as /files/<path>, with the headers "X-Keys: <keys>" and "X-KeyLocation:
                             <url>" (each only when given); with go, a 302 to that URL carrying them
  GET /announce/<n>          announces a body of n bytes, sends 16 of them and then nothing while the
                             connection stays open
  GET /setcookie?c=<v>       200 "ok" with one Set-Cookie header per c
  GET /watched/<path>        as /files/<path>, the body sent through a small send buffer and its
                             course logged: {"event": "idle", "sent": <bytes>} once the client took
                             nothing for a second, "resumed" when it takes again, "closed" when it
                             went away before the end, "done" at the end
  POST <any>                 200 with the body "posted"
"""

import argparse
import email.utils
import http.server
import json
import os
import select
import socket
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    log_path = None
    log_lock = threading.Lock()

    def log_message(self, format, *args):
        pass

    def note(self, body=None):
        entry = {"method": self.command, "path": self.path, "headers": {k: v for k, v in self.headers.items()}}
        ims = self.headers.get("If-Modified-Since")
        if ims is not None:
            try:
                entry["ims_parsed"] = email.utils.parsedate_to_datetime(ims) is not None
            except (TypeError, ValueError):
                entry["ims_parsed"] = False
        if body is not None:
            entry["body"] = body
        self.write_log(entry)

    def write_log(self, entry):
        with self.log_lock:
            with open(self.log_path, "a") as f:
                f.write(json.dumps(entry) + "\n")

    def plain(self, code, body=b"", extra=()):
        self.send_response(code)
        for name, value in extra:
            self.send_header(name, value)
        if code not in (204, 304):
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD" and code not in (204, 304):
            self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace")
        self.note(body)
        self.plain(200, b"posted")

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        self.note()
        url = urllib.parse.urlsplit(self.path)
        parts = url.path.lstrip("/").split("/")
        if parts[0] == "files" and len(parts) >= 2:
            return self.serve_file("/".join(parts[1:]))
        if parts[0] == "watched" and len(parts) >= 2:
            return self.serve_file("/".join(parts[1:]), watched=True)
        if parts[0] == "norange" and len(parts) >= 2:
            return self.serve_file("/".join(parts[1:]), ranges=False)
        if parts[0] == "chain" and len(parts) == 4:
            code, hops = int(parts[1]), int(parts[2])
            if hops <= 0:
                return self.serve_file(parts[3])
            return self.plain(code, b"moved", [("Location", "/chain/%d/%d/%s" % (code, hops - 1, parts[3]))])
        if parts[0] == "status" and len(parts) == 2:
            code = int(parts[1])
            return self.plain(code, b"status %d" % code, [("Location", "/files/small.txt")])
        if parts[0] == "slow" and len(parts) >= 2:
            name = "/".join(parts[1:])
            return self.stall(name) if parts[-1].startswith("auth.") else self.serve_file(name)
        if parts[0] == "stall" and len(parts) == 2:
            return self.stall(parts[1])
        if parts[0] == "go":
            return self.plain(302, b"moved", [("Location", urllib.parse.unquote(url.query))])
        if parts[0] == "keyed" and len(parts) >= 2:
            query = urllib.parse.parse_qs(url.query)
            extra = [(name, query[key][0]) for key, name in (("xk", "X-Keys"), ("xl", "X-KeyLocation")) if key in query]
            if "go" in query:
                return self.plain(302, b"moved", extra + [("Location", query["go"][0])])
            return self.serve_file("/".join(parts[1:]), extra)
        if parts[0] == "announce" and len(parts) == 2:
            return self.announce(int(parts[1]))
        if parts[0] == "setcookie":
            query = urllib.parse.parse_qs(url.query)
            return self.plain(200, b"ok", [("Set-Cookie", v) for v in query.get("c", [])])
        self.plain(404, b"not found")

    def file_path(self, name):
        path = os.path.realpath(os.path.join(self.root, name))
        if not path.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(path):
            return None
        return path

    def announce(self, length):
        self.send_response(200)
        self.send_header("Content-Length", str(length))
        self.end_headers()
        try:
            self.wfile.write(b"1:AAAAAAAAAAAAAA")
            self.wfile.flush()
            while True:
                ready, _, _ = select.select([self.connection], [], [], 0.05)
                if ready and not self.connection.recv(1):
                    break
        except OSError:
            pass
        self.close_connection = True

    def send_watched(self, code, body, extra):
        """Sends the headers, then the body in pieces, logging when the client stops taking it."""
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 65536)
        self.send_response(code)
        for name, value in extra:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.flush()
        self.connection.setblocking(False)
        view = memoryview(body)
        sent, idle = 0, False
        event = lambda what: self.write_log({"event": what, "path": self.path, "sent": sent})  # noqa: E731
        while sent < len(body):
            _, writable, _ = select.select([], [self.connection], [], 1.0)
            if not writable:
                if not idle:
                    event("idle")
                    idle = True
                continue
            if idle:
                event("resumed")
                idle = False
            try:
                sent += self.connection.send(view[sent:sent + 65536])
            except BlockingIOError:
                continue
            except OSError:
                event("closed")
                self.close_connection = True
                return
        # The connection may carry a next request: it is read blocking again.
        self.connection.setblocking(True)
        event("done")

    def serve_file(self, name, extra=(), ranges=True, watched=False):
        path = self.file_path(name)
        if path is None:
            return self.plain(404, b"not found")
        modified = int(os.stat(path).st_mtime)
        stamp = email.utils.formatdate(modified, usegmt=True)
        ims = self.headers.get("If-Modified-Since")
        if ims is not None:
            try:
                since = email.utils.parsedate_to_datetime(ims).timestamp()
            except (TypeError, ValueError):
                since = None
            if since is not None and since >= modified:
                return self.plain(304, extra=[("Last-Modified", stamp)])
        with open(path, "rb") as f:
            data = f.read()
        wanted = self.headers.get("Range")
        if ranges and wanted and wanted.startswith("bytes="):
            first, _, last = wanted[6:].partition("-")
            start = int(first)
            end = min(int(last), len(data) - 1) if last else len(data) - 1
            piece = data[start:end + 1]
            send = self.send_watched if watched else self.plain
            return send(206, piece, [("Last-Modified", stamp),
                                           ("Content-Range", "bytes %d-%d/%d" % (start, start + len(piece) - 1, len(data)))]
                              + list(extra))
        (self.send_watched if watched else self.plain)(200, data, [("Last-Modified", stamp)] + list(extra))

    def stall(self, name):
        path = self.file_path(name)
        data = open(path, "rb").read() if path else b"x" * 100000
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        # Nothing more until the client goes away, or until the test lets go (a file
        # "stall.release" in the root): the connection then closes short of the length sent.
        release = os.path.join(self.root, "stall.release")
        try:
            self.wfile.write(data[:5])
            self.wfile.flush()
            while not os.path.exists(release):
                ready, _, _ = select.select([self.connection], [], [], 0.05)
                if ready and not self.connection.recv(1):
                    break
        except OSError:
            pass
        self.close_connection = True


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64

    def handle_error(self, request, client_address):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--lifetime", type=float, default=300)
    options = parser.parse_args()
    Handler.root = options.root
    Handler.log_path = options.log
    server = Server(("127.0.0.1", 0), Handler)
    if options.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.cert, options.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Timer(options.lifetime, lambda: os._exit(0)).start()
    sys.stdout.write("port %d\n" % server.server_address[1])
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
