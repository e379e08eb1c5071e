# The launcher of a picture too fragmented for an exact window shape, one scenario for both
# ports: the sample package with a 760 x 480 launcher picture of one-pixel checkerboard alpha
# (hundreds of thousands of rectangles exactly) under a fully transparent band of 24 rows.
# The client must come up shaped in blocks: within the rectangle bound, every shown pixel and
# the transparent ones between them in the shape, the band left out.

# shape_package DIR: writes the package folder.
shape_package() {
  rm -rf "$1"
  cp -r "$MC_SOURCE/sample/package" "$1"
  python3 - "$1/config/main1.png" <<'PY'
import struct, sys, zlib
width, height, band = 760, 480, 24
rows = bytearray()
for y in range(height):
    rows.append(0)
    for x in range(width):
        shown = y >= band and (x + y) % 2 == 0
        rows += bytes((40, 90, 200, 255 if shown else 0))
chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body
                            + struct.pack(">I", zlib.crc32(kind + body)))
with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
PY
}

# check_shape WINDOW_ID: the launcher window's X shape is the coarse one.
check_shape() {
  local shape
  # A shown pixel, a transparent one between shown ones, the far corner (shown), the band.
  shape=$(python3 "$TESTLIB/x_shape.py" "$1" 0,24 1,24 759,479 100,10 759,0 2>&1 | paste -sd ' ' || true)
  check "shape: at most 4096 rectangles" yes \
    "$(n=${shape%% *}; [ "$n" -ge 1 ] 2>/dev/null && [ "$n" -le 4096 ] && echo yes || echo "$shape")"
  check "shape: shown pixels and the holes between them in, the transparent band out" \
    "in in in out out" "${shape#* }"
}
