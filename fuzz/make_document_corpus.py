#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_document into corpus/document/.

Each input is one option byte (bit 0: keep unknown components and frames as placeholders)
followed by a document file: creator and type, the header object, the content root, the
components and the frames, and perhaps window bounds. Run it from anywhere; it overwrites
the files it makes.
"""
import os

from corpus_bytes import code, u16, u32

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "document")


def obj(layers, big=True):
    """A layered object: layers is a list of (class id, body bytes)."""
    out = u16(0, True) + u16(len(layers), True)
    for cid, body in layers:
        out += code(cid, True) + u16(len(body), True)
    for _, body in layers:
        out += body
    return out


def header(creator, kind, version, platform="MWin"):
    body = b"".join(u16(p, True) for p in version) + code("MVT ", True) + code(platform, True) + u32(0, True)
    body += obj([("TxEn", u16(0x0500, True) + u16(1, True))])
    return code(creator, True) + code(kind, True) + obj([("qDFH", body)])


def root(big=True):
    axes = obj([("axcr", u32(0, big))])
    coordinator = obj([("bdCC", b""), ("vlCC", axes)])
    fonts = obj([("FnTb", b"\0")])
    return obj([("bdDC", coordinator + fonts), ("DcCn", u32(0, big) + u16(0, big))])


def component(cid):
    return u32(cid, True) + code("Zzzc", True) + obj([("Zzzc", u32(cid, True))]) + b"\1" + obj([("Zzzn", b"\0\7")])


def frames(n):
    body = u32(n, True) + b"".join(code("Zzzf", True) + obj([("Zzzf", u32(i, True))]) for i in range(n)) + u16(0, True)
    return obj([("SFms", body)])


OWN = (2, 4, 0, 15, 3, 1)
SEEDS = {
    "empty.bin": b"\0" + header("Qrlo", "VDoc", OWN) + root() + u32(0, True) + u32(0, True) + frames(0),
    "bounds.bin": b"\0" + header("Qrlo", "VDoc", OWN) + root() + u32(0, True) + u32(0, True) + frames(0)
    + u32(10, True) + u32(20, True) + u32(810, True) + u32(620, True),
    "placeholders.bin": b"\1" + header("Qrlo", "VDoc", OWN) + root() + u32(2, True) + u32(2, True)
    + component(1) + component(2) + frames(2),
    "fewer_frames.bin": b"\1" + header("Qrlo", "VDoc", OWN) + root() + u32(2, True) + u32(2, True)
    + component(1) + component(2) + frames(1),
    "sibling.bin": b"\0" + header("Zebu", "Zdoc", (0, 3, 4, 15, 0, 0), "AMac") + root() + u32(0, True)
    + u32(0, True) + frames(0) + u16(1, True) + u16(2, True) + u16(300, True) + u16(400, True),
    "legacy.bin": b"\1" + header("Qrlo", "VDoc", (256, 0, 0, 1280, 256, 1280)) + root() + u32(0, True)
    + u32(0, True) + frames(0),
}

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
