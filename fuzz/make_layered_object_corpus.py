#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_layered_object into corpus/layered_object/.

Each input is one option byte (bit 0 big-endian, bit 1 Mac text, bit 2 a sink that hides
its size) followed by archived objects of the test family: 'Prop' (empty layer), 'BolT'
('Prop' + one bool byte) and 'TRec' ('Prop' + string name, int32 number, int32 child
count, archived children). Run it from anywhere; it overwrites the files it makes.
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "layered_object")


def u16(v, big):
    return struct.pack(">H" if big else "<H", v)


def u32(v, big):
    return struct.pack(">I" if big else "<I", v)


def i32(v, big):
    return struct.pack(">i" if big else "<i", v)


def code(text, big):
    return u32(int.from_bytes(text.encode("ascii"), "big"), big)


def obj(layers, big, long_lengths=False):
    """A layered object: layers is a list of (class id, body bytes)."""
    out = u16(0, big) + u16(len(layers), big)
    for cid, body in layers:
        out += code(cid, big)
        if long_lengths or len(body) > 0xFFFE:
            out += u16(0xFFFF, big) + i32(len(body), big)
        else:
            out += u16(len(body), big)
    return out + b"".join(body for _, body in layers)


def plain(text_bytes, big):
    n = len(text_bytes)
    return (bytes([n]) if n < 127 else bytes([127]) + i32(n, big)) + text_bytes


def tagged(tag, text_bytes, big):
    n = len(text_bytes)
    head = bytes([0x80 | n, tag]) if n < 127 else bytes([0xFF, tag]) + i32(n, big)
    return head + text_bytes


def bolt(value, big):
    return code("BolT", big) + obj([("Prop", b""), ("BolT", bytes([value]))], big)


def record(name, number, children, big, extra_layers=(), long_lengths=False):
    body = name + i32(number, big) + i32(len(children), big) + b"".join(children)
    layers = [("Prop", b""), ("TRec", body)] + list(extra_layers)
    return code("TRec", big) + obj(layers, big, long_lengths)


def seeds():
    big = True
    yield "bool_golden.bin", bytes([1]) + bolt(1, big)
    yield "bool_little_endian.bin", bytes([0]) + bolt(1, False)
    inner = record(tagged(1, "\u03c0 \u2248 3.14\r".encode("utf-8"), big), -3,
                   [code("Prop", big) + obj([("Prop", b"")], big)], big)
    yield "record_nested.bin", bytes([1]) + record(plain(b"caf\xe9", big), 7, [bolt(0, big), inner], big)
    forms = [plain(b"", big), plain(b"a" * 126, big), plain(b"b" * 127, big),
             tagged(1, "\u4e2d\u6587".encode("utf-8"), big), tagged(1, "x".encode() * 130, big),
             tagged(2, b"\xff\xfe", big), tagged(1, b"a\xff\xe2\x82b", big), plain(b"l1\r\nl2\nl3\r", big)]
    yield "string_forms.bin", bytes([1]) + b"".join(record(f, i, [], big) for i, f in enumerate(forms))
    yield "mac_text.bin", bytes([3]) + record(plain(b"\x8e\xdb\xca\xa5", big), 1, [], big)
    unknown_class = code("Unkn", big) + obj([("Prop", b""), ("Unkn", b"\x01\x02\x03")], big)
    reordered = code("BolT", big) + obj([("BolT", b"\x01"), ("Prop", b"\x07\x07")], big)
    with_extra = record(plain(b"x", big), 2, [], big, extra_layers=[("Xtra", b"\x09\x09")])
    yield "skipped_layers.bin", bytes([1]) + unknown_class + reordered + with_extra
    yield "long_length_form.bin", bytes([1]) + record(plain(b"long", big), 5, [bolt(1, big)], big, long_lengths=True)
    yield "unknown_count_sink.bin", bytes([5]) + record(plain(b"y" * 200, big), 9, [bolt(1, big)], big)
    yield "short_layers.bin", bytes([1]) + code("TRec", big) + obj([("Prop", b""), ("TRec", plain(b"cut", big))], big)


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
