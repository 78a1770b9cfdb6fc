"""The peer figures in numpy, scipy and pandas for bench/peers/compare.py: one line per
figure, "name<TAB>milliseconds", each the median of three runs over the same data and
sizes as our benchmarks; the import texts are the files compare.py names. A figure whose
library is missing is left out."""
import io
import os
import statistics
import tempfile
import time

import numpy as np


def median_ms(f, runs=3):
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
rng = np.random.default_rng(42)
# The same distribution as BM_MedianOfColumn's column, and BM_NormalCumulative's range.
normal_values = rng.normal(170, 10, n)
say("median", median_ms(lambda: np.median(normal_values)))
u = rng.uniform(0, 1000, n)
say("sort", median_ms(lambda: np.argsort(u, kind="stable")))


# In memory, as BM_CollectionRoundTrip writes and reads its stream.
def round_trip(array):
    buffer = io.BytesIO()
    np.save(buffer, array)
    buffer.seek(0)
    return np.load(buffer)


numbers = rng.uniform(0, 1000, (n, 10))
say("round_trip", median_ms(lambda: round_trip(numbers)))


# The document benchmarks: saved and flushed to the disk as ours is, and read back.
def save_flushed(path, array):
    with open(path, "wb") as out:
        np.save(out, array)
        out.flush()
        os.fsync(out.fileno())


handle, document_path = tempfile.mkstemp(suffix=".npy")
os.close(handle)
say("document_save", median_ms(lambda: save_flushed(document_path, numbers)))
say("document_open", median_ms(lambda: np.load(document_path)))
os.remove(document_path)
del numbers

population = rng.uniform(0, 1000, 10_000)
say("measures_of_sample_mean", median_ms(lambda: rng.choice(population, (10_000, 100)).mean(axis=1)))

# The least-squares line and every residual after one value changed, 10^5 cases.
line_x = 0.001 * np.arange(100_000)
line_y = 2 * line_x + 1 + rng.standard_normal(100_000)
line_design = np.column_stack([np.ones(100_000), line_x])


def line_after_change():
    line_y[50_000] += 0.5
    coefficients = np.linalg.lstsq(line_design, line_y, rcond=None)[0]
    return (line_y - line_design @ coefficients).sum()


say("lsrl_after_change", median_ms(line_after_change))
try:
    from scipy.special import ndtr
    from scipy.stats import norm

    spread = -6 + 12 * np.arange(n) / n
    say("normal_cumulative", median_ms(lambda: ndtr(spread)))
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

    # The imports (BM_ImportCsvTextFile, BM_ImportTabTextFile) of the files compare.py wrote.
    for name, variable, sep in (("import_csv", "QUARLO_BENCH_CSV_FILE", ","),
                                ("import_tab", "QUARLO_BENCH_TAB_FILE", "\t")):
        text_path = os.environ.get(variable, "")
        if os.path.isfile(text_path):
            say(name, median_ms(lambda: pd.read_csv(text_path, sep=sep)))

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
