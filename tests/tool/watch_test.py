#!/usr/bin/python3
"""veneerkit watch as a browser and an attacker's page reach it, through real HTTP requests: it
answers its live page, the theme's page, its two assets and its stream of saves, and nothing else;
it refuses a request for another host than its own address (DNS rebinding); and each save of the
theme or the schema, in place or by rename, gives one event and one line on the terminal, while a
save elsewhere in the skins folder gives none.

    watch_test.py --tool veneerkit [--emulator wine --path-prefix Z:] --examples DIR --work DIR
"""

import argparse
import http.client
import os
import queue
import re
import shutil
import socket
import subprocess
import sys
import threading
import time

FAILURES = []
# Every wait ends by then: a watch that never answers fails instead of hanging the run.
DEADLINE = 60


def check(condition, message):
    if not condition:
        FAILURES.append(message)
        print("FAIL: " + message, flush=True)
    return condition


class Watch:
    """The tool's watch of one theme, its lines read as they come."""

    def __init__(self, args, skins, theme):
        command = ([args.emulator] if args.emulator else []) + [
            args.tool, "--skins", args.path_prefix + skins, "watch", theme]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()
        first = self.line()
        found = re.search(r"at http://127\.0\.0\.1:(\d+)/ ", first)
        if not found:
            raise RuntimeError("the watch did not say where it serves: " + first +
                               self.process.stderr.read().decode("utf-8", "replace"))
        self.port = int(found.group(1))
        self.host = f"127.0.0.1:{self.port}"

    def read(self):
        for raw in self.process.stdout:
            self.lines.put(raw.decode("utf-8", "replace").rstrip("\r\n"))
        self.lines.put(None)

    def line(self):
        try:
            got = self.lines.get(timeout=DEADLINE)
        except queue.Empty:
            raise RuntimeError("the watch printed no line in time")
        if got is None:
            raise RuntimeError("the watch ended")
        return got

    def stop(self):
        self.process.kill()
        self.process.wait()


def request(watch, method, target, host="own", headers=()):
    """Status, headers and body of one request; host "own" is the server's own address, None
    sends no Host at all."""
    connection = http.client.HTTPConnection("127.0.0.1", watch.port, timeout=DEADLINE)
    connection.putrequest(method, target, skip_host=True, skip_accept_encoding=True)
    if host is not None:
        connection.putheader("Host", watch.host if host == "own" else host)
    for name, value in headers:
        connection.putheader(name, value)
    connection.endheaders()
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response.status, response, body


def raw_request(watch, data):
    """The status line the server answers raw bytes with."""
    with socket.create_connection(("127.0.0.1", watch.port), timeout=DEADLINE) as stream:
        stream.sendall(data)
        answer = b""
        while b"\r\n" not in answer:
            chunk = stream.recv(4096)
            if not chunk:
                break
            answer += chunk
    return answer.split(b"\r\n", 1)[0].decode("latin-1")


class EventStream:
    """The stream of saves, read from a plain socket."""

    def __init__(self, watch):
        self.stream = socket.create_connection(("127.0.0.1", watch.port), timeout=DEADLINE)
        self.stream.sendall(f"GET /events HTTP/1.1\r\nHost: {watch.host}\r\n"
                            "Accept: text/event-stream\r\n\r\n".encode())
        self.buffer = b""
        head = self.until(b"\r\n\r\n")
        check(head.startswith(b"HTTP/1.1 200 ") and b"text/event-stream" in head,
              f"/events answers {head[:60]!r}")

    def until(self, mark):
        while mark not in self.buffer:
            chunk = self.stream.recv(65536)
            if not chunk:
                raise RuntimeError("the event stream ended")
            self.buffer += chunk
        part, self.buffer = self.buffer.split(mark, 1)
        return part + mark

    def event(self):
        """The next event's fields, keep-alive comments left out."""
        while True:
            block = self.until(b"\n\n").decode("utf-8")
            fields = dict(line.split(": ", 1) for line in block.strip().split("\n")
                          if not line.startswith(":"))
            if fields:
                return fields

    def close(self):
        self.stream.close()


def edit(path, old, new):
    with open(path, encoding="utf-8") as stream:
        text = stream.read()
    if old not in text:
        raise RuntimeError(f"{old!r} is not in {path}")
    return text.replace(old, new, 1)


def save_in_place(path, old, new):
    text = edit(path, old, new)
    with open(path, "w", encoding="utf-8", newline="\n") as stream:
        stream.write(text)


def save_by_rename(path, old, new):
    """As editors save atomically: a file beside it, renamed over it."""
    text = edit(path, old, new)
    aside = os.path.join(os.path.dirname(path), ".saving.tmp")
    with open(aside, "w", encoding="utf-8", newline="\n") as stream:
        stream.write(text)
    os.replace(aside, path)


def test_answers(watch):
    status, response, body = request(watch, "GET", "/")
    check(status == 200 and b'<iframe id="theme"' in body, f"/ answers {status}")
    policy = response.getheader("Content-Security-Policy") or ""
    check("default-src 'none'" in policy and "frame-ancestors 'none'" in policy,
          f"the live page's policy: {policy}")
    for target, kind in (("/live.js", "text/javascript"), ("/live.css", "text/css")):
        status, response, _ = request(watch, "GET", target)
        check(status == 200 and response.getheader("Content-Type", "").startswith(kind),
              f"{target} answers {status} {response.getheader('Content-Type')}")
    status, response, body = request(watch, "GET", "/page")
    check(status == 200 and b"Ocean Demo" in body, f"/page answers {status} without the theme")
    check(response.getheader("Content-Security-Policy") == "frame-ancestors 'self'",
          "/page may be framed by the live page only")

    # DNS rebinding: a page of another name that resolves to 127.0.0.1 sends its own name.
    for host in ("evil.example", f"evil.example:{watch.port}", f"localhost:{watch.port}",
                 "127.0.0.1", f"127.0.0.1:{watch.port + 1}", f"127.0.0.1:{watch.port}.evil.example",
                 f"127.0.0.2:{watch.port}", "", None):
        for target in ("/", "/page", "/events", "/live.js"):
            status, _, body = request(watch, "GET", target, host=host)
            check(status == 421 and b"<" not in body, f"Host {host!r} for {target}: {status}")
    check(raw_request(watch, f"GET /page HTTP/1.1\r\nHost: {watch.host}\r\nhost: evil.example"
                      "\r\n\r\n".encode()).startswith("HTTP/1.1 400 "), "two Host headers")

    # No request names a file: every other target, however it climbs, is not found.
    for target in ("/main/skin.ini", "/ocean/main/skin.ini", "/common/skin.ini",
                   "/../ocean/common/skin.ini", "/..%2f..%2fetc%2fpasswd", "/%2e%2e/%2e%2e/etc/passwd",
                   "//etc/passwd", "/page/", "/page?reload=1", "/PAGE", "/page/../page",
                   "/index.html", "/favicon.ico", "/live.js/", "/theme-schema.json", "*",
                   f"http://{watch.host}/page", "/\\..\\..\\windows\\win.ini"):
        status, _, body = request(watch, "GET", target)
        check(status == 404 and body == b"not found\n", f"{target!r} answers {status}")
    for method in ("POST", "PUT", "DELETE", "OPTIONS", "HEAD"):
        status, response, _ = request(watch, method, "/page")
        check(status == 405 and response.getheader("Allow") == "GET", f"{method} gives {status}")
    for data, expected in ((b"GARBAGE\r\n\r\n", "400"), (b"GET /\r\n\r\n", "400"),
                           (b"GET / HTTP/2.0\r\nHost: x\r\n\r\n", "400"),
                           (f"GET / HTTP/1.1\r\nHost {watch.host}\r\n\r\n".encode(), "400"),
                           (b"GET / HTTP/1.1\r\nX: " + b"a" * 9000 + b"\r\n\r\n", "431")):
        answer = raw_request(watch, data)
        check(answer.startswith("HTTP/1.1 " + expected + " "), f"{data[:30]!r} gives {answer}")


def test_saves(watch, skins):
    events = EventStream(watch)
    first = events.event()
    check(first.get("event") == "save" and first.get("data", "").startswith("loaded: "),
          f"the first event tells of the page there is: {first}")
    told = int(first["id"])
    main = os.path.join(skins, "ocean", "main", "skin.ini")
    editor = os.path.join(skins, "ocean", "editor", "skin.ini")
    schema = os.path.join(skins, "theme-schema.json")
    saves = (
        ("in place", save_in_place, main, "HoverColor=rgb(120,190,220)", "HoverColor=#3A3F4",
         "1 error(s)", "#3A3F4"),
        ("by rename", save_by_rename, main, "HoverColor=#3A3F4", "HoverColor=#3A3F40",
         "0 error(s)", "#3A3F40"),
        ("of another module", save_by_rename, editor, "[Editor]", "[Editor]\nTabWidht=4",
         "unknown-key", "TabWidht"),
        ("of the schema", save_by_rename, schema, "{", "{{", "not checked against", "TabWidht"),
    )
    for number, (how, save, path, old, new, line_part, page_part) in enumerate(saves, 1):
        save(path, old, new)
        event = events.event()
        check(int(event["id"]) == told + 1, f"a save {how} gives event {event['id']} after {told}")
        told = int(event["id"])
        data = event.get("data", "")
        check(data.startswith(f"save {number}: ") and line_part in data,
              f"the event of a save {how}: {data}")
        line = watch.line()
        check(line == data, f"the terminal's line of a save {how} is the event's: {line}")
        status, _, body = request(watch, "GET", "/page")
        check(status == 200 and page_part.encode() in body, f"/page after a save {how}")

    # Saves that are not the theme's: another theme, a file beside the themes. The next event
    # must be the next save of the theme's own.
    save_by_rename(os.path.join(skins, "default", "main", "skin.ini"), "[", "[Extra]\n[")
    with open(os.path.join(skins, "notes.txt"), "w") as stream:
        stream.write("not a theme")
    time.sleep(1)
    os.makedirs(os.path.join(skins, "ocean", "fresh"))
    time.sleep(0.5)
    event = events.event()
    check(int(event["id"]) == told + 1 and event.get("data", "").startswith(f"save {len(saves) + 1}: "),
          f"a new folder in the theme is its next save, nothing before: {event}")
    told = int(event["id"])
    watch.line()
    # A folder made since the watch began is watched too.
    with open(os.path.join(skins, "ocean", "fresh", "skin.ini"), "w") as stream:
        stream.write("[Panel]\nText=#3A3F4\n")
    event = events.event()
    check(int(event["id"]) == told + 1 and "bad-colour" in event.get("data", ""),
          f"a save in a folder made since the watch began: {event}")
    events.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--path-prefix", default="")
    parser.add_argument("--examples", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "store"))
    os.environ["ORVEXA_HOME"] = args.path_prefix + os.path.join(args.work, "store")
    skins = os.path.join(args.work, "skins")
    shutil.copytree(args.examples, skins)
    watch = Watch(args, skins, "Ocean")
    try:
        check(watch.line().startswith("loaded: 0 error(s)"), "the first line tells of the load")
        test_answers(watch)
        test_saves(watch, skins)
    finally:
        watch.stop()
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
