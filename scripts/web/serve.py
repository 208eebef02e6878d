#!/usr/bin/env python3
"""Serves the web build: only the game's own files (the page, kestrabo.js,
.wasm and .data, the late files, the manifest, its icons and the service
worker), never the rest of the build folder, each precompressed where the
build left a .br or .gz beside it and the browser takes it. It listens on
127.0.0.1 unless --host says otherwise (0.0.0.0 for a phone on the same
network)."""
import argparse
import functools
import http.server
import os

# The files a browser asks for, and what they are.
GAME_FILES = {
    "index.html": "text/html; charset=utf-8",
    "kestrabo.js": "text/javascript",
    "kestrabo.wasm": "application/wasm",
    "kestrabo.data": "application/octet-stream",
    "kestrabo-late.json": "application/json",
    "kestrabo-late.data": "application/octet-stream",
    "manifest.webmanifest": "application/manifest+json",
    "sw.js": "text/javascript",
    "icon-256.png": "image/png",
    "icon-512.png": "image/png",
}


class GameFilesHandler(http.server.BaseHTTPRequestHandler):
    """GET and HEAD of the game's files in `directory`; 404 for anything else."""

    def __init__(self, *args, directory, **kwargs):
        self.directory = directory
        super().__init__(*args, **kwargs)

    def do_GET(self):
        self.send_file(body=True)

    def do_HEAD(self):
        self.send_file(body=False)

    def send_file(self, body):
        name = self.path.split("?", 1)[0].split("#", 1)[0].lstrip("/") or "index.html"
        kind = GAME_FILES.get(name)
        path = os.path.join(self.directory, name) if kind else None
        if not path or not os.path.isfile(path):
            self.send_error(404)
            return
        # The build keeps each file also compressed (.br, .gz): the smallest
        # the browser takes is sent as it is.
        encoding = None
        accepted = {e.split(";", 1)[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
        for name_suffix, label in ((".br", "br"), (".gz", "gzip")):
            if label in accepted and os.path.isfile(path + name_suffix):
                path, encoding = path + name_suffix, label
                break
        with open(path, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", kind)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(data)))
        # A rebuilt game is picked up by a reload.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if body:
            self.wfile.write(data)

    def log_message(self, fmt, *args):
        pass


def make_server(directory, host="127.0.0.1", port=0):
    handler = functools.partial(GameFilesHandler, directory=os.path.abspath(directory))
    return http.server.ThreadingHTTPServer((host, port), handler)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", default="build-web")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    with make_server(args.dir, args.host, args.port) as server:
        port = server.server_address[1]
        if args.host in ("", "0.0.0.0"):
            print(f"Kestrabo: port {port} on every address of this machine (Ctrl+C stops)", flush=True)
        else:
            print(f"Kestrabo: http://{args.host}:{port}/ (Ctrl+C stops)", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
