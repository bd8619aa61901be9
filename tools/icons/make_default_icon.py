#!/usr/bin/env python3
"""Writes resources/icons/default/fa.ico, the icon a built program gets when its project names
none, from the application's own images (resources/app/icons).

The 16, 32 and 48 pixel images become 32-bit DIB entries, which every Windows version and both
resource compilers read; the 256 pixel image is stored as PNG, as Windows expects at that size.
Standard library only: the source images are 8-bit RGBA PNG files without interlacing.

Run from the repository root: python3 tools/icons/make_default_icon.py
"""

import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SOURCE = ROOT / "resources" / "app" / "icons" / "da_zor_v2_{}.png"
TARGET = ROOT / "resources" / "icons" / "default" / "fa.ico"
DIB_SIZES = (16, 32, 48)
PNG_SIZE = 256


def read_rgba_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        raise ValueError("only 8-bit RGBA PNG without interlacing is read")
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = prev[i]
            corner = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def dib_entry(width, height, rows):
    # BITMAPINFOHEADER with twice the height (colour and mask), bottom-up BGRA rows, then the
    # 1-bit AND mask (all zero: the alpha channel decides), each row padded to 4 bytes.
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for x in range(width):
            r, g, b, a = row[4 * x:4 * x + 4]
            pixels += bytes((b, g, r, a))
    mask_stride = ((width + 31) // 32) * 4
    return header + bytes(pixels) + bytes(mask_stride * height)


def main():
    entries = []
    for size in DIB_SIZES:
        width, height, rows = read_rgba_png(SOURCE.with_name(SOURCE.name.format(size)).read_bytes())
        entries.append((width, height, dib_entry(width, height, rows)))
    png = Path(str(SOURCE).format(PNG_SIZE)).read_bytes()
    entries.append((PNG_SIZE, PNG_SIZE, png))

    out = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
    offset = 6 + 16 * len(entries)
    for width, height, body in entries:
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(body), offset)
        offset += len(body)
    for _, _, body in entries:
        out += body
    TARGET.parent.mkdir(parents=True, exist_ok=True)
    TARGET.write_bytes(bytes(out))


if __name__ == "__main__":
    main()
