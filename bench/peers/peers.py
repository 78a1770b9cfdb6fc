"""The peer figures in numpy, scipy and pandas for scripts/bench: one line per figure,
"name<TAB>milliseconds", each the median of five runs over the same sizes as our
benchmarks. A figure whose library is missing is left out."""
import statistics
import time

import numpy as np


def median_ms(f, runs=5):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        f()
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def say(name, ms):
    print(f"{name}\t{ms:.3f}", flush=True)


n = 1_000_000
i = np.arange(1, n + 1)
x = 0.5 * (i % 1000)
y = 1.0 + (i % 977)
say("formula", median_ms(lambda: 2 * x + np.sqrt(y)))
say("minus_mean", median_ms(lambda: x - x.mean()))
say("median", median_ms(lambda: np.median(x)))
rng = np.random.default_rng(42)
u = rng.uniform(0, 1000, n)
say("sort", median_ms(lambda: np.argsort(u, kind="stable")))
try:
    from scipy.stats import norm

    say("normal_cumulative", median_ms(lambda: norm.cdf(x / 500)))
    normal = rng.normal(170, 10, n)
    positions = (np.arange(1, n + 1) - 0.5) / n
    say("box_quantile", median_ms(lambda: (np.quantile(np.sort(normal), [0.25, 0.5, 0.75]), norm.ppf(positions))))
except ImportError:
    pass
try:
    import pandas as pd

    frame = pd.DataFrame({"u": u, "f1": rng.integers(0, 20, n), "f2": rng.integers(0, 20, n)})
    say("breakdown", median_ms(lambda: frame.groupby(["f1", "f2"])["u"].mean()))

    # The case table's sorts (BM_SortByNumericAttribute, BM_SortByTextAttribute): 10^6
    # cases of one word of 500 and nine numbers, the whole frame put in the key's order.
    # Text sorts by code point here; ours collates. A generator of their own leaves the
    # other figures' numbers as they were.
    words = np.random.default_rng(7)
    table = pd.DataFrame({"t": ["w" + str(k) for k in words.integers(0, 500, n)]})
    for k in range(1, 10):
        table[f"x{k}"] = words.uniform(0, 1000, n)
    say("table_sort_numeric", median_ms(lambda: table.sort_values("x1", kind="stable"), runs=3))
    say("table_sort_text", median_ms(lambda: table.sort_values("t", kind="stable"), runs=3))
    del table

    # The summary table's first computation (BM_SummaryTableFirstComputation): the same
    # cases as summary_table_bench.cpp, r (10 categories) by c (20), five measures of x;
    # the user formula max(x)-min(x) from two aggregates.
    def summary(cases):
        def measure():
            cells = cases.groupby(["r", "c"])["x"].agg(["count", "mean", "median", "std", "max", "min"])
            cells["range"] = cells["max"] - cells["min"]
            return cells
        return measure

    for size, name in ((100_000, "summary_first_1e5"), (1_000_000, "summary_first_1e6")):
        k = np.arange(size, dtype=np.int64)
        cases = pd.DataFrame({"x": ((k * 7919) % 10007) / 10,
                              "r": "r" + pd.Series(k % 10).astype(str),
                              "c": "c" + pd.Series((k // 10) % 20).astype(str)})
        say(name, median_ms(summary(cases), runs=3))

    # The tab-separated import (BM_ImportTabTextFile, BM_ImportTabText): the text
    # case_text_bench.cpp builds, read from a file.
    import os
    import tempfile

    lines = ["id\tx\ty\tname\tz"]
    lines += [f"{i}\t{1000 + (i % 977) / 7:.6f}\t{(i % 313) * 0.25:.4f}\tname{i % 100000:05d}\t{(i % 10007) / 3:.3f}"
              for i in range(n)]
    handle, text_path = tempfile.mkstemp(suffix=".txt")
    with os.fdopen(handle, "w") as text:
        text.write("\n".join(lines) + "\n")
    del lines
    say("read_csv", median_ms(lambda: pd.read_csv(text_path, sep="\t"), runs=3))
    os.remove(text_path)

    # The web page's table (BM_ImportHtmlTableFile): the page case_text_bench.cpp writes,
    # 10^5 rows by 10, read from a file by lxml.
    try:
        import lxml  # noqa: F401  (read_html's fast reader)

        m_rows = 100_000
        page = ["<html><body>\n<table>\n  <tr>\n"]
        page += [f"    <th>{name}</th>\n" for name in ("id", "x", "y", "name", "z", "w", "k", "group", "u", "v")]
        page.append("  </tr>\n")
        for i in range(m_rows):
            cells = [str(i), "%.6f" % (1000 + (i % 977) / 7), "%.4f" % ((i % 313) * 0.25), "name%05d" % (i % 100000),
                     "%.3f" % ((i % 10007) / 3), "%.1f" % ((i * 7919 % 10007) / 10), str(i % 1000), "g%d" % (i % 20),
                     "%.2f" % ((i % 541) * 1.5), str(i % 97 - 48)]
            page.append("  <tr>\n" + "".join(f"    <td>{c}</td>\n" for c in cells) + "  </tr>\n")
        page.append("</table>\n</body></html>\n")
        handle, page_path = tempfile.mkstemp(suffix=".html")
        with os.fdopen(handle, "w") as out:
            out.write("".join(page))
        del page
        say("read_html", median_ms(lambda: pd.read_html(page_path, flavor="lxml"), runs=3))
        os.remove(page_path)
    except ImportError:
        pass
except ImportError:
    pass
m = 100_000
design = np.column_stack([np.ones(m), rng.standard_normal((m, 10))])
response = design @ np.arange(1, 12) + rng.standard_normal(m)
say("regression", median_ms(lambda: np.linalg.lstsq(design, response, rcond=None)))
