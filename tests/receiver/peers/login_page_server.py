#!/usr/bin/python3
"""The browser tests' page server with a login: python3 login_page_server.py PORT --bind ADDRESS
--directory FOLDER serves the folder like "python3 -m http.server" (the same first line and request
log on stderr), except that the pages under /private/ need HTTP basic authentication (any user
name and password; without them the answer is 401 with a "Basic" challenge of the realm "tests").
A request for /redirect/PATH is answered 302 with the location /PATH. Each request's
Authorization, Cookie and User-Agent headers are logged after its request line, and transport
streams and zip files are served with their own types."""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{
        ".ts": "video/mpeg", ".zip": "application/zip"})

    def log_headers(self):
        for name in ("Authorization", "Cookie", "User-Agent"):
            value = self.headers.get(name)
            if value is not None:
                sys.stderr.write("%s %s: %s\n" % (self.path, name, value))
        sys.stderr.flush()

    def do_GET(self):
        self.log_headers()
        if self.path.startswith("/redirect/"):
            self.send_response(302)
            self.send_header("Location", self.path[len("/redirect"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if self.path.startswith("/private/") and not (self.headers.get("Authorization") or "").startswith("Basic "):
            body = b"<!DOCTYPE html><html><head><title>Refused</title></head><body><p>Login needed</p>" \
                   b"<script>console.log('page: login refused');</script></body></html>"
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="tests"')
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("port", type=int)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--directory", required=True)
    arguments = parser.parse_args()
    handler = functools.partial(Handler, directory=arguments.directory)
    with http.server.ThreadingHTTPServer((arguments.bind, arguments.port), handler) as server:
        print("Serving HTTP on %s port %d" % server.server_address[:2], flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
