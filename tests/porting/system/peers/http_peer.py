"""A small web server on 127.0.0.1 for the download tests. It prints "port <n>" once it listens.

  http_peer.py --root <folder> --log <file> [--cert <pem> --key <pem>] [--lifetime <s>] [--port <n>]
               [--host <address>]  (127.0.0.1 unless given)

GET and HEAD of "/<name>" serve the file <root>/<name> (a query after the name is part of it
when such a file exists, else it is left aside), honouring
"Range: bytes=<from>-[<to>]" with 206 answers. Special paths:
  /slow/<name>          sends the headers and 5 bytes, then nothing for 60 seconds
  /chunked/<name>       sends the file in chunks without a length
  /throttle/<B>/<name>  sends the file at about B bytes per second
  /paced/<B>/<name>     the same, honouring Range
  /cutonce/<N>/<name>   the first answer of the path sends N bytes of the file (announcing all of it)
                        and closes the connection; later answers are whole (Range honoured)
  /stall/<N>/<S>/<name> sends the first N bytes of the answer (Range honoured), then nothing for S
                        seconds, then the rest
  /hold/<N>/<name>      sends the first N bytes of the answer (Range honoured), then nothing until
                        the file <root>/<name>.release exists, then the rest
  /garbage/...          answers bytes that are no HTTP answer and closes the connection
  /redirect?<url>       answers 302 with the (percent-encoded) URL as its location (a POST too)
  /redirects/<N>/<name> answers 302 to /redirects/<N-1>/<name> (with a header "X-Hop: <N>" and a
                        body "moved"), and /redirects/0/<name> serves the file
  /loop                 answers 302 to itself, for ever
  /setcookie?c=<v>&c=<v>  answers 200 "ok" with one "Set-Cookie: <v>" header for each c
                        (percent-encoded Set-Cookie values)
POST of any other path answers 200. Every request is logged as one JSON line: method, path, headers
User-Agent and Range (and X-Quolt-Extra and Cookie when sent), and the body of a POST. The server ends itself after the lifetime.
"""

import argparse
import http.server
import json
import os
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
    cut_paths = set()

    def log_message(self, format, *args):
        pass

    def note(self, body=None):
        entry = {"method": self.command, "path": self.path, "agent": self.headers.get("User-Agent"),
                 "range": self.headers.get("Range")}
        if self.headers.get("X-Quolt-Extra") is not None:
            entry["extra"] = self.headers.get("X-Quolt-Extra")
        if self.headers.get("Cookie") is not None:
            entry["cookie"] = self.headers.get("Cookie")
        if body is not None:
            entry["body"] = body
        with self.log_lock:
            with open(self.log_path, "a") as f:
                f.write(json.dumps(entry) + "\n")

    def file_bytes(self, name):
        path = os.path.realpath(os.path.join(self.root, name))
        if not path.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def send_plain(self, code, body=b""):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace")
        self.note(body)
        if self.path.startswith("/redirect?"):
            return self.redirect(urllib.parse.unquote(self.path[len("/redirect?"):]))
        self.send_plain(200, b"OK")

    def redirect(self, location, extra=None, body=b""):
        self.send_response(302)
        self.send_header("Location", location)
        if extra is not None:
            self.send_header(*extra)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        self.note()
        if self.path.startswith("/redirect?"):
            return self.redirect(urllib.parse.unquote(self.path[len("/redirect?"):]))
        if self.path == "/loop":
            return self.redirect("/loop")
        if self.path.startswith("/setcookie?"):
            query = urllib.parse.parse_qs(self.path[len("/setcookie?"):])
            self.send_response(200)
            for value in query.get("c", []):
                self.send_header("Set-Cookie", value)
            self.send_header("Content-Length", "2")
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(b"ok")
            return
        parts = self.path.lstrip("/").split("/")
        if parts[0] == "redirects" and len(parts) == 3 and int(parts[1]) > 0:
            hops = int(parts[1])
            return self.redirect("/redirects/%d/%s" % (hops - 1, parts[2]), ("X-Hop", str(hops)), b"moved")
        if parts[0] == "redirects" and len(parts) == 3:
            return self.send_file(self.file_bytes(parts[2]))
        if parts[0] == "slow" and len(parts) == 2:
            return self.slow(parts[1])
        if parts[0] == "chunked" and len(parts) == 2:
            return self.chunked(parts[1])
        if parts[0] == "throttle" and len(parts) == 3:
            return self.throttled(int(parts[1]), parts[2])
        if parts[0] == "garbage":
            self.wfile.write(b"\x00\xffNOT HTTP AT ALL\r\n\x7f\x80" * 64)
            self.close_connection = True
            return
        if parts[0] == "paced" and len(parts) == 3:
            return self.send_file(self.file_bytes(parts[2]), rate=int(parts[1]))
        if parts[0] == "cutonce" and len(parts) == 3:
            with self.log_lock:
                first = self.path not in Handler.cut_paths
                Handler.cut_paths.add(self.path)
            return self.send_file(self.file_bytes(parts[2]), cut=int(parts[1]) if first else None)
        if parts[0] == "stall" and len(parts) == 4:
            return self.send_file(self.file_bytes(parts[3]), stall=(int(parts[1]), float(parts[2])))
        if parts[0] == "hold" and len(parts) == 3:
            release = os.path.join(self.root, parts[2] + ".release")
            return self.send_file(self.file_bytes(parts[2]), stall=(int(parts[1]), lambda: os.path.exists(release)))
        # A file named with the whole address, query and all, is that answer; otherwise a plain
        # file's query ("/index.html?autostart=abc") is the page's own: the file is served.
        whole = self.file_bytes("/".join(parts))
        self.send_file(whole if whole is not None else self.file_bytes(urllib.parse.urlsplit(self.path).path.lstrip("/")))

    def send_file(self, data, rate=None, stall=None, cut=None):
        """Sends the file, or the part a "Range" asks for (206); at about rate bytes per second,
        with a pause of stall = (bytes, seconds or a test that ends the pause once true) after the
        first bytes of the answer, or only the first cut bytes of it before the connection is
        closed."""
        if data is None:
            return self.send_plain(404, b"not found")
        wanted = self.headers.get("Range")
        piece = data
        if wanted and wanted.startswith("bytes="):
            first, _, last = wanted[6:].partition("-")
            start = int(first)
            end = int(last) if last else len(data) - 1
            if start >= len(data):
                self.send_response(416)
                self.send_header("Content-Range", "bytes */%d" % len(data))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            piece = data[start:end + 1]
            self.send_response(206)
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, start + len(piece) - 1, len(data)))
        else:
            self.send_response(200)
        self.send_header("Content-Length", str(len(piece)))
        self.send_header("Accept-Ranges", "bytes")
        self.end_headers()
        if self.command == "HEAD":
            return
        try:
            if rate:
                step = max(rate // 20, 1)
                for start in range(0, len(piece), step):
                    self.wfile.write(piece[start:start + step])
                    self.wfile.flush()
                    time.sleep(0.05)
            elif cut is not None:
                self.wfile.write(piece[:cut])
                self.wfile.flush()
                self.close_connection = True
            elif stall:
                self.wfile.write(piece[:stall[0]])
                self.wfile.flush()
                if len(piece) <= stall[0]:
                    pass  # nothing left to hold back
                elif callable(stall[1]):
                    while not stall[1]():
                        time.sleep(0.05)
                else:
                    time.sleep(stall[1])
                self.wfile.write(piece[stall[0]:])
            else:
                self.wfile.write(piece)
        except OSError:
            self.close_connection = True

    def slow(self, name):
        data = self.file_bytes(name) or b"x" * 1000
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        try:
            self.wfile.write(data[:5])
            self.wfile.flush()
            time.sleep(60)
        except OSError:
            pass
        self.close_connection = True

    def chunked(self, name):
        data = self.file_bytes(name)
        if data is None:
            return self.send_plain(404, b"not found")
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        try:
            for start in range(0, len(data), 16384):
                piece = data[start:start + 16384]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            self.wfile.write(b"0\r\n\r\n")
        except OSError:
            self.close_connection = True

    def throttled(self, rate, name):
        data = self.file_bytes(name)
        if data is None:
            return self.send_plain(404, b"not found")
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        step = max(rate // 20, 1)
        try:
            for start in range(0, len(data), step):
                self.wfile.write(data[start:start + step])
                self.wfile.flush()
                time.sleep(0.05)
        except OSError:
            self.close_connection = True


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    # Room for many clients connecting at once (sets of concurrent transfers).
    request_queue_size = 128

    def handle_error(self, request, client_address):
        # Clients that give up (refused certificates, limits, stop requests) are expected here.
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--lifetime", type=float, default=120)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--host", default="127.0.0.1")
    options = parser.parse_args()
    Handler.root = options.root
    Handler.log_path = options.log
    server = Server((options.host, options.port), Handler)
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
