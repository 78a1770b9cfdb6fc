#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_icon_table into corpus/icon_table/.

Each input is the engine's content root as a layered object with its 'DcCn' layer alone:
the icon table (count, then per icon id, second value, width, height, format, and the
picture and mask blocks ' DIB', version 2, byte count, packed DIB) and the unit table
(count, records). Run it from anywhere; it overwrites the files it makes.
"""
import os
import struct

from corpus_bytes import code, u16, u32

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "icon_table")
BIG = True


def obj(layers):
    out = u16(0, BIG) + u16(len(layers), BIG)
    for cid, body in layers:
        out += code(cid, BIG) + u16(len(body), BIG)
    return out + b"".join(body for _, body in layers)


def dib(width, height, bits):
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 2835, 2835, 0, 0)
    palette = b"".join(struct.pack("<I", i * 0x010101) for i in range(1 << bits)) if bits <= 8 else b""
    row = (width * bits + 31) // 32 * 4
    return header + palette + b"\xA5" * (row * abs(height))


def block(body):
    return code(" DIB", BIG) + u32(2, BIG) + u32(len(body), BIG) + body


def icon(ident, picture, mask):
    return (u32(ident, BIG) + u32(0x10002, BIG) + u32(32, BIG) + u32(32, BIG) + u32(2, BIG)
            + block(picture) + block(mask))


def root(icons, units=u16(0, BIG)):
    table = u32(len(icons), BIG) + b"".join(icons)
    return obj([("DcCn", table + units)])


def main():
    os.makedirs(HERE, exist_ok=True)
    seeds = {
        "empty_layer": obj([("DcCn", b"")]),
        "no_icons": root([]),
        "two_icons": root([icon(65537, dib(2, 2, 24), dib(2, 2, 1)),
                           icon(65538, dib(4, -4, 32), b"")]),
        "count_past_end": obj([("DcCn", u32(1000, BIG) + u16(0, BIG))]),
        "block_size_unlike_dib": root([icon(65537, dib(2, 2, 24) + b"\x00", b"")]),
    }
    for name, data in seeds.items():
        with open(os.path.join(HERE, name + ".bin"), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
