#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_component_clipboard into corpus/component_clipboard/.

Each input is the 'DCOb' clipboard data of one component, big-endian: its class id, the
component object, the has-content byte and, when it is 1, the content object. The seeds
hold components of classes the program does not know (read as placeholders), an engine
component's layers under such a class, a component without content and cut records. Run
it from anywhere; it overwrites the files it makes.
"""
import os

from corpus_bytes import code, i32, plain, u16, u32

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "component_clipboard")
BIG = True


def obj(layers):
    out = u16(0, BIG) + u16(len(layers), BIG)
    for cid, body in layers:
        out += code(cid, BIG) + u16(len(body), BIG)
    return out + b"".join(body for _, body in layers)


def reference(owner, component):
    return obj([("CmRf", u32(owner, BIG) + u32(component, BIG))])


def engine_content():
    # No source, no inspector state, no further sources.
    return obj([("QCnt", b""), ("VlCn", reference(0, 0) + b"\x00" + u16(0, BIG))])


def record(cid, layers, content):
    out = code(cid, BIG) + obj(layers)
    return out + (b"\x01" + content if content is not None else b"\x00")


SEEDS = {
    "placeholder": record("zzzz", [("QCmp", b"\x00"), ("zzzz", b"\xAA\xBB")],
                          obj([("QCnt", b""), ("zzCn", i32(7, BIG))])),
    "named_engine_component": record("Zeng", [("QCmp", b"\x00"), ("DCmp", plain(b"Collection 1", BIG))],
                                     engine_content()),
    "without_content": record("zzzz", [("QCmp", b"\x00")], None),
    "source_reference": record("Zeng", [("QCmp", b"\x00"), ("DCmp", plain(b"Sample", BIG))],
                               obj([("QCnt", b""), ("VlCn", reference(9, 3) + b"\x00" + u16(1, BIG)
                                                     + reference(9, 4))])),
}


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    whole = SEEDS["named_engine_component"]
    with open(os.path.join(HERE, "cut_in_content"), "wb") as f:
        f.write(whole[:-5])


if __name__ == "__main__":
    main()
