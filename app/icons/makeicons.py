#!/usr/bin/env python3
"""Draws the program's icons and writes them as files, so the pictures are our own:
mainicon.ico (32 x 32, 16 colours, the application icon), about.ico (32 x 32, 256 colours, the
About dialog's picture), and the desktop's icon in the hicolor theme: novu-skin-tool.svg and
hicolor/<n>x<n>/novu-skin-tool.png, drawn from the same shapes as the SVG at every size.
Run from this folder; the outputs are kept in the repository."""
import math
import os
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


def png_bytes(size, rgba_rows):
    raw = b''.join(b'\0' + row for row in rgba_rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


# The desktop icon as shapes on a 32-unit square, the application icon's design without its
# pixel grid: a rounded tile with a black rim, navy over maroon on the diagonal, a yellow quaver.
NAVY, MAROON, BLACK, YELLOW = (0, 0, 128), (128, 0, 0), (0, 0, 0), (255, 255, 0)
TILE_RADIUS, RIM = 6.5, 1.0
HEADS = ((11.0, 24.0), (23.0, 24.0))
HEAD_RADII = (3.6, 2.6)
STEMS = ((13.0, 8.0, 15.0, 24.0), (25.0, 6.0, 27.0, 23.0))    # left, top, right, bottom
BEAM = ((13.0, 8.0), (27.0, 5.85), (27.0, 8.85), (13.0, 11.0))


def in_rounded_square(x, y, low, high, r):
    dx = max(low + r - x, 0, x - (high - r))
    dy = max(low + r - y, 0, y - (high - r))
    return dx * dx + dy * dy <= r * r


def in_beam(x, y):
    (x0, y0), (x1, y1), _, (_, y3) = BEAM
    if not x0 <= x <= x1:
        return False
    top = y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return top <= y <= top + (y3 - y0)


def in_note(x, y):
    rx, ry = HEAD_RADII
    return (any(((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1 for cx, cy in HEADS)
            or any(l <= x <= r and t <= y <= b for l, t, r, b in STEMS) or in_beam(x, y))


def desktop_colour(x, y):
    if not in_rounded_square(x, y, 0, SIZE, TILE_RADIUS):
        return None
    if not in_rounded_square(x, y, RIM, SIZE - RIM, TILE_RADIUS - RIM):
        return BLACK
    if in_note(x, y):
        return YELLOW
    return NAVY if x + y < SIZE else MAROON


def desktop_png(size):
    """The shapes at size x size pixels, each pixel the mean of a grid of samples."""
    n = 8 if size <= 64 else 4
    scale = SIZE / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(n):
                for sx in range(n):
                    c = desktop_colour((px + (sx + 0.5) / n) * scale, (py + (sy + 0.5) / n) * scale)
                    if c is not None:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            row += bytes((r // a, g // a, b // a, round(255 * a / (n * n)))) if a else b'\0\0\0\0'
        rows.append(bytes(row))
    return png_bytes(size, rows)


def desktop_svg():
    def hex_colour(c):
        return '#%02x%02x%02x' % c
    rx, ry = HEAD_RADII
    inner = SIZE - 2 * RIM
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % ((SIZE,) * 4),
        '  <defs><clipPath id="inside"><rect x="%g" y="%g" width="%g" height="%g" rx="%g"/></clipPath></defs>'
        % (RIM, RIM, inner, inner, TILE_RADIUS - RIM),
        '  <rect width="%d" height="%d" rx="%g" fill="%s"/>' % (SIZE, SIZE, TILE_RADIUS, hex_colour(BLACK)),
        '  <g clip-path="url(#inside)">',
        '    <rect width="%d" height="%d" fill="%s"/>' % (SIZE, SIZE, hex_colour(MAROON)),
        '    <path d="M0 0H%dL0 %dZ" fill="%s"/>' % (SIZE, SIZE, hex_colour(NAVY)),
        '    <g fill="%s">' % hex_colour(YELLOW),
    ]
    parts += ['      <ellipse cx="%g" cy="%g" rx="%g" ry="%g"/>' % (cx, cy, rx, ry) for cx, cy in HEADS]
    parts += ['      <rect x="%g" y="%g" width="%g" height="%g"/>' % (l, t, r - l, b - t) for l, t, r, b in STEMS]
    parts.append('      <path d="M%s Z"/>' % ' L'.join('%g %g' % p for p in BEAM))
    parts += ['    </g>', '  </g>', '</svg>', '']
    return '\n'.join(parts)


DESKTOP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

if __name__ == '__main__':
    with open('mainicon.ico', 'wb') as f:
        f.write(ico(main_pixel, VGA16, 4))
    with open('about.ico', 'wb') as f:
        f.write(ico(about_pixel, about_palette(), 8))
    with open('novu-skin-tool.svg', 'w') as f:
        f.write(desktop_svg())
    for size in DESKTOP_SIZES:
        folder = os.path.join('hicolor', '%dx%d' % (size, size))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, 'novu-skin-tool.png'), 'wb') as f:
            f.write(desktop_png(size))
