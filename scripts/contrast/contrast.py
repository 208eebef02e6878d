#!/usr/bin/env python3
"""How well the interface's texts read on a screenshot.

The game writes, beside every screenshot FILE.png, FILE.png.texts.json: each
text drawn in that frame with its fill colour and its box in the picture's
pixels. For each text this script finds the pixels of its glyphs (those close
to its fill) and the ring of pixels right around them (2 to 4 pixels out), and
gives the contrast ratio of the fill against the ring's median colour, as the
WCAG defines it from relative luminances (1:1 to 21:1; 4.5:1 is the least for
text). Texts still fading in or out, too small to have glyph pixels, or whose
glyphs are mostly covered, are listed as skipped.

    contrast.py shot.png [more.png ...] [--min 4.5] [--json out.json]

Exits 1 when a measured text is under the minimum. Needs only Python 3.
"""
import argparse
import json
import struct
import sys
import zlib


def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit, non-interlaced PNG."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path}: not a PNG')
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat.append(body)
        elif kind == b'IEND':
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4, 0: 1, 4: 2}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f'{path}: only 8-bit non-interlaced grey, RGB or RGBA PNGs')
    raw = zlib.decompress(b''.join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if channels >= 3:
            rows.append([(line[i], line[i + 1], line[i + 2]) for i in range(0, stride, channels)])
        else:
            rows.append([(line[i],) * 3 for i in range(0, stride, channels)])
    return width, height, rows


def luminance(rgb):
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def measure(rows, width, height, entry):
    fill = tuple(round(c * 255) for c in entry['fill'][:3])
    if entry['fill'][3] < 0.95:
        return None, 'fading'
    x0, y0, x1, y1 = entry['box']
    pad = 6
    bx0, by0 = max(0, int(x0) - pad), max(0, int(y0) - pad)
    bx1, by1 = min(width, int(x1 + 1) + pad), min(height, int(y1 + 1) + pad)
    if bx1 <= bx0 or by1 <= by0:
        return None, 'off screen'
    # Glyph pixels: near the fill (anti-aliased edges are left out), inside the box.
    near = 48 ** 2
    glyph = set()
    for y in range(max(by0, int(y0)), min(by1, int(y1 + 1))):
        row = rows[y]
        for x in range(max(bx0, int(x0)), min(bx1, int(x1 + 1))):
            p = row[x]
            if (p[0] - fill[0]) ** 2 + (p[1] - fill[1]) ** 2 + (p[2] - fill[2]) ** 2 <= near:
                glyph.add((x, y))
    if len(glyph) < 6:
        return None, 'no glyph pixels'
    area = max(1, (min(by1, int(y1 + 1)) - max(by0, int(y0))) * (min(bx1, int(x1 + 1)) - max(bx0, int(x0))))
    if len(glyph) > 0.55 * area:
        # Most of the box is the fill's colour: the glyphs melt into it.
        return {'ratio': 1.0, 'worst10': 1.0, 'fill': fill, 'around': fill, 'glyph_px': len(glyph)}, None
    # The ring 2 to 4 pixels out from the glyphs: what the eye sets them against.
    inner, ring = set(), []
    for (x, y) in glyph:
        for dy in range(-1, 2):
            for dx in range(-1, 2):
                inner.add((x + dx, y + dy))
    seen = set()
    for (x, y) in glyph:
        for dy in range(-4, 5):
            for dx in range(-4, 5):
                q = (x + dx, y + dy)
                if q in inner or q in seen or not (bx0 <= q[0] < bx1 and by0 <= q[1] < by1):
                    continue
                seen.add(q)
                ring.append(rows[q[1]][q[0]])
    if not ring:
        return None, 'no surround'
    ring.sort(key=luminance)
    median = ring[len(ring) // 2]
    worst = ring[len(ring) // 10] if luminance(fill) > luminance(median) else ring[-1 - len(ring) // 10]
    return {'ratio': ratio(fill, median), 'worst10': ratio(fill, worst), 'fill': fill, 'around': median,
            'glyph_px': len(glyph)}, None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('png', nargs='+')
    parser.add_argument('--min', type=float, default=4.5)
    parser.add_argument('--json', help='write the figures here')
    args = parser.parse_args()
    failed, results = False, []
    for path in args.png:
        with open(path + '.texts.json') as f:
            entries = json.load(f)
        width, height, rows = read_png(path)
        print(f'{path} ({width}x{height})')
        for e in entries:
            m, why = measure(rows, width, height, e)
            label = e['text'].replace('\n', ' ')[:32]
            if m is None:
                print(f'   skipped  {label!r}: {why}')
                continue
            ok = m['ratio'] >= args.min
            failed |= not ok
            print(f'  {m["ratio"]:5.2f}:1  {"ok " if ok else "LOW"}  {label!r}  fill #{"%02x%02x%02x" % m["fill"]}'
                  f' around #{"%02x%02x%02x" % m["around"]}  (worst tenth {m["worst10"]:.2f}:1)')
            results.append({'png': path, 'text': e['text'], **m})
    if args.json:
        with open(args.json, 'w') as f:
            json.dump(results, f, indent=1)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
