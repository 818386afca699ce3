#!/usr/bin/env python3
"""Prints what happens in a Murmex Control meeting, from the console's event API.

Standard library only. Connects to /api/v1/events with a client's key, prints the state the
console sends first and then one line per event, for instance

    microphone.on unit 101 seat 1 channel 1 Иванов Иван
    vote.finished closed yes 1 no 1 abstain 1 not voted 37 decision Принято

and reconnects after a break, asking for the events it missed (since=SEQ).

    python3 murmex_events.py --url ws://127.0.0.1:8080 --key KEY
    python3 murmex_events.py --url wss://hall.example:8443 --key KEY --insecure
    python3 murmex_events.py --url ws://127.0.0.1:8080 --key KEY --until vote.finished
"""

import argparse
import base64
import json
import os
import socket
import ssl
import struct
import sys
import time
import urllib.parse


class Closed(Exception):
    pass


class Refused(Exception):
    """The console answered, but not with the stream: a wrong key, the API off, a foreign name."""


class EventStream:
    """A minimal WebSocket client for one text stream (RFC 6455): no extensions."""

    def __init__(self, url, key, since=None, insecure=False, timeout=30.0):
        parts = urllib.parse.urlsplit(url)
        if parts.scheme not in ("ws", "wss"):
            raise ValueError("the URL must begin with ws:// or wss://")
        tls = parts.scheme == "wss"
        host = parts.hostname
        port = parts.port or (443 if tls else 80)
        path = "/api/v1/events"
        if since is not None:
            path += "?since=%d" % since
        raw = socket.create_connection((host, port), timeout=timeout)
        if tls:
            context = ssl.create_default_context()
            if insecure:
                context.check_hostname = False
                context.verify_mode = ssl.CERT_NONE
            raw = context.wrap_socket(raw, server_hostname=host)
        self.sock = raw
        self.buffer = b""
        nonce = base64.b64encode(os.urandom(16)).decode()
        host_header = host if ":" not in host else "[%s]" % host
        if parts.port:
            host_header += ":%d" % parts.port
        request = (
            "GET %s HTTP/1.1\r\n"
            "Host: %s\r\n"
            "Upgrade: websocket\r\n"
            "Connection: Upgrade\r\n"
            "Sec-WebSocket-Key: %s\r\n"
            "Sec-WebSocket-Version: 13\r\n"
            "Authorization: Bearer %s\r\n\r\n" % (path, host_header, nonce, key)
        )
        self.sock.sendall(request.encode())
        head = self._read_until(b"\r\n\r\n")
        status = head.split(b"\r\n", 1)[0].decode(errors="replace")
        if " 101 " not in status + " ":
            raise Refused("the console refused the stream: " + status)
        # Events may be minutes apart: only the handshake has a time limit.
        self.sock.settimeout(None)

    def _read_until(self, marker):
        while marker not in self.buffer:
            self._fill()
        head, self.buffer = self.buffer.split(marker, 1)
        return head

    def _fill(self):
        chunk = self.sock.recv(65536)
        if not chunk:
            raise Closed()
        self.buffer += chunk

    def _take(self, n):
        while len(self.buffer) < n:
            self._fill()
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def _send(self, opcode, payload=b""):
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        header = bytes([0x80 | opcode, 0x80 | len(payload)])  # control frames: < 126 bytes
        self.sock.sendall(header + mask + masked)

    def messages(self):
        """Yields each text message as a parsed JSON object."""
        parts = []
        while True:
            first, second = self._take(2)
            opcode = first & 0x0F
            length = second & 0x7F
            if length == 126:
                (length,) = struct.unpack("!H", self._take(2))
            elif length == 127:
                (length,) = struct.unpack("!Q", self._take(8))
            payload = self._take(length)
            if opcode == 0x8:  # close
                raise Closed()
            if opcode == 0x9:  # ping
                self._send(0xA, payload)
                continue
            if opcode in (0x1, 0x0):
                parts.append(payload)
                if first & 0x80:
                    yield json.loads(b"".join(parts).decode("utf-8"))
                    parts = []

    def close(self):
        try:
            self._send(0x8, struct.pack("!H", 1000))
        finally:
            self.sock.close()


def describe(event):
    """One line for an event."""
    kind = event.get("type", "")
    data = event.get("data") or {}
    if kind in ("microphone.on", "microphone.off"):
        line = "%s unit %s" % (kind, data.get("unit"))
        if data.get("seat") is not None:
            line += " seat %s" % data["seat"]
        line += " channel %s" % data.get("channel")
        if data.get("delegate"):
            line += " " + data["delegate"].get("name", "")
        return line
    if kind == "vote.started":
        return "%s %s %s voters %s" % (
            kind, "closed" if data.get("closed") else "open", data.get("matter", ""),
            data.get("voters"))
    if kind == "vote.progress":
        return "%s voted %s of %s" % (kind, data.get("voted"), data.get("voters"))
    if kind == "vote.finished":
        totals = data.get("totals", {})
        line = "%s %s yes %s no %s abstain %s not voted %s" % (
            kind, "closed" if data.get("closed") else "open", totals.get("yes"),
            totals.get("no"), totals.get("abstain"), totals.get("notVoted"))
        if data.get("decision"):
            line += " decision " + data["decision"].get("text", "")
        return line
    if kind == "state":
        mics = data.get("microphones", [])
        return "state seq %s microphones %s vote %s" % (
            event.get("seq"), ",".join(str(m) for m in mics) or "-",
            data.get("vote", {}).get("state"))
    if kind == "matter.changed":
        return "%s %s %s" % (kind, data.get("order", ""), data.get("matter", ""))
    if kind == "rollcall.finished":
        return "%s present %s of %s" % (kind, data.get("present"), data.get("seats"))
    return kind


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--url", required=True, help="ws://HOST:PORT or wss://HOST:PORT")
    parser.add_argument("--key", default=os.environ.get("MURMEX_API_KEY", ""),
                        help="the client's key (or MURMEX_API_KEY)")
    parser.add_argument("--insecure", action="store_true",
                        help="accept a certificate that is not trusted (self-signed)")
    parser.add_argument("--until", help="stop after the first event of this type")
    args = parser.parse_args()
    if not args.key:
        parser.error("a key is needed (--key or MURMEX_API_KEY)")
    last = None
    while True:
        try:
            stream = EventStream(args.url, args.key, last, args.insecure)
        except Refused as refusal:
            print(refusal, file=sys.stderr)
            return 1
        except OSError as error:
            print("no connection: %s; again in 2 s" % error, file=sys.stderr)
            time.sleep(2)
            continue
        print("connected", flush=True)
        try:
            for event in stream.messages():
                last = event.get("seq", last)
                print(describe(event), flush=True)
                if args.until and event.get("type") == args.until:
                    stream.close()
                    return 0
        except (Closed, OSError):
            print("connection lost; reconnecting", file=sys.stderr)
            time.sleep(1)


if __name__ == "__main__":
    sys.exit(main())
