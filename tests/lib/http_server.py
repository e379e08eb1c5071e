#!/usr/bin/env python3
"""The local HTTP server of every test and benchmark: static files, routes that misbehave on
purpose, and the game test page driven through a file of script calls.

usage: http_server.py [--root DIR] [--route PATH=ROUTE ...] [--delay PREFIX=SECONDS ...]
                      [--attachment PATH ...] [--no-store] [--calls FILE] [--log FILE] [--log-times]
                      [--tls CERT_OUT] [--port N] [--port-file FILE]

Binds 127.0.0.1 (port 0 picks a free one), prints the port as the first line of standard
output and, with --port-file, writes it to FILE (whole, by renaming). Requests whose path (with
query) equals a route's PATH get that route; every other GET is served from --root with a type
by its extension (404 when missing). Requests whose path starts with a --delay PREFIX are
answered only after SECONDS, to keep a load in flight. Responses for an --attachment PATH say
"Content-Disposition: attachment" (a browser saves them rather than shows them). --no-store marks the static files
uncacheable. A POST is answered as the GET of its path. Each request's path (with query, percent
escapes decoded; "POST " before it for a post) is appended to --log before it is answered, one
line each; --log-times puts "<unix time> " before it. With --tls the
server speaks HTTPS with a built-in self-signed certificate for 127.0.0.1 and localhost,
written to CERT_OUT for clients to trust. The server ends with the process that started it, so
a test killed by its time limit leaves none behind.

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
  endless:TEXT         200 without Content-Length: TEXT (escapes as for text:), then "x" without
                       end until the client goes
  announce:N           200 announcing N bytes, then nothing until the client goes

With --calls FILE the server also plays the game site of the game window tests:
  /game.html[?clientcalljs=missing|throw][&fullscreen=1][&from=N]
                 a page that reports what the client does to it (/report?...: keys, full-screen
                 changes, its own size as /report?size=WxH whenever that changes) and runs the
                 test's script-bridge calls: each line of FILE is a script expression giving the
                 argument list of one JsCallClient call (for example ["6","title","x"]); the
                 page fetches them in order and reports /report?done=N after each, or
                 /report?failed=N when the call threw. It starts with the first call written
                 after it was served, unless its address says from=N. ClientCallJs is absent or
                 throws as the query says; with fullscreen=1 a click on the page asks for full
                 screen.
  /call?n=N      line N of FILE (204 while there is none)
  /cookies       204; the request log shows the Cookie header sent ("/cookies a=1; b=2", "-"
                 when none). The game page asks for it when it starts.
  /cached.png    a small PNG the browser may cache for an hour
  /pay...        a page standing for an external address (recharge link)
  anything else not under --root: 204 (the page's reports)
"""
import argparse
import mimetypes
import os
import select
import socket
import ssl
import tempfile
import threading
import time
import struct
import urllib.parse
import zlib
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

GAME_PAGE = r"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>game</title>
<style>html,body{margin:0;height:100%;background:#205080;overflow:hidden}</style></head>
<body><img id="img" src="/cached.png" onload="report('img')">
<script>
var params = new URLSearchParams(location.search);
function report(what, text) {
  var url = '/report?' + what + (text === undefined ? '' : '=' + encodeURIComponent(text));
  fetch(url, {cache: 'no-store'}).catch(function () {});
}
// ClientCallJs reports carry their order, as the reports themselves may overtake each other.
var clientCalls = 0;
if (params.get('clientcalljs') === 'throw') {
  window.ClientCallJs = function (code, x, y) {
    report('ccj', ++clientCalls + ':' + code + ',' + x + ',' + y);
    throw new Error('page error');
  };
} else if (params.get('clientcalljs') !== 'missing') {
  window.ClientCallJs = function (code, x, y) {
    report('ccj', ++clientCalls + ':' + code + ',' + x + ',' + y + ',' + arguments.length);
    if (code === '3') {
      var probe = new Image();
      probe.onload = function () { report('reloaded'); };
      probe.src = '/cached.png';
    }
  };
}
document.addEventListener('keydown', function (e) { report('key', e.key); });
// With fullscreen=1 in the address a click on the page asks for full screen, as a game's own
// full-screen button does; the page reports every change.
if (params.get('fullscreen') === '1') {
  document.addEventListener('click', function () { document.documentElement.requestFullscreen(); });
}
document.addEventListener('fullscreenchange', function () {
  report('fullscreen', document.fullscreenElement ? 'on' : 'off');
});
// The page's own size, as the player sees it: reported once it is known and on every change.
var lastSize = '';
function reportSize() {
  var size = window.innerWidth + 'x' + window.innerHeight;
  if (size !== lastSize) { lastSize = size; report('size', size); }
}
window.addEventListener('resize', reportSize);
reportSize();
document.addEventListener('contextmenu', function () { report('contextmenu'); });
var next = parseInt(params.get('from') || '@CALLS@', 10);
function poll() {
  fetch('/call?n=' + next, {cache: 'no-store'}).then(function (r) {
    return r.status === 200 ? r.text() : null;
  }).then(function (text) {
    if (text !== null) {
      var n = next++;
      try {
        var args = eval(text);
        window.external.JsCallClient.apply(window.external, args);
        report('done', n);
      } catch (e) {
        report('failed', n + ' ' + e);
      }
    }
    setTimeout(poll, text !== null ? 0 : 50);
  }).catch(function () { setTimeout(poll, 200); });
}
report('external', typeof window.external + ',' + typeof window.external.JsCallClient);
fetch('/cookies', {cache: 'no-store'}).catch(function () {});
poll();
</script></body></html>
"""


def png(width, height, rgb):
    raw = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


CACHED_PNG = png(8, 8, (200, 60, 40))
NO_STORE = [("Cache-Control", "no-store")]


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
    attachments = set()
    delays = []
    root = None
    no_store = False
    calls_file = None
    log_file = None
    log_times = False
    log_lock = threading.Lock()

    def log_message(self, fmt, *args):  # quiet: the request log is ours
        pass

    def record(self):
        if not self.log_file:
            return
        line = urllib.parse.unquote(self.path)
        if self.command == "POST":
            line = "POST " + line
        if self.path == "/cookies":  # the game page's probe: which cookies the browser sends
            line += " " + (self.headers.get("Cookie") or "-")
        if self.log_times:
            line = "%.6f %s" % (time.time(), line)
        with self.log_lock, open(self.log_file, "a", encoding="utf-8") as log:
            log.write(line + "\n")

    def do_HEAD(self):
        self.do_GET(head=True)

    def do_POST(self):
        # A form's post: its body is read and dropped, the answer is the GET's.
        length = int(self.headers.get("Content-Length") or 0)
        self.rfile.read(min(max(length, 0), 1 << 20))
        self.do_GET()

    def do_GET(self, head=False):
        self.record()
        for prefix, seconds in self.delays:
            if self.path.startswith(prefix):
                time.sleep(seconds)
        route_spec = self.routes.get(self.path)
        try:
            if route_spec is not None:
                self.serve_route(route_spec, head)
            elif not (self.calls_file and self.serve_game(head)):
                self.serve_static(head)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            self.close_connection = True

    # -- responses ---------------------------------------------------------------------
    def head(self, status, length, extra=(), kind="application/octet-stream"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        if self.path in self.attachments:
            self.send_header("Content-Disposition", "attachment")
        if length is not None:
            self.send_header("Content-Length", str(length))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()

    def small(self, status, body, head, extra=(), kind="application/octet-stream"):
        self.head(status, len(body), extra, kind)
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
        path = None
        if self.root is not None:
            relative = urllib.parse.unquote(self.path.split("?", 1)[0]).lstrip("/")
            path = os.path.realpath(os.path.join(self.root, relative))
            if not path.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(path):
                path = None
        if path is None:
            if self.calls_file:  # the game page's reports
                return self.small(204, b"", head, NO_STORE)
            return self.small(404, b"not found\n", head)
        size = os.path.getsize(path)
        kind = mimetypes.guess_type(path)[0] or "application/octet-stream"
        self.head(200, size, NO_STORE if self.no_store else (), kind)
        if not head:
            self.send_file(path, size)

    def read_calls(self):
        try:
            with open(self.calls_file, encoding="utf-8") as f:
                return f.read().split("\n")
        except FileNotFoundError:
            return [""]

    def serve_game(self, head):
        """The game site's own paths; False for any other."""
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/game.html":
            page = GAME_PAGE.replace("@CALLS@", str(len(self.read_calls()) - 1))
            self.small(200, page.encode(), head, NO_STORE, "text/html; charset=utf-8")
        elif url.path == "/call":
            n = int(urllib.parse.parse_qs(url.query).get("n", ["0"])[0])
            lines = self.read_calls()
            if n < len(lines) - 1:  # only lines ended by a newline are complete
                self.small(200, lines[n].encode(), head, NO_STORE, "text/plain; charset=utf-8")
            else:
                self.small(204, b"", head, NO_STORE)
        elif url.path == "/cookies":
            self.small(204, b"", head, NO_STORE)
        elif url.path == "/cached.png":
            self.small(200, CACHED_PNG, head, [("Cache-Control", "max-age=3600")], "image/png")
        elif url.path.startswith("/pay"):
            self.small(200, b"<html><body>pay</body></html>", head, NO_STORE, "text/html")
        else:
            return False
        return True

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
        elif kind == "endless":
            self.close_connection = True
            self.head(200, None, [("Connection", "close")])
            if not head:
                self.wfile.write(decode_text(arg))
                block = b"x" * CHUNK
                while True:
                    self.wfile.write(block)
        elif kind == "announce":
            self.head(200, int(arg))
            if not head:
                self.wfile.flush()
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
    parser.add_argument("--delay", action="append", default=[])
    parser.add_argument("--attachment", action="append", default=[])
    parser.add_argument("--no-store", action="store_true")
    parser.add_argument("--calls")
    parser.add_argument("--log")
    parser.add_argument("--log-times", action="store_true")
    parser.add_argument("--tls", metavar="CERT_OUT")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    args = parser.parse_args()

    routes = {}
    for route in args.route:
        path, _, route_spec = route.partition("=")
        routes[path] = route_spec
    Handler.routes = routes
    Handler.attachments = set(args.attachment)
    Handler.root = args.root
    Handler.delays = [(prefix, float(seconds)) for prefix, _, seconds in
                      (delay.partition("=") for delay in args.delay)]
    Handler.no_store = args.no_store
    Handler.calls_file = args.calls
    Handler.log_file = args.log
    Handler.log_times = args.log_times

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
    port = server.server_address[1]
    if args.port_file:
        with open(args.port_file + ".part", "w") as out:
            out.write("%d\n" % port)
        os.replace(args.port_file + ".part", args.port_file)
    print(port, flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
