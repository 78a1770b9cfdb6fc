"""Writes the seed corpus of fuzz_summary_layers: attribute lists, typed-in tables and
analyses in both byte orders. Run from the repository root:
python3 fuzz/make_summary_layers_corpus.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus_bytes import code, i32, plain, u16, u32  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "summary_layers")
LIST, TABLE, ANALYSIS, MODEL, ORIGIN, CONTENT = 0, 1, 2, 3, 4, 5


def obj(layers, big):
    """A layered object: header, then the bodies; layers are (code, body)."""
    head = u16(0, big) + u16(len(layers), big)
    for name, body in layers:
        head += code(name, big) + u16(len(body), big)
    return head + b"".join(body for _, body in layers)


def reference(name, big):
    return obj([("AtRf", plain(name, big))], big)


def nominal(big):
    """An archived nominal engine with a custom order of two categories."""
    return code("annm", big) + obj([("anen", plain(b"", big) + bytes([0])),
                                    ("annm", bytes([1]) + i32(2, big) + i32(1, big) + i32(0, big))], big)


def attribute_list(kind, names, engines, big):
    body = i32(kind, big) + u32(len(names), big)
    for name in names:
        body += reference(name, big) + (bytes([1]) + nominal(big) if engines else bytes([0]))
    return obj([("MsAL", body)], big)


def strings(values, big):
    return obj([("StVc", i32(len(values), big) + b"".join(plain(v, big) for v in values))], big)


def counts(rows, big):
    cells = b"".join(i32(n, big) for row in rows for n in row)
    return obj([("2DLV", i32(len(rows), big) + i32(len(rows[0]) if rows else 0, big) + cells)], big)


def entry_table(rows, big):
    columns = len(rows[0]) if rows else 0
    body = (strings([b"Eyes", b"Hair"], big) + i32(2, big) +
            strings([b"C%d" % (j + 1) for j in range(columns)], big) +
            strings([b"R%d" % (i + 1) for i in range(len(rows))], big) + counts(rows, big))
    return obj([("BrEn", body)], big)


def formula(text, big):
    return i32(0, big) + plain(text, big)


def properties(big):
    return obj([("PrLs", b""), ("SPrL", i32(0, big))], big)


def analysis(lists, formulas, table, big):
    body = bytes([0]) + u32(len(lists), big) + b"".join(lists)
    body += u32(len(formulas), big) + b"".join(formula(f, big) for f in formulas)
    body += bytes([1, 1, 1 if table else 0, 1 if table else 0]) + (table or b"")
    body += bytes([1]) + b"".join(i32(-1, big) for _ in range(5)) + bytes([0])
    body += properties(big) + b"".join(properties(big) for _ in formulas)
    return obj([("MsAn", body)], big)


def model(big):
    """A model whose layer holds only its analysis: the tables it lacks stay as built."""
    empty = analysis([attribute_list(1, [b"Sex"], True, big), attribute_list(-1, [], False, big)],
                     [b"count()"], None, big)
    return obj([("MTmd", empty)], big)


def origin(big):
    return obj([("ClOr", bytes([1])), ("ClAn", obj([("CmRf", u32(1, big) + u32(7, big))], big))], big)


def content(big):
    """A summary table's content holding only its model layer: the others stay as built."""
    return obj([("MTcn", model(big))], big)


def main():
    os.makedirs(OUT, exist_ok=True)
    for big in (True, False):
        order = "big" if big else "little"
        seeds = {
            "list_numeric": (LIST, attribute_list(0, [b"Height", b"Weight"], False, big)),
            "list_categorical": (LIST, attribute_list(1, [b"Sex"], True, big)),
            "list_count_past_end": (LIST, obj([("MsAL", i32(1, big) + u32(4096, big))], big)),
            "table_two_by_two": (TABLE, entry_table([[10, 20], [30, 40]], big)),
            "table_empty": (TABLE, entry_table([], big)),
            "analysis_formulas": (ANALYSIS, analysis([attribute_list(1, [b"Sex"], True, big),
                                                      attribute_list(-1, [], False, big)],
                                                     [b"count()", b""], None, big)),
            "analysis_entry": (ANALYSIS, analysis([attribute_list(-1, [], False, big)] * 2, [],
                                                  entry_table([[1, 2], [3, 4]], big), big)),
            "analysis_three_lists": (ANALYSIS, obj([("MsAn", bytes([0]) + u32(3, big))], big)),
            "model_empty": (MODEL, model(big)),
            "origin_reference": (ORIGIN, origin(big)),
            "content_model_only": (CONTENT, content(big)),
        }
        for name, (kind, data) in seeds.items():
            with open(os.path.join(OUT, "%s_%s.bin" % (name, order)), "wb") as f:
                f.write(bytes([(kind << 1) | (1 if big else 0)]) + data)


if __name__ == "__main__":
    main()
