#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_data_element into corpus/data_element/.

Each input is one option byte (bit 0 big-endian, bit 1 a unit table numbering 1 m, 2 km,
3 s, bit 2 Mac text) followed by value cells: a 16-bit type word (low 12 bits the kind:
0 empty, 1 boolean, 2 integer, 3 real, 4 heap text, 7 + n an inline text of n bytes;
0x1000 has unit, 0x2000 owns its payload, 0x4000 external object whose low bits are the
handler number), the unit when shown (a string by name, or a uint16 table number), then
the payload of the kind. Run it from anywhere; it overwrites the files it makes.
"""
import os
import struct

from corpus_bytes import f64, i32, plain, tagged, u16

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "data_element")

HAS_UNIT, OWNS, EXTERNAL = 0x1000, 0x2000, 0x4000


def nan(payload, big):
    return struct.pack(">Q" if big else "<Q", 0x7FF8000000000000 | payload)


def options(big=True, table=False, mac=False):
    return bytes([(1 if big else 0) | (2 if table else 0) | (4 if mac else 0)])


def cells_of_every_kind(big):
    """One cell of each kind without unit."""
    return b"".join([
        u16(0, big),
        u16(1, big) + b"\x01",
        u16(1, big) + b"\x00",
        u16(2, big) + i32(-12, big),
        u16(2, big) + i32(-2**31, big),
        u16(3, big) + f64(2.5, big),
        u16(3, big) + nan(9, big),
        u16(7 + 3, big) + b"abc",
        u16(7 + 8, big) + b"abcdefgh",
        u16(OWNS | 4, big) + plain(b"a heap text", big),
        u16(EXTERNAL | OWNS, big) + i32(0x01020304, big),
    ])


def seeds():
    for big in (True, False):
        order = "big" if big else "little"
        yield "every_kind_%s_endian.bin" % order, options(big) + cells_of_every_kind(big)

    big = True
    texts = b"".join([
        u16(7 + 4, big) + b"caf\xe9",
        u16(7 + 6, big) + b"a\r\nb\nc",
        u16(OWNS | 4, big) + plain(b"hi", big),
        u16(OWNS | 4, big) + plain(b"", big),
        u16(OWNS | 4, big) + tagged(1, "\u03b1\u03b2\u03b3 \u2248 3".encode(), big),
        u16(OWNS | 4, big) + tagged(1, b"a\xff\xe2\x82b", big),
        u16(OWNS | 4, big) + tagged(2, b"\x00\xff", big),
        u16(OWNS | 4, big) + plain(b"y" * 200, big),
    ])
    yield "texts.bin", options() + texts
    yield "mac_text.bin", options(mac=True) + u16(7 + 4, big) + b"\x8e\xdb\xca\xa5" + \
        u16(OWNS | 4, big) + plain(b"\x8e" * 10, big)

    by_name = b"".join([
        u16(HAS_UNIT | 3, big) + plain(b"m", big) + f64(3, big),
        u16(HAS_UNIT | 2, big) + plain(b"km", big) + i32(5, big),
        u16(HAS_UNIT | 3, big) + plain(b"Seconds", big) + f64(0.5, big),
        u16(HAS_UNIT | 3, big) + plain(b"furlong", big) + f64(1, big),
        u16(HAS_UNIT | 7 + 1, big) + plain(b"m", big) + b"x",
        u16(HAS_UNIT | 1, big) + plain(b"s", big) + b"\x01",
    ])
    yield "units_by_name.bin", options() + by_name
    by_number = b"".join([
        u16(HAS_UNIT | 3, big) + u16(2, big) + f64(2.5, big),
        u16(HAS_UNIT | 2, big) + u16(3, big) + i32(7, big),
        u16(HAS_UNIT | 3, big) + u16(9, big) + f64(1, big),
        u16(HAS_UNIT | OWNS | 4, big) + u16(1, big) + plain(b"a text with a unit", big),
    ])
    yield "units_by_table_number.bin", options(table=True) + by_number
    yield "units_by_table_number_little_endian.bin", options(big=False, table=True) + \
        u16(HAS_UNIT | 3, False) + u16(1, False) + f64(-4, False)

    # Kinds the reader does not know, an inline text of no bytes, an external object of
    # a handler nobody registered, and a cell cut inside its payload.
    yield "unknown_kinds.bin", options() + u16(5, big) + u16(6, big) + u16(16, big) + u16(7, big) + \
        u16(0x0FFF, big) + u16(2, big) + i32(1, big)
    yield "unknown_handler.bin", options() + u16(2, big) + i32(1, big) + u16(EXTERNAL | 0x99, big) + i32(0, big)
    yield "cut_in_payload.bin", options() + u16(3, big) + f64(1, big) + u16(3, big) + b"\x40\x04"
    yield "text_length_past_end.bin", options() + u16(OWNS | 4, big) + bytes([127]) + i32(0x7FFFFFFF, big) + b"ab"


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
