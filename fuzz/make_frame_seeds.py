#!/usr/bin/env python3
"""Seeds of the frame parser fuzzer from a simulator trace (murmex-cusim --trace-file).

Each seed is two consumer bytes (period in line bytes, frames taken per turn; see
frame_parser_fuzzer.cpp) and then line bytes: the frames of the trace encoded as on the wire,
and the same replies with the faults a real line shows (stray bytes, a wrong checksum, a length
no frame can have, a frame cut short).

    python3 fuzz/make_frame_seeds.py trace.txt fuzz/corpus/frame_parser
"""
import pathlib
import sys


def encode(address, payload):
    body = bytes([0x01, len(payload) + 6, address >> 16 & 0xFF, address >> 8 & 0xFF,
                  address & 0xFF]) + bytes(payload)
    return body + bytes([~sum(body) & 0xFF])


def frames(trace, direction):
    for line in trace.read_text().splitlines():
        words = line.split()
        if len(words) >= 5 and words[1] == direction:
            yield encode(int(words[2]), [int(w, 16) for w in [words[3]] + words[5:]])


def with_faults(replies):
    out = bytearray()
    for i, frame in enumerate(replies):
        frame = bytearray(frame)
        if i % 7 == 1:
            out += bytes([0x55, 0xAA, 0x7E])          # stray bytes before a reply
        elif i % 7 == 3:
            frame[-1] = frame[-1] + 1 & 0xFF          # checksum off by one
        elif i % 7 == 4:
            frame[1] = 0x60                           # a length no frame can have
        elif i % 7 == 5:
            frame = frame[:len(frame) // 2]           # cut short by a lost byte run
        out += frame
    return bytes(out)


def main():
    trace, target = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    target.mkdir(parents=True, exist_ok=True)
    commands = list(frames(trace, "<-"))
    replies = list(frames(trace, "->"))
    interesting = [f for f in replies if f[2:5] != b"\0\0\0" or f[5] not in (0x27, 0x29)]
    seeds = {
        "console-commands": bytes([16, 1]) + b"".join(commands[:48]),
        "central-unit-replies": bytes([9, 1]) + b"".join(replies[:48]),
        "requests-and-settings": bytes([7, 2]) + b"".join(interesting[:40]),
        "replies-fill-the-ring": bytes([0, 1]) + b"".join(replies[:40]),
        "replies-with-faults": bytes([20, 3]) + with_faults(replies[:40]),
        "replies-then-clear": bytes([120, 0]) + b"".join(replies[:30]),
    }
    for name, data in seeds.items():
        (target / name).write_bytes(data)


if __name__ == "__main__":
    main()
