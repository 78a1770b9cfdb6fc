"""Writes the seed corpus of fuzz_graph_layers: axis lists and archived axes in both byte
orders. Run from the repository root: python3 fuzz/make_graph_layers_corpus.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus_bytes import code, f64, i32, plain, u16, u32  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "graph_layers")
AXIS_LIST, AXES, FORMULA_SET, PLACEMENT, ATTRIBUTE_FORMAT = 0, 1, 2, 3, 4
PLOTS, EXPRESSION_LIST = 5, 6


def obj(layers, big):
    """A layered object: header, then the bodies; layers are (code, body)."""
    head = u16(0, big) + u16(len(layers), big)
    for name, body in layers:
        head += code(name, big) + u16(len(body), big)
    return head + b"".join(body for _, body in layers)


def axis_layer(index, label, locked, exponent, big):
    return (plain(b"", big) + plain(label, big) + f64(1.0, big) + i32(index, big) +
            bytes([locked, 0]) + i32(exponent, big))


def null_axis(index, big):
    return code("axnl", big) + obj([("AXIS", axis_layer(index, b"", 0, 0, big)), ("axnl", b"")], big)


def cell_axis(index, big):
    return code("axcd", big) + obj([("AXIS", axis_layer(index, b"Sex", 0, 0, big)),
                                    ("axcd", i32(2, big) + i32(7, big) + i32(8, big))], big)


def linear_body(lower, upper, tick, big):
    return (f64(lower, big) + f64(upper, big) + f64(tick, big) + bytes([0, 1]) + f64(lower, big) +
            f64(upper, big) + i32(0, big) + plain(b"", big) + bytes([1]))


def linear_axis(kind, index, lower, upper, tick, big):
    return code(kind, big) + obj([("AXIS", axis_layer(index, b"Height", 1, 3, big)),
                                  ("axcd", i32(0, big)),
                                  ("axcl", linear_body(lower, upper, tick, big))] +
                                 ([("axpr", b"")] if kind == "axpr" else []), big)


def axis_list(main, extra, big):
    body = i32(len(main), big)
    for axis in main:
        body += bytes([1]) + axis
    body += i32(len(extra), big)
    for index, axis in extra:
        body += i32(index, big) + bytes([0]) + axis
    return obj([("Axls", body)], big)


def formula_pair(text, big):
    body = bytes([1]) + i32(0, big) + plain(text, big) if text is not None else bytes([0])
    return obj([("FmPr", body)], big)


def formula_set(pairs, renames, big):
    body = i32(len(pairs), big)
    for key, text in pairs:
        body += code(key, big) + formula_pair(text, big)
    body += bytes([len(renames)])
    for old, new in renames:
        body += code(old, big) + code(new, big)
    return obj([("FmSt", body)], big)


def reference(name, big):
    return obj([("AtRf", plain(name, big))], big)


def placement(first, further, big):
    """first: three names or None; further: four lists of names."""
    body = b""
    for name in first:
        body += i32(0, big) if name is None else i32(1, big) + bytes([1]) + reference(name, big)
    for names in further:
        body += i32(len(names), big)
        for name in names:
            body += bytes([0]) + reference(name, big)
    return obj([("ATpl", body)], big)


PLOTTED_TEXT = b'plus[customfxn"mean"[id[string[(**)"x"]]],num[1,"1"]]'


def plain_engine(big):
    return code("anen", big) + obj([("anen", bytes([0, 0]))], big)


def univariate_engine(big):
    return code("anuv", big) + obj([("anen", bytes([0, 0])), ("Acel", i32(-1, big)), ("anuv", b"")], big)


def descriptive_engine(big):
    return code("ands", big) + obj([("anen", bytes([0, 0])), ("Acel", i32(-1, big)), ("anuv", b""),
                                    ("anpc", b""), ("ands", f64(2.5, big))], big)


def plot_layer(engine, formulas, big):
    """The 'Ptop' layer: the reserved name, the engine, the formulas, their sets."""
    body = bytes([0]) + engine + i32(len(formulas), big)
    for _, text in formulas:
        body += i32(0, big) + plain(text, big)
    for key, text in formulas:
        body += formula_set([(key, text)], [], big)
    return ("Ptop", body)


def empty_plot(big):
    return code("plnl", big) + obj([plot_layer(plain_engine(big), [], big), ("plnl", b"")], big)


def dot_plot(stacked, big):
    return code("pldt", big) + obj([plot_layer(univariate_engine(big), [("pval", PLOTTED_TEXT)], big),
                                    ("Pcel", b""), ("Pdot", b""), ("pldt", bytes([stacked]))], big)


def expression(kind, index, big):
    empty_format = obj([("PrLs", b""), ("SPrL", i32(0, big))], big)
    return code(kind, big) + obj([("Expr", empty_format), ("PFEx", i32(index, big)), (kind, b"")], big)


def expression_list(entries, big):
    empty_format = obj([("PrLs", b""), ("SPrL", i32(0, big))], big)
    return obj([("EXls", empty_format + i32(len(entries), big) + b"".join(entries))], big)


def seeds(big):
    yield "axis_list_three", AXIS_LIST, axis_list(
        [linear_axis("axcl", 0, 99.5, 106.5, 1.0, big), cell_axis(1, big)], [(2, null_axis(2, big))], big)
    yield "axis_list_single", AXIS_LIST, axis_list([null_axis(0, big)], [], big)
    yield "axis_list_unknown_class", AXIS_LIST, axis_list(
        [code("axzz", big) + obj([("AXIS", axis_layer(0, b"", 0, 0, big))], big)], [], big)
    yield "axis_list_count_past_end", AXIS_LIST, obj([("Axls", i32(5, big) + i32(0, big))], big)
    yield "axes_every_kind", AXES, (null_axis(0, big) + cell_axis(1, big) +
                                    linear_axis("axcl", 0, -1.0, 13.0, 2.0, big) +
                                    linear_axis("axpr", 1, 0.0, 105.0, 20.0, big))
    yield "axes_nan_bounds", AXES, linear_axis("axcl", 0, float("nan"), float("inf"), 0.0, big)
    yield "formula_set_bar_chart", FORMULA_SET, formula_set([("pval", b"mean(x)")], [("pval", "bcfn")], big)
    yield "formula_set_two_keys", FORMULA_SET, formula_set([("pfun", b"a*x+b"), ("pval", None)], [], big)
    yield "formula_set_bad_text", FORMULA_SET, formula_set([("pfun", b"((1+")], [("zzzz", "pfun")], big)
    yield "placement_axes_and_legend", PLACEMENT, placement([b"height", b"weight", b"sex"], [[], [b"age"], [], []], big)
    yield "placement_plot_area", PLACEMENT, placement([None, None, None], [[], [], [], [b"size", b"colour"]], big)
    yield "attribute_format_two", ATTRIBUTE_FORMAT, (
        i32(2, big) + obj([("CmRf", u32(1, big) + u32(7, big))], big) + reference(b"height", big) +
        obj([("CmRf", u32(1, big) + u32(9, big))], big) + reference(b"sex", big))
    yield "axes_short_layer", AXES, code("axcl", big) + obj([("axcl", f64(2.0, big) + f64(5.0, big))], big)
    yield "plots_empty", PLOTS, empty_plot(big)
    yield "plots_dot_with_formula_then_spread", PLOTS, dot_plot(1, big) + dot_plot(0, big)
    yield "plots_descriptive", PLOTS, code("plds", big) + obj(
        [plot_layer(descriptive_engine(big), [("pfun", b"")], big), ("Pcel", b""), ("plds", bytes([1, 0, 1, 0]))], big)
    yield "plots_unknown_kind_then_empty", PLOTS, code("plzz", big) + obj(
        [plot_layer(univariate_engine(big), [("pval", b"")], big), ("plzz", bytes([1, 2, 3]))], big) + empty_plot(big)
    yield "plots_unknown_engine", PLOTS, code("plnl", big) + obj(
        [plot_layer(code("anzz", big) + obj([("anzz", bytes([5]))], big), [], big), ("plnl", b"")], big)
    yield "plots_formula_count_past_end", PLOTS, code("plnl", big) + obj(
        [("Ptop", bytes([0]) + plain_engine(big) + i32(0x7FFFFFFF, big)), ("plnl", b"")], big)
    yield "expression_list_three", EXPRESSION_LIST, expression_list(
        [expression("PVEx", 0, big), expression("PfEx", 2, big), expression("BCEx", -7, big)], big)
    yield "expression_list_unknown_id", EXPRESSION_LIST, expression_list(
        [code("QQEx", big) + obj([("PrLs", b"")], big), expression("PVEx", 1, big)], big)


def main():
    os.makedirs(OUT, exist_ok=True)
    for big in (True, False):
        for name, kind, data in seeds(big):
            suffix = "big" if big else "little"
            with open(os.path.join(OUT, f"{name}_{suffix}.bin"), "wb") as f:
                f.write(bytes([(kind << 1) | (1 if big else 0)]) + data)


if __name__ == "__main__":
    main()
