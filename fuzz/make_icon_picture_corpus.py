#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_icon_picture into corpus/icon_picture/.

Each input is a packed DIB as a document stores an icon's picture: the 40-byte header,
the palette or the three colour masks, then the rows, little-endian. The seeds cover each
depth the decoder reads, top-down and bottom-up rows, colour masks, and a bitmap whose
rows are cut. Run it from anywhere; it overwrites the files it makes.
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "icon_picture")


def header(width, height, bits, compression=0, colours=0):
    row = (width * bits + 31) // 32 * 4
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, row * abs(height), 2835, 2835,
                       colours, 0)


def rows(width, height, bits, fill):
    row = (width * bits + 31) // 32 * 4
    return bytes([fill]) * (row * abs(height))


SEEDS = {
    "rgb_2x2": header(2, 2, 24) + bytes([0, 0, 255, 255, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0]),
    "argb_top_down": header(2, -2, 32) + rows(2, 2, 32, 0x7F),
    "palette_1bit": header(16, 16, 1, colours=2) + struct.pack("<II", 0, 0xFFFFFF) + rows(16, 16, 1, 0xA5),
    "palette_4bit": header(4, 4, 4) + b"".join(struct.pack("<I", i * 0x111111) for i in range(16)) + rows(4, 4, 4, 0x1F),
    "palette_8bit_short": header(3, 3, 8, colours=3) + struct.pack("<III", 0xFF, 0xFF00, 0xFF0000) + rows(3, 3, 8, 2),
    "masks_565": header(2, 1, 16, compression=3) + struct.pack("<III", 0xF800, 0x07E0, 0x001F) + rows(2, 1, 16, 0xF8),
    "default_555": header(2, 1, 16) + rows(2, 1, 16, 0x1F),
    "rows_cut": (header(32, 32, 24) + rows(32, 32, 24, 0x40))[:-7],
}


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
