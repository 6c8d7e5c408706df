#!/usr/bin/python3
"""A film database service on 127.0.0.1 for the film details tests. It prints "port <n>" once it
listens and ends itself after --lifetime seconds.

  film_peer.py --root <folder> --log <file> [--lifetime <s>]

GET /2.1/Movie.search/en/xml/<key>/<term> answers, by the decoded term:
  "Missing ..."   404 with an HTML error page
  "Cut ..."       announces 5000 bytes, sends 100 and closes the connection
  "Nobody ..."    an answer with opensearch:totalResults 0
  anything else   an answer naming the film <term>, with an overview of --overview characters and
                  a cover poster at /poster.jpg (or at the URL in the file <root>/poster-url)
GET /poster.jpg serves <root>/poster.jpg; GET /missing.jpg answers 404.
Every request path is logged raw, one line each.
"""

import argparse
import http.server
import os
import socketserver
import sys
import threading
import urllib.parse
from xml.sax.saxutils import escape, quoteattr


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def answer(self, status, body, kind="text/xml"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with open(self.server.log, "a") as log:
            log.write(self.path + "\n")
        prefix = "/2.1/Movie.search/en/xml/"
        if self.path.startswith(prefix):
            rest = self.path[len(prefix):]
            term = urllib.parse.unquote(rest.split("/", 1)[1] if "/" in rest else "")
            if term.startswith("Missing"):
                return self.answer(404, b"<html><body>Not found</body></html>", "text/html")
            if term.startswith("Cut"):
                self.send_response(200)
                self.send_header("Content-Type", "text/xml")
                self.send_header("Content-Length", "5000")
                self.end_headers()
                self.wfile.write(b"<?xml version='1.0'?><OpenSearchDescription>" + b" " * 56)
                self.wfile.flush()
                self.close_connection = True
                return
            if term.startswith("Nobody"):
                body = ("<?xml version='1.0' encoding='UTF-8'?>"
                        "<OpenSearchDescription xmlns:opensearch='http://a9.com/-/spec/opensearch/1.1/'>"
                        "<opensearch:totalResults>0</opensearch:totalResults><movies/></OpenSearchDescription>")
                return self.answer(200, body.encode("utf-8"))
            poster = "http://127.0.0.1:%d/poster.jpg" % self.server.server_address[1]
            poster_file = os.path.join(self.server.root, "poster-url")
            if os.path.exists(poster_file):
                poster = open(poster_file).read().strip()
            overview = ("S" * (self.server.overview - 1)) + "E"
            body = ("<?xml version='1.0' encoding='UTF-8'?>"
                    "<OpenSearchDescription xmlns:opensearch='http://a9.com/-/spec/opensearch/1.1/'>"
                    "<opensearch:totalResults>1</opensearch:totalResults><movies><movie>"
                    "<name>%s</name><id>603</id><overview>%s</overview><rating>7.9</rating>"
                    "<certification>15</certification><released>1999-03-31</released><images>"
                    "<image type='poster' url=%s size='cover' id='1'/>"
                    "<image type='backdrop' url='http://127.0.0.1/b.jpg' size='w1280' id='2'/>"
                    "</images></movie></movies></OpenSearchDescription>") % (escape(term), overview, quoteattr(poster))
            return self.answer(200, body.encode("utf-8"))
        if self.path == "/poster.jpg":
            with open(os.path.join(self.server.root, "poster.jpg"), "rb") as f:
                return self.answer(200, f.read(), "image/jpeg")
        return self.answer(404, b"no", "text/html")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--lifetime", type=float, default=300)
    parser.add_argument("--overview", type=int, default=301)
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    server.root = args.root
    server.log = args.log
    server.overview = args.overview
    threading.Timer(args.lifetime, server.shutdown).start()
    print("port %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
