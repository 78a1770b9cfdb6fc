"""Writes the seed corpus of fuzz_case_table: case table models and shared layouts in both
byte orders. Run from the repository root: python3 fuzz/make_case_table_corpus.py"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus_bytes import code, f64, i32, plain, u16  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "case_table")
MODEL, LAYOUT = 0, 2


def obj(layers, big):
    """A layered object: header, then the bodies; layers are (code, body)."""
    head = u16(0, big) + u16(len(layers), big)
    for name, body in layers:
        head += code(name, big) + u16(len(body), big)
    return head + b"".join(body for _, body in layers)


def f32(v, big):
    return struct.pack(">f" if big else "<f", v)


def reference(name, big):
    return obj([("AtRf", plain(name, big))], big)


def layout(entries, widths, big, count=None):
    """entries: (name, hidden, skip); widths: (entry index, width)."""
    n = len(entries) if count is None else count
    body = b"\x00" + i32(n, big)
    for name, hidden, skip in entries:
        body += reference(name, big) + bytes([hidden, skip])
    body += u16(len(widths), big)
    for index, width in widths:
        body += u16(index, big) + f32(width, big)
    return obj([("CTsl", body)], big)


def geometry(columns, rows, big):
    """Runs of (count, width) for columns and rows, each closed by 0."""
    body = code("dbl ", big) + code("runl", big)
    for count, size in columns:
        body += i32(count, big) + f64(size, big)
    body += i32(0, big)
    for count, size in rows:
        body += i32(count, big) + f64(size, big)
    body += i32(0, big)
    return obj([("TbHl", b""), ("TbGm", body), ("TGht", b"")], big)


def table(columns, rows, big):
    body = i32(columns, big) + i32(rows, big)
    body += geometry([(columns, 60.0)] if columns else [], [(rows, 20.0)] if rows else [], big) + b"\x00"
    return obj([("Tabl", body)], big)


def model(columns, rows, shared, big, formula=0, units=0, heights=(25.0, 36.0)):
    body = table(columns, rows, big) + shared + bytes([formula]) + i32(len(heights), big)
    for h in heights:
        body += f64(h, big)
    body += bytes([units])
    return obj([("CTmd", body)], big)


def main():
    os.makedirs(OUT, exist_ok=True)
    for big in (True, False):
        suffix = "big" if big else "little"
        order = 1 if big else 0
        three = [(b"a", 0, 0), (b"b", 1, 0), (b"c", 0, 0)]
        seeds = {
            "model_empty": (MODEL, model(0, 1, layout([], [], big), big)),
            "model_three_columns": (MODEL, model(2, 4, layout(three, [(1, 75.0)], big), big, 1, 1)),
            "model_three_heights": (MODEL, model(0, 1, layout([], [], big), big, 1, 0, (25.0, 30.0, 36.0))),
            "model_rows_past_cases": (MODEL, model(3, 40, layout(three, [], big), big)),
            "layout_hidden_width": (LAYOUT, layout(three, [(1, 75.0)], big)),
            "layout_stray_width_index": (LAYOUT, layout(three, [(9, 50.0)], big)),
            "layout_skipped_entry": (LAYOUT, layout([(b"a", 0, 1), (b"b", 1, 0)], [(0, 50.0)], big)),
            "layout_count_past_end": (LAYOUT, layout([(b"a", 0, 0)], [], big, count=0x7FFFFFFF)),
            "layout_unknown_names": (LAYOUT, layout([(b"zz", 0, 0), (b"a", 0, 0), (b"a", 0, 0)], [], big)),
        }
        for name, (kind, data) in seeds.items():
            with open(os.path.join(OUT, "%s_%s.bin" % (name, suffix)), "wb") as out:
                out.write(bytes([kind | order]) + data)


if __name__ == "__main__":
    main()
