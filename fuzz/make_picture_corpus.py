#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_picture into corpus/picture/.

Each input is one option byte (bit 0 big-endian, bit 1 a sink that hides its size)
followed by streamed picture records: type 'PICT', version 2, 32-bit length, then the
picture's bytes. The pictures are version 2 pictures of direct pixels in each row
encoding the reader knows (unpacked, pad dropped, packed by component), a vector picture
of another build, enhanced metafiles of the current and a newer version, and records the
reader skips or refuses. Run it from anywhere; it overwrites the files it makes.
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "picture")


def be16(v):
    return struct.pack(">H", v & 0xFFFF)


def be32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


def rect(t, l, b, r):
    return be16(t) + be16(l) + be16(b) + be16(r)


def header(t, l, b, r):
    return be16(0) + rect(t, l, b, r) + be16(0x0011) + be16(0x02FF)


def direct_bits(t, l, b, r, row_bytes, pack_type, components):
    return (be16(0x009A) + be32(0xFF) + be16(0x8000 | row_bytes) + rect(t, l, b, r) + be16(0) +
            be16(pack_type) + be32(0) + be32(72 << 16) + be32(72 << 16) + be16(16) + be16(32) +
            be16(components) + be16(8) + be32(0) + be32(0) + be32(0) + rect(t, l, b, r) +
            rect(t, l, b, r) + be16(0))


def end(body):
    if len(body) % 2:
        body += b"\0"
    return body + be16(0x00FF)


def record(picture, big, kind=b"PICT", version=2, length=None):
    fmt = ">" if big else "<"
    n = len(picture) if length is None else length
    return (struct.pack(fmt + "I", int.from_bytes(kind, "big")) + struct.pack(fmt + "I", version) +
            struct.pack(fmt + "i", n) + picture)


def write(name, options, body):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(bytes([options]) + body)


def main():
    os.makedirs(HERE, exist_ok=True)
    unpacked = end(header(0, 0, 1, 2) + direct_bits(0, 0, 1, 2, 8, 1, 3) + bytes([0, 255, 0, 0, 0, 0, 0, 255]))
    drop_pad = end(header(0, 0, 1, 2) + direct_bits(0, 0, 1, 2, 8, 2, 3) + bytes([255, 0, 0, 0, 0, 255]))
    packed = end(header(5, 10, 7, 14) + direct_bits(5, 10, 7, 14, 16, 4, 3) + bytes([4, 0xFD, 0xFF, 0xF9, 0]) +
                 bytes([13, 0x0B, 1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12]))
    packed_alpha = end(header(0, 0, 1, 2) + direct_bits(0, 0, 1, 2, 8, 0, 4) +
                       bytes([9, 7, 0, 0, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60]))
    wide = end(header(0, 0, 1, 63) + direct_bits(0, 0, 1, 63, 252, 4, 3) + be16(4) + bytes([0x81, 0xFF, 0xC4, 0xFF]))
    vector = end(header(10, 20, 50, 80) + be16(0x0020) + rect(10, 20, 50, 80))
    version1 = be16(0) + rect(0, 0, 10, 10) + bytes([0x11, 0x01, 0xA0, 0x00, 0x82, 0xFF])

    write("unpacked_big.bin", 1, record(unpacked, True))
    write("drop_pad_little.bin", 0, record(drop_pad, False))
    write("packed_two_records.bin", 1, record(packed, True) + record(packed_alpha, True))
    write("wide_rows_hidden_size.bin", 3, record(wide, True))
    write("vector_picture.bin", 1, record(vector, True))
    write("version1_picture.bin", 0, record(version1, False))
    write("skipped_records.bin", 1, record(b"\xAB" * 10, True, version=3) + record(b"xyz", True, kind=b"BMP ") +
          record(b"", True) + record(unpacked, True))
    metafile = struct.pack("<IIiiii", 1, 40, 3, 4, 40, 30) + b"\x5A" * 16
    write("metafile_records.bin", 1, record(metafile, True, kind=b" EMF", version=0x00010000) +
          record(metafile, True, kind=b" EMF", version=0x00010001) + record(unpacked, True))
    write("negative_length.bin", 1, record(b"", True, length=-4))
    write("length_past_end.bin", 2, record(packed[:20], True, length=len(packed)))


if __name__ == "__main__":
    main()
