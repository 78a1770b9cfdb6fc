#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_container into corpus/container/.

Each input is the container's part of a document, big-endian: the content root ('bdDC':
the coordinator 'bdCC' and the font table 'FnTb'), the components block (max id, count,
then id, class id, component object, content flag, content object per component) and the
frames object ('SFms': count, then frame class id and frame object per frame, then the
mode). The seeds hold components and frames of classes the program does not know, so that
the placeholders and their kept layers are exercised. Run it from anywhere; it overwrites
the files it makes.
"""
import os
import struct

from corpus_bytes import code, f64, i32, u16, u32

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "container")
BIG = True


def obj(layers):
    out = u16(0, BIG) + u16(len(layers), BIG)
    for cid, body in layers:
        out += code(cid, BIG) + u16(len(body), BIG)
    return out + b"".join(body for _, body in layers)


def root(fonts=()):
    table = bytes([len(fonts)])
    for name in fonts:
        encoding = obj([("TxEn", u16(0, BIG) + u16(1, BIG))])
        table += obj([("FnIO", bytes([len(name)]) + name + encoding)])
    return obj([("bdDC", obj([("bdCC", b"")]) + obj([("FnTb", table)]))])


def component(cid, value, extra=b"\xAA\xBB"):
    body = obj([("QCmp", b"\x00"), ("zzzz", extra)])
    content = obj([("QCnt", b""), ("zzCn", i32(value, BIG))])
    return u32(cid, BIG) + code("zzzz", BIG) + body + b"\x01" + content


def frame(owner, cid, x, y, w, h, collapsed=0):
    reference = obj([("CmRf", u32(owner, BIG) + u32(cid, BIG))])
    layer = (f64(x, BIG) + f64(y, BIG) + f64(w, BIG) + f64(h, BIG) + code("fram", BIG) + b"\x00"
             + b"\x01" + u16(0x35, BIG) + b"\x01\x01" + f64(x, BIG) + f64(y, BIG) + bytes([collapsed]) + b"\x00"
             + reference)
    return code("zzzF", BIG) + obj([("CmpF", layer), ("zzzF", b"\x01\x02\x03")])


def frames(items, mode=0):
    return obj([("SFms", i32(len(items), BIG) + b"".join(items) + u16(mode, BIG))])


def known(cid, klass, layer_id, content_layers):
    body = obj([("QCmp", b"\x00"), (klass, b"")])
    return u32(cid, BIG) + code(klass, BIG) + body + b"\x01" + obj([("QCnt", b"")] + content_layers)


def bmp(width, height, rgb):
    row = bytes(rgb) * width
    row += b"\x00" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def known_frame(owner, cid, klass, x, y, w, h):
    reference = obj([("CmRf", u32(owner, BIG) + u32(cid, BIG))])
    layer = (f64(x, BIG) + f64(y, BIG) + f64(w, BIG) + f64(h, BIG) + code("fram", BIG) + b"\x00"
             + b"\x01" + u16(0x0F, BIG) + b"\x01\x01" + f64(x, BIG) + f64(y, BIG) + b"\x00\x00" + reference)
    return code(klass, BIG) + obj([("CmpF", layer), (klass, b"")])


def write(name, data):
    os.makedirs(HERE, exist_ok=True)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


write("empty_document", root() + u32(0, BIG) + i32(0, BIG) + frames([]))
write("two_placeholders_with_frames",
      root([b"Arial"]) + u32(2, BIG) + i32(2, BIG) + component(1, 5) + component(2, 6)
      + frames([frame(99, 1, 10, 20, 100, 50), frame(99, 2, 150, 30, 80, 40, 1)]))
write("frame_of_missing_component",
      root() + u32(1, BIG) + i32(1, BIG) + component(1, 5) + frames([frame(1, 7, 10, 20, 100, 50)]))
write("negative_page_places",
      root() + u32(1, BIG) + i32(1, BIG) + component(1, 5) + frames([frame(1, 1, -40, -30, 100, 50)], 1))

text_content = [("TxCn", i32(0, BIG) + bytes([5]) + b"Hello")]
image = bmp(3, 2, (0, 0, 255))
picture_content = [("PcCn", b"\x00" + u16(1, BIG) + code("BMP ", BIG) + i32(len(image), BIG) + image)]
write("text_and_picture",
      root([b"Arial"]) + u32(2, BIG) + i32(2, BIG)
      + known(1, "text", "TxCn", text_content) + known(2, "pict", "PcCn", picture_content)
      + frames([known_frame(1, 1, "TxtF", 10, 20, 175, 50), known_frame(1, 2, "PctF", 200, 20, 60, 40)]))
