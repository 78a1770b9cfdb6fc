#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_bitmap_record into corpus/bitmap_record/.

Each input is one option byte (bit 0 big-endian, bit 1 a sink that hides its size, bits
2-3 the reader: 0 DIB records, 1 'BMP ' background blocks, 2 records as bytes, 3 all in
turn) followed by records: ' DIB', version 2, 32-bit length, then a packed DIB (40-byte
little-endian header, colour table, rows padded to 4 bytes). The DIBs cover each depth
the reader knows, both row orders and a short colour table; other inputs are records
the reader skips or refuses. Run it from anywhere; it overwrites the files it makes.
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "bitmap_record")


def word(v, big):
    return struct.pack(">I" if big else "<I", v & 0xFFFFFFFF)


def dib(width, height, bits, colours_used=0, rows=None):
    row_bytes = ((width * bits + 31) & ~31) // 8
    table = colours_used or (1 << bits if bits <= 8 else 0)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, colours_used, 0)
    palette = b"".join(struct.pack("<I", (i * 0x103050) & 0xFFFFFF) for i in range(table))
    pixels = rows if rows is not None else bytes((i * 37) & 0xFF for i in range(row_bytes * abs(height)))
    return header + palette + pixels


def record(body, big, kind=0x20444942, version=2):
    return word(kind, big) + word(version, big) + word(len(body), big) + body


def block(body, big, extra=b""):
    inner = record(body, big) + extra
    return word(0x424D5020, big) + word(len(inner), big) + inner


def write(name, options, payload):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(bytes([options]) + payload)


def main():
    os.makedirs(HERE, exist_ok=True)
    for bits in (1, 4, 8, 24, 32):
        write(f"dib{bits}_bottom_up.bin", 1, record(dib(5, 3, bits), True))
        write(f"dib{bits}_top_down_little.bin", 0, record(dib(3, -2, bits), False))
    write("dib8_sixteen_colours.bin", 1, record(dib(4, 2, 8, colours_used=16), True))
    write("dib_hidden_size.bin", 3, record(dib(2, 2, 24), True) + record(dib(2, 2, 8), True))
    write("dib_short_block.bin", 1, record(dib(4, 4, 24)[:-5], True))
    write("dib_newer_version.bin", 1, record(dib(2, 2, 24), True, version=3) + record(dib(1, 1, 1), True))
    write("dib_length_past_end.bin", 1, word(0x20444942, True) + word(2, True) + word(0x7FFFFFF0, True))
    write("background_block.bin", 1 | 4, block(dib(3, 2, 8), True))
    write("background_slack.bin", 1 | 4, block(dib(3, 2, 24), True, extra=b"\x00" * 7))
    write("background_record_too_long.bin", 1 | 4,
          word(0x424D5020, True) + word(16, True) + record(dib(2, 2, 24), True))
    write("record_bytes_any_kind.bin", 1 | 8, record(b"abc", True, kind=0x50494354) + record(dib(1, 1, 4), True))
    write("all_readers.bin", 1 | 12, record(dib(2, 1, 4), True) + block(dib(2, 1, 1), True) + record(b"", True, 0, 0))


if __name__ == "__main__":
    main()
