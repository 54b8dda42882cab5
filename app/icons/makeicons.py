#!/usr/bin/env python3
"""Draws the program's two icons and writes them as files, so the pictures are our own:
mainicon.ico (32 x 32, 16 colours, the application icon), about.ico (32 x 32, 256 colours, the
About dialog's picture) and novu-skin-tool.png (the application icon for the desktop).
Run from this folder; the outputs are kept in the repository."""
import math
import struct
import zlib

SIZE = 32

# The 16 colours of the classic VGA palette.
VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
         (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
         (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def note(x, y):
    """A quaver: two heads joined by a beam; True where the note is drawn."""
    for cx in (10.5, 22.5):
        if ((x - cx) / 3.6) ** 2 + ((y - 23.5) / 2.6) ** 2 <= 1.0:
            return True
    if 13 <= x <= 14 and 8 <= y <= 23:
        return True
    if 25 <= x <= 26 and 6 <= y <= 22:
        return True
    if 13 <= x <= 26 and 0 <= y - (8 - (x - 13) * 2 / 13) <= 2.5:
        return True
    return False


def tile(x, y):
    """The rounded square the note stands on; None outside it (transparent)."""
    r = 6
    dx = max(r - x, 0, x - (SIZE - 1 - r))
    dy = max(r - y, 0, y - (SIZE - 1 - r))
    return dx * dx + dy * dy <= r * r


def main_pixel(x, y):
    if not tile(x, y):
        return None
    if note(x, y):
        return 11                     # yellow note
    if x in (0, SIZE - 1) or y in (0, SIZE - 1) or not tile(x + 1, y) or not tile(x - 1, y) \
            or not tile(x, y + 1) or not tile(x, y - 1):
        return 0                      # black outline
    return 4 if (x + y) < SIZE else 1  # navy over maroon, split on the diagonal


def about_palette():
    pal = [(0, 0, 0)] * 256
    for i in range(200):              # a blue-to-magenta ramp for the background
        t = i / 199
        pal[i] = (int(40 + 150 * t), int(60 + 40 * t), int(200 - 60 * t))
    for i in range(200, 256):         # a gold ramp for the note
        t = (i - 200) / 55
        pal[i] = (255, int(180 + 70 * t), int(40 + 120 * t))
    pal[255] = (255, 255, 255)
    pal[199] = (0, 0, 0)
    return pal


def about_pixel(x, y):
    if not tile(x, y):
        return None
    if note(x, y):
        return 200 + min(54, int(55 * (1 - y / SIZE)))
    if not (tile(x + 1, y) and tile(x - 1, y) and tile(x, y + 1) and tile(x, y - 1)):
        return 199
    d = math.hypot(x - 8, y - 6) / math.hypot(SIZE, SIZE)
    return min(198, int(198 * d))


def ico(pixel, palette, bits):
    colours = 1 << bits
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette[:colours])
    rows = []
    for y in reversed(range(SIZE)):   # bottom-up
        idx = [pixel(x, y) or 0 for x in range(SIZE)]
        if bits == 4:
            row = bytes((idx[i] << 4) | idx[i + 1] for i in range(0, SIZE, 2))
        else:
            row = bytes(idx)
        rows.append(row + b'\0' * (-len(row) % 4))
    mask = []
    for y in reversed(range(SIZE)):
        value = 0
        for x in range(SIZE):
            value = (value << 1) | (1 if pixel(x, y) is None else 0)
        mask.append(value.to_bytes(4, 'big'))
    xor, andmask = b''.join(rows), b''.join(mask)
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, bits, 0, len(xor) + len(andmask),
                         0, 0, colours, 0)
    image = header + pal + xor + andmask
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, colours if colours < 256 else 0, 0, 1, bits,
                        len(image), 6 + 16)
    return struct.pack('<HHH', 0, 1, 1) + entry + image


def png(pixel, palette):
    raw = b''
    for y in range(SIZE):
        raw += b'\0'
        for x in range(SIZE):
            i = pixel(x, y)
            raw += bytes(palette[i]) + b'\xff' if i is not None else b'\0\0\0\0'

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


if __name__ == '__main__':
    with open('mainicon.ico', 'wb') as f:
        f.write(ico(main_pixel, VGA16, 4))
    with open('about.ico', 'wb') as f:
        f.write(ico(about_pixel, about_palette(), 8))
    with open('novu-skin-tool.png', 'wb') as f:
        f.write(png(main_pixel, VGA16))
