#!/usr/bin/env python3
"""A small local HTTP server for tests: static files plus routes that misbehave on purpose.

usage: http_server.py [--root DIR] [--route PATH=ROUTE ...] [--log FILE] [--tls CERT_OUT]
                      [--port N]

Binds 127.0.0.1 (port 0 picks a free one) and prints the port as the first line of standard
output. Requests whose path (with query) equals a route's PATH get that route; every other GET
is served from --root (404 when missing). Each request is appended to --log as
"<unix time> <method> <path>". With --tls the server speaks HTTPS with a built-in self-signed
certificate for 127.0.0.1 and localhost, written to CERT_OUT for clients to trust. The server
ends with the process that started it, so a test killed by its time limit leaves none behind.

ROUTE:
  file:PATH            the file, 200
  text:TEXT            the text, 200; the escapes \\r \\n \\0 \\\\ are decoded
  status:CODE          that status with a short body
  redirect:LOCATION    302 to LOCATION (a route redirecting to itself is a loop)
  zeros:N              N zero bytes, generated as they are sent
  stall:N:PATH         announces the file's full length, sends its first N bytes, then nothing
                       until the client goes
  truncate:N:PATH      announces the file's full length, sends its first N bytes and closes
  unsized:PATH         the file without Content-Length, ended by closing the connection
"""
import argparse
import os
import select
import socket
import ssl
import tempfile
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

# Self-signed, valid 2000-2199, subjectAltName IP:127.0.0.1 and DNS:localhost. Test use only.
TEST_CERT = """-----BEGIN CERTIFICATE-----
MIIBeDCCAR2gAwIBAgIUCL0Gkwo7sADJsagUPoUKm41kD0IwCgYIKoZIzj0EAwIw
IjEgMB4GA1UEAwwXbWljcm9jbGllbnQgdGVzdCBzZXJ2ZXIwIBcNMDAwMTAxMDAw
MDAwWhgPMjE5OTEyMzEwMDAwMDBaMCIxIDAeBgNVBAMMF21pY3JvY2xpZW50IHRl
c3Qgc2VydmVyMFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAElzWzSCmopVqqGCXh
JF3GJSP+y4FqvfJhchYEfltiSbjEqfMrlmJhSprC8loVrA0d75Vi20rAoYKqOYWs
1L3sQKMvMC0wGgYDVR0RBBMwEYcEfwAAAYIJbG9jYWxob3N0MA8GA1UdEwEB/wQF
MAMBAf8wCgYIKoZIzj0EAwIDSQAwRgIhAOV8KKwbkrwSGSzw31IJ4kf+5yHQ6X3c
CTaXQDxUuXdcAiEA2DdO/EFkohKjTgYS4jhb/ny8GC9uFCJ3AuyzDvfo2Ew=
-----END CERTIFICATE-----
"""
TEST_KEY = """-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgAXzybtgwkTTTVSXC
y70f4bo8KyqMtOxF0xOKfzqZAzuhRANCAASXNbNIKailWqoYJeEkXcYlI/7LgWq9
8mFyFgR+W2JJuMSp8yuWYmFKmsLyWhWsDR3vlWLbSsChgqo5hazUvexA
-----END PRIVATE KEY-----
"""

CHUNK = 1 << 20


def decode_text(text):
    out, i = [], 0
    escapes = {"r": "\r", "n": "\n", "0": "\0", "\\": "\\"}
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text) and text[i + 1] in escapes:
            out.append(escapes[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    text = "".join(out)
    try:
        return text.encode("latin-1")  # byte values as written
    except UnicodeEncodeError:
        return text.encode("utf-8")


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that hang up or refuse the certificate are part of the tests


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    routes = {}
    root = None
    log_file = None
    log_lock = threading.Lock()

    def log_message(self, fmt, *args):  # quiet: the request log is ours
        pass

    def record(self):
        if not self.log_file:
            return
        with self.log_lock, open(self.log_file, "a") as log:
            log.write("%.6f %s %s\n" % (time.time(), self.command, self.path))

    def do_HEAD(self):
        self.do_GET(head=True)

    def do_GET(self, head=False):
        self.record()
        route_spec = self.routes.get(self.path)
        try:
            if route_spec is None:
                self.serve_static(head)
            else:
                self.serve_route(route_spec, head)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            self.close_connection = True

    # -- responses ---------------------------------------------------------------------
    def head(self, status, length, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        if length is not None:
            self.send_header("Content-Length", str(length))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()

    def small(self, status, body, head, extra=()):
        self.head(status, len(body), extra)
        if not head:
            self.wfile.write(body)

    def send_file(self, path, count):
        """Sends the first `count` bytes of the file, by sendfile where the socket allows."""
        self.wfile.flush()
        with open(path, "rb") as f:
            if isinstance(self.connection, ssl.SSLSocket):
                left = count
                while left > 0:
                    data = f.read(min(CHUNK, left))
                    if not data:
                        break
                    self.connection.sendall(data)
                    left -= len(data)
            elif count > 0:
                self.connection.sendfile(f, 0, count)

    def serve_static(self, head):
        if self.root is None:
            return self.small(404, b"not found\n", head)
        relative = urllib.parse.unquote(self.path.split("?", 1)[0]).lstrip("/")
        path = os.path.realpath(os.path.join(self.root, relative))
        if not path.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(path):
            return self.small(404, b"not found\n", head)
        size = os.path.getsize(path)
        self.head(200, size)
        if not head:
            self.send_file(path, size)

    def serve_route(self, route_spec, head):
        kind, _, arg = route_spec.partition(":")
        if kind == "file":
            size = os.path.getsize(arg)
            self.head(200, size)
            if not head:
                self.send_file(arg, size)
        elif kind == "text":
            self.small(200, decode_text(arg), head)
        elif kind == "status":
            code = int(arg)
            self.small(code, ("status %d\n" % code).encode(), head)
        elif kind == "redirect":
            self.small(302, b"moved\n", head, [("Location", arg)])
        elif kind == "zeros":
            size = int(arg)
            self.head(200, size)
            if not head:
                block = bytes(CHUNK)
                left = size
                while left > 0:
                    n = min(CHUNK, left)
                    self.wfile.write(block[:n])
                    left -= n
        elif kind in ("stall", "truncate"):
            count, _, path = arg.partition(":")
            self.head(200, os.path.getsize(path))
            if head:
                return
            self.send_file(path, int(count))
            if kind == "truncate":
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
            else:
                self.wait_for_client_to_go()
        elif kind == "unsized":
            self.close_connection = True
            self.head(200, None, [("Connection", "close")])
            if not head:
                self.send_file(arg, os.path.getsize(arg))
        else:
            self.small(500, b"bad route\n", head)

    def wait_for_client_to_go(self):
        self.close_connection = True
        while True:
            readable, _, _ = select.select([self.connection], [], [], 0.5)
            if readable:
                try:
                    if not self.connection.recv(4096):
                        return
                except OSError:
                    return


def exit_with_parent():
    parent = os.getppid()
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root")
    parser.add_argument("--route", action="append", default=[])
    parser.add_argument("--log")
    parser.add_argument("--tls", metavar="CERT_OUT")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

    routes = {}
    for route in args.route:
        path, _, route_spec = route.partition("=")
        routes[path] = route_spec
    Handler.routes = routes
    Handler.root = args.root
    Handler.log_file = args.log

    server = Server(("127.0.0.1", args.port), Handler)
    if args.tls:
        with open(args.tls, "w") as out:
            out.write(TEST_CERT)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        with tempfile.TemporaryDirectory() as folder:
            cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
            with open(cert, "w") as f:
                f.write(TEST_CERT)
            with open(key, "w") as f:
                f.write(TEST_KEY)
            context.load_cert_chain(cert, key)
        # The handshake happens in the request's thread, so a silent client blocks no one.
        server.socket = context.wrap_socket(server.socket, server_side=True,
                                            do_handshake_on_connect=False)
    threading.Thread(target=exit_with_parent, daemon=True).start()
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
