#!/usr/bin/env python3
"""Writes the skin benchmark's background: a 760 x 480 RGBA picture with grain and a fully
transparent border that compresses to about 1 MB, like a photographic launcher background;
and, when asked, the most fragmented launcher picture: 1024 x 1024 of one-pixel checkerboard
alpha.

usage: make_bench_images.py OUT.png [CHECKERBOARD.png]
"""
import random
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(out, width, height, rows):
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
    with open(out, "wb") as fh:
        fh.write(png)
    print("%s: %d bytes" % (out, len(png)))


def checkerboard(out):
    side = 1024
    pixel = (bytes((40, 90, 200, 255)), bytes(4))
    rows = bytearray()
    for y in range(side):
        rows.append(0)
        rows += b"".join(pixel[(x + y) % 2] for x in range(side))
    write_png(out, side, side, rows)


def main(out):
    width, height = 760, 480
    rng = random.Random(7)
    noise = [rng.randrange(256) for _ in range(4096)]
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            inside = 8 < x < width - 8 and 8 < y < height - 8
            rows += bytes(((x // 3 + noise[(x * 7 + y) % 4096] // 4) & 255,
                           (y // 2 + noise[(x + y * 13) % 4096] // 4) & 255,
                           noise[(x * 31 + y * 17) % 4096] & 255,
                           255 if inside else 0))
    write_png(out, width, height, rows)


if __name__ == "__main__":
    main(sys.argv[1])
    if len(sys.argv) > 2:
        checkerboard(sys.argv[2])
