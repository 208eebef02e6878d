#!/usr/bin/env python3
"""Writes a solid block of 60,000 voxels as a .vox file: the largest model a
player can bring, for measuring the game with it (see levels.sh).

Usage: solid-model.py OUT.vox
"""
import struct
import sys

WIDTH, DEPTH = 40, 40  # the grid's floor; the block rises until it holds them all
VOXELS = 60000


def chunk(name, content, children=b""):
    return name + struct.pack("<ii", len(content), len(children)) + content + children


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    cells = []
    for i in range(VOXELS):
        x, y, z = i % WIDTH, (i // WIDTH) % DEPTH, i // (WIDTH * DEPTH)  # the file's z is up
        # A few colours in bands, so shading and colour changes show.
        cells.append(struct.pack("<BBBB", x, y, z, 1 + (z // 4) % 6))
    height = (VOXELS + WIDTH * DEPTH - 1) // (WIDTH * DEPTH)
    size = chunk(b"SIZE", struct.pack("<iii", WIDTH, DEPTH, height))
    xyzi = chunk(b"XYZI", struct.pack("<i", len(cells)) + b"".join(cells))
    colours = [(214, 96, 77), (236, 188, 92), (120, 170, 90), (90, 140, 200), (170, 110, 190), (230, 230, 220)]
    rgba = b"".join(struct.pack("<BBBB", *c, 255) for c in colours) + b"\0\0\0\xff" * (256 - len(colours))
    with open(sys.argv[1], "wb") as f:
        f.write(b"VOX " + struct.pack("<i", 150) + chunk(b"MAIN", b"", size + xyzi + chunk(b"RGBA", rgba)))


if __name__ == "__main__":
    main()
