"""Writes the seed corpus of fuzz_plots: archived plots and expression lists in both byte
orders. Run from the repository root: python3 fuzz/make_plots_corpus.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus_bytes import code, f64, i32, plain, u16  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "plots")
PLOTS, EXPRESSIONS = 0, 1

FORMULA_TEXT = b'plus[customfxn"mean"[id[string[(**)"x"]]],num[1,"1"]]'


def obj(layers, big):
    """A layered object: header, then the bodies; layers are (code, body)."""
    head = u16(0, big) + u16(len(layers), big)
    for name, body in layers:
        head += code(name, big) + u16(len(body), big)
    return head + b"".join(body for _, body in layers)


def formula(text, big):
    return i32(0, big) + plain(text, big)


def formula_set(key, text, big):
    pair = obj([("FmPr", bytes([1]) + formula(text, big))], big)
    return obj([("FmSt", i32(1, big) + code(key, big) + pair + bytes([0]))], big)


def plain_engine(big):
    return code("anen", big) + obj([("anen", bytes([0, 0]))], big)


def univariate_engine(big):
    return code("anuv", big) + obj([("anen", bytes([0, 0])), ("Acel", i32(-1, big)), ("anuv", b"")], big)


def descriptive_engine(big):
    return code("ands", big) + obj([("anen", bytes([0, 0])), ("Acel", i32(-1, big)), ("anuv", b""),
                                    ("anpc", b""), ("ands", f64(2.5, big))], big)


def ptop(engine, formulas, big):
    body = bytes([0]) + engine + i32(len(formulas), big)
    for _, text in formulas:
        body += formula(text, big)
    for key, text in formulas:
        body += formula_set(key, text, big)
    return ("Ptop", body)


def empty_plot(big):
    return code("plnl", big) + obj([ptop(plain_engine(big), [], big), ("plnl", b"")], big)


def dot_plot(big, stacked=1):
    return code("pldt", big) + obj([ptop(univariate_engine(big), [("pval", FORMULA_TEXT)], big), ("Pcel", b""),
                                    ("Pdot", b""), ("pldt", bytes([stacked]))], big)


def desc_plot(big):
    return code("plds", big) + obj([ptop(descriptive_engine(big), [("pfun", b"")], big), ("Pcel", b""),
                                    ("plds", bytes([1, 0, 1, 0]))], big)


def unknown_plot(big):
    return code("plzz", big) + obj([ptop(univariate_engine(big), [("pval", b"")], big),
                                    ("plzz", bytes([1, 2, 3]))], big)


def unknown_engine_plot(big):
    engine = code("anzz", big) + obj([("anzz", bytes([5]))], big)
    return code("plnl", big) + obj([ptop(engine, [], big), ("plnl", b"")], big)


def count_past_end_plot(big):
    body = bytes([0]) + plain_engine(big) + i32(0x7FFFFFFF, big)
    return code("plnl", big) + obj([("Ptop", body), ("plnl", b"")], big)




def empty_format(big):
    return obj([("PrLs", b""), ("SPrL", i32(0, big))], big)


def plotted(kind, index, big):
    return code(kind, big) + obj([("Expr", empty_format(big)), ("PFEx", i32(index, big)), (kind, b"")], big)


def expression_list(entries, big):
    body = empty_format(big) + i32(len(entries), big) + b"".join(entries)
    return obj([("EXls", body)], big)


def main():
    os.makedirs(OUT, exist_ok=True)
    for big in (True, False):
        order = "big" if big else "little"
        seeds = {
            "empty_plot": (PLOTS, empty_plot(big)),
            "dot_plot_with_formula": (PLOTS, dot_plot(big)),
            "spread_dot_plot_then_empty": (PLOTS, dot_plot(big, 0) + empty_plot(big)),
            "descriptive_plot": (PLOTS, desc_plot(big)),
            "unknown_kind_then_empty": (PLOTS, unknown_plot(big) + empty_plot(big)),
            "unknown_engine": (PLOTS, unknown_engine_plot(big)),
            "formula_count_past_end": (PLOTS, count_past_end_plot(big)),
            "expression_list": (EXPRESSIONS, expression_list(
                [plotted("PVEx", 0, big), plotted("PfEx", 2, big), plotted("BCEx", -7, big)], big)),
            "expression_list_unknown_id": (EXPRESSIONS, expression_list(
                [code("QQEx", big) + obj([("Expr", empty_format(big))], big), plotted("PVEx", 1, big)], big)),
        }
        for name, (reader, data) in seeds.items():
            options = bytes([(reader << 1) | (1 if big else 0)])
            with open(os.path.join(OUT, f"{name}_{order}.bin"), "wb") as f:
                f.write(options + data)


if __name__ == "__main__":
    main()
