#!/usr/bin/env python3
"""Serves the web build's folder on 127.0.0.1 only (never on other
interfaces) and prints the page's address as its first line of output.

Where the build wrote a precompressed twin of a file (NAME.br, NAME.gz) and
the browser accepts that encoding, the twin is sent with its
Content-Encoding. Files with a content hash in their name (bayline.<hash>.wasm)
never change, so browsers may keep them for a year; everything else (the
page, the service worker, the manifest) is revalidated on every visit
(ETag / If-None-Match).

Usage: serve.py [--log] FOLDER [PORT]   (PORT 0 or absent: a free port)
  --log   one line per response on standard output after the address:
          METHOD PATH STATUS BODY-BYTES ENCODING"""
import email.utils
import functools
import http.server
import os
import re
import sys
import threading

# bayline.0123456789ab.wasm: a name the build gave from the file's content.
HASHED_NAME = re.compile(r"\.[0-9a-f]{12,}\.[A-Za-z0-9]+$")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript", ".html": "text/html; charset=utf-8",
                      ".webmanifest": "application/manifest+json", ".png": "image/png",
                      ".svg": "image/svg+xml", ".json": "application/json"}
    protocol_version = "HTTP/1.1"  # keep-alive: the page's files come over one connection
    log_responses = False
    log_lock = threading.Lock()  # one whole line per response from every thread

    def accepted_encodings(self):
        accepted = set()
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, params = part.partition(";")
            quality = params.strip().removeprefix("q=")
            try:
                if params.strip().startswith("q=") and float(quality) <= 0:
                    continue
            except ValueError:
                continue
            accepted.add(name.strip().lower())
        return accepted

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the stock redirect to "folder/"
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        served, encoding = path, None
        accepted = self.accepted_encodings()
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                served, encoding = path + suffix, name
                break
        twins = any(os.path.isfile(path + suffix) for _, suffix in ENCODINGS)
        try:
            f = open(served, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        try:
            st = os.fstat(f.fileno())
            etag = '"%x-%x%s"' % (st.st_size, st.st_mtime_ns, "-" + encoding if encoding else "")
            if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
                f.close()
                self.send_response(304)
                self.send_caching(path, etag, twins)
                self.end_headers()
                self.body_encoding = encoding
                return None
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(st.st_size))
            self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
            self.send_caching(path, etag, twins)
            self.end_headers()
            self.body_bytes = st.st_size if self.command != "HEAD" else 0
            self.body_encoding = encoding
            return f
        except Exception:
            f.close()
            raise

    def send_caching(self, path, etag, twins):
        self.send_header("ETag", etag)
        if HASHED_NAME.search(os.path.basename(path)):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        if twins:
            self.send_header("Vary", "Accept-Encoding")

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)

    def do_GET(self):
        self.body_bytes, self.body_encoding, self.status = 0, None, 0
        super().do_GET()
        self.log_response()

    def do_HEAD(self):
        self.body_bytes, self.body_encoding, self.status = 0, None, 0
        super().do_HEAD()
        self.log_response()

    def log_response(self):
        if self.log_responses:
            with self.log_lock:
                print(f"{self.command} {self.path} {self.status} {self.body_bytes} {self.body_encoding or '-'}",
                      flush=True)

    def log_request(self, code="-", size="-"):
        pass

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser closing a kept-alive connection is no fault of the page.
        if not isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            super().handle_error(request, client_address)


def main():
    args = sys.argv[1:]
    log = "--log" in args
    args = [a for a in args if a != "--log"]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    port = int(args[1]) if len(args) > 1 else 0
    handler = functools.partial(type("LoggingHandler", (Handler,), {"log_responses": log}), directory=args[0])
    with Server(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
