#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_layered_object into corpus/layered_object/.

Each input is one option byte (bit 0 big-endian, bit 1 Mac text, bit 2 a sink that hides
its size, bits 3 to 5 the kind of object) followed by objects of that kind. Kind 0 is the
archived test family: 'Prop' (empty layer), 'BolT' ('Prop' + one bool byte) and 'TRec'
('Prop' + string name, int32 number, int32 child count, archived children). Kinds 1 to 7
are the framework's own: archived properties, simple property lists, two-dimensional
tables, string vectors, document file headers, application preferences and ordered string
sets. Run it from anywhere; it overwrites the files it makes.
"""
import os

from corpus_bytes import code, f64, i32, plain, tagged, u16, u32

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "layered_object")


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


KIND_PROPERTIES, KIND_LISTS, KIND_TABLES, KIND_STRINGS, KIND_HEADERS, KIND_PREFERENCES, KIND_STRING_SETS = \
    1, 2, 3, 4, 5, 6, 7


def options(kind, big=True, mac=False, hidden_size=False):
    return bytes([kind << 3 | (1 if big else 0) | (2 if mac else 0) | (4 if hidden_size else 0)])


def prop(pid, body, big):
    """A property as its archiver writes it: the id, then the layers 'Prop' and its own."""
    return code(pid, big) + obj([("Prop", b""), (pid, body)], big)


def plist(entries, big):
    """A simple property list object; entries are (key, archived property bytes)."""
    body = i32(len(entries), big) + b"".join(code(key, big) + p for key, p in entries)
    return obj([("PrLs", b""), ("SPrL", body)], big)


def framework_seeds():
    big = True
    every_type = [prop("QStr", plain(b"Mean", big), big), prop("QStr", tagged(1, "\u03bc".encode(), big), big),
                  prop("BolF", b"\x01", big), prop("BolT", b"\x00", big)]
    every_type += [prop("Int%d" % n, i32(-n, big), big) for n in range(7)]
    every_type += [prop("Neg1", i32(5, big), big), prop("Rel0", f64(1.5, big), big),
                   prop("RelN", f64(float("nan"), big), big)]
    yield "properties_every_type.bin", options(KIND_PROPERTIES) + b"".join(every_type)
    yield "properties_little_endian.bin", options(KIND_PROPERTIES, big=False) + prop("Int3", i32(9, False), False)
    unknown = prop("Futr", b"\x01\x02\x03", big)
    cut = code("Int2", big) + obj([("Prop", b""), ("Int2", b"\x00\x07")], big)
    yield "properties_unknown_and_cut.bin", options(KIND_PROPERTIES) + unknown + cut + prop("BolT", b"\x01", big)

    # The 45-byte list: 'Colr' = BolT true.
    yield "property_list_golden.bin", options(KIND_LISTS) + plist([("Colr", prop("BolT", b"\x01", big))], big)
    mixed = plist([("Colr", prop("BolT", b"\x00", big)), ("Newr", unknown), ("FnSz", prop("Int0", i32(14, big), big)),
                   ("Name", prop("QStr", plain(b"caf\xe9", big), big))], big)
    yield "property_list_mixed.bin", options(KIND_LISTS) + mixed + plist([], big)
    yield "property_list_hidden_size.bin", options(KIND_LISTS, hidden_size=True) + mixed

    table = i32(2, big) + i32(3, big) + b"".join(i32(v, big) for v in range(1, 7))
    yield "table_two_by_three.bin", options(KIND_TABLES) + obj([("2DLV", table)], big) + \
        obj([("2DLV", i32(0, big) + i32(0, big))], big)
    little = i32(1, False) + i32(2, False) + i32(-1, False) + i32(7, False)
    yield "table_little_endian_hidden_size.bin", options(KIND_TABLES, big=False, hidden_size=True) + \
        obj([("2DLV", little)], False)

    strings = i32(3, big) + plain(b"red", big) + plain(b"", big) + tagged(1, "\u20ac".encode(), big)
    yield "string_vector.bin", options(KIND_STRINGS) + obj([("StVc", strings)], big) + obj([("StVc", i32(0, big))], big)
    yield "string_vector_mac.bin", options(KIND_STRINGS, mac=True) + obj([("StVc", i32(1, big) + plain(b"\x8e", big))], big)
    # From a sink hiding its size: a layer claiming 2147483647 bytes, one string claiming
    # 2147483632, and two bytes. The string once read its claimed length in one block.
    false_lengths = u16(0, big) + u16(1, big) + code("StVc", big) + u16(0xFFFF, big) + i32(0x7FFFFFFF, big) + \
        i32(1, big) + bytes([127]) + i32(0x7FFFFFF0, big) + b"ab"
    yield "string_vector_false_lengths_hidden_size.bin", options(KIND_STRINGS, hidden_size=True) + false_lengths

    def header(version, platform, encoding, variant, reserved=0):
        text_encoding = obj([("TxEn", u16(encoding, big) + u16(variant, big))], big)
        body = b"".join(u16(v, big) for v in version[:6]) + code(version[6], big) + code(platform, big) + \
            u32(reserved, big) + text_encoding
        return code("Qrlo", big) + code("QDoc", big) + obj([("qDFH", body)], big)

    # The 56-byte header of this build, and one of the Mac build.
    yield "doc_header_golden.bin", options(KIND_HEADERS) + header((2, 4, 0, 15, 3, 1, "MVT "), "MWin", 0x0500, 1)
    yield "doc_header_mac.bin", options(KIND_HEADERS) + header((1, 0, 0, 5, 1, 5, "MVT "), "AMac", 0, 2, 7)
    version_only = b"".join(u16(v, big) for v in (1, 0, 0, 5, 1, 5)) + u32(0, big)
    yield "doc_header_version_only.bin", options(KIND_HEADERS) + code("Qrlo", big) + code("QDoc", big) + \
        obj([("qDFH", version_only)], big)

    # The 30-byte empty preferences, and preferences with settings and a subclass layer.
    yield "preferences_empty.bin", options(KIND_PREFERENCES) + obj([("QAPr", plist([], big))], big)
    settings = plist([("FnSz", prop("Int0", i32(10, big), big)), ("Sond", unknown)], big)
    yield "preferences_settings.bin", options(KIND_PREFERENCES) + obj([("QAPr", settings), ("DAPr", b"\xab\xcd")], big)

    # Ordered string sets: duplicates that differ in case stay as stored; an empty set.
    names = i32(4, big) + plain(b"red", big) + plain(b"Red", big) + tagged(1, "\u03bc".encode(), big) + plain(b"", big)
    yield "string_set.bin", options(KIND_STRING_SETS) + obj([("SOSS", names)], big) + obj([("SOSS", i32(0, big))], big)
    yield "string_set_little_endian_hidden_size.bin", options(KIND_STRING_SETS, big=False, hidden_size=True) + \
        obj([("SOSS", i32(2, False) + plain(b"caf\xe9", False) + plain(b"x" * 130, False))], False)


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, data in list(seeds()) + list(framework_seeds()):
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
