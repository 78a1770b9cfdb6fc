"""The peer figures in numpy, scipy and pandas for bench/peers/compare.py: one line per
figure, "name<TAB>wall ms<TAB>process CPU ms", each the median of its runs over the same
data and sizes as our benchmarks, after two runs that warm the heap (ours keeps its
storage from one pass to the next; numpy's temporaries come from a heap that a first run
has grown). Where numpy can also write into storage it keeps, that form is a figure of its
own ("_inplace"). The import texts are the files compare.py names. A figure whose library
is missing is left out.

Usage: peers.py [--runs N] [--only NAME,NAME...]"""
import io
import locale
import os
import statistics
import sys
import tempfile
import time

import numpy as np

RUNS = 5
ONLY = None
args = sys.argv[1:]
if "--runs" in args:
    RUNS = max(1, int(args[args.index("--runs") + 1]))
if "--only" in args:
    ONLY = set(args[args.index("--only") + 1].split(","))


def wanted(name):
    return ONLY is None or name in ONLY


def measure(name, f, runs=None, warm=2):
    """Times f: the median wall and process CPU of its runs, after warm unmeasured runs."""
    if not wanted(name):
        return
    for _ in range(warm):
        f()
    walls, cpus = [], []
    for _ in range(runs or RUNS):
        cpu = time.process_time()
        start = time.perf_counter()
        f()
        walls.append((time.perf_counter() - start) * 1000)
        cpus.append((time.process_time() - cpu) * 1000)
    print(f"{name}\t{statistics.median(walls):.4f}\t{statistics.median(cpus):.4f}", flush=True)


n = 1_000_000
i = np.arange(1, n + 1)
# The periodic columns of formula_collection_bench.cpp, and uniform random ones as its
# random-data benchmarks make them (x over [0, 1000), y over [1, 1000)).
data = {"": (0.5 * (i % 1000), 1.0 + (i % 977))}
uniform = np.random.default_rng(11)
data["_random"] = (uniform.uniform(0, 1000, n), 1 + 0.999 * uniform.uniform(0, 1000, n))
out = np.empty(n)
spare = np.empty(n)
for suffix, (x, y) in data.items():
    measure("formula" + suffix, lambda: 2 * x + np.sqrt(y))

    def formula_in_place():
        np.multiply(x, 2, out=out)
        np.sqrt(y, out=spare)
        np.add(out, spare, out=out)

    measure("formula" + suffix + "_inplace", formula_in_place)
    measure("minus_mean" + suffix, lambda: x - x.mean())
    measure("minus_mean" + suffix + "_inplace", lambda: np.subtract(x, x.mean(), out=out))
    measure("collection_median" + suffix, lambda: np.median(x))
del out, spare

rng = np.random.default_rng(42)
# The same distribution as BM_MedianOfColumn's column.
normal_values = rng.normal(170, 10, n)
measure("median", lambda: np.median(normal_values))
u = rng.uniform(0, 1000, n)
measure("sort", lambda: np.argsort(u, kind="stable"))


# In memory, as BM_CollectionRoundTrip writes and reads its stream.
def round_trip(array):
    buffer = io.BytesIO()
    np.save(buffer, array)
    buffer.seek(0)
    return np.load(buffer)


numbers = rng.uniform(0, 1000, (n, 10))
measure("round_trip", lambda: round_trip(numbers), runs=3, warm=1)


# The document benchmarks: saved and flushed to the disk as ours is, and read back.
def save_flushed(path, array):
    with open(path, "wb") as stream:
        np.save(stream, array)
        stream.flush()
        os.fsync(stream.fileno())


handle, document_path = tempfile.mkstemp(suffix=".npy")
os.close(handle)
measure("document_save", lambda: save_flushed(document_path, numbers), runs=3, warm=1)
measure("document_open", lambda: np.load(document_path), runs=3, warm=1)
os.remove(document_path)
del numbers

population = rng.uniform(0, 1000, 10_000)
measure("measures_of_sample_mean", lambda: rng.choice(population, (10_000, 100)).mean(axis=1))

# The least-squares line and every residual after one value changed, 10^5 cases: from
# scratch (lstsq on the design), and by the algorithm ours follows, the sums kept and
# brought up to the change, then one pass for the residuals, their range and their sum
# (the residuals into storage kept from run to run).
line_x = 0.001 * np.arange(100_000)
line_y = 2 * line_x + 1 + rng.standard_normal(100_000)
line_design = np.column_stack([np.ones(100_000), line_x])
line_step = [0]


def line_after_change():
    line_y[50_000] += 0.5
    coefficients = np.linalg.lstsq(line_design, line_y, rcond=None)[0]
    return (line_y - line_design @ coefficients).sum()


measure("lsrl_after_change", line_after_change)


class CKeptSums:
    def __init__(self, x, y):
        self.x, self.y = x, y
        self.x0, self.y0 = x.mean(), y.mean()
        dx, dy = x - self.x0, y - self.y0
        self.n = len(x)
        self.sx, self.sy = dx.sum(), dy.sum()
        self.sxx, self.sxy = (dx * dx).sum(), (dx * dy).sum()
        self.residuals = np.empty(len(x))

    def change(self, k, value):
        dx, dy = self.x[k] - self.x0, self.y[k] - self.y0
        self.sy -= dy
        self.sxy -= dx * dy
        self.y[k] = value
        dy = value - self.y0
        self.sy += dy
        self.sxy += dx * dy

    def line_and_residuals(self):
        cxx = self.sxx - self.sx * self.sx / self.n
        cxy = self.sxy - self.sx * self.sy / self.n
        slope = cxy / cxx
        intercept = (self.y0 + self.sy / self.n) - (self.x0 + self.sx / self.n) * slope
        r = self.residuals
        np.multiply(self.x, -slope, out=r)
        r += self.y
        r -= intercept
        return slope, intercept, r.min(), r.max(), r.sum()


kept = CKeptSums(line_x, line_y.copy())


def line_after_change_kept():
    k = line_step[0] % 100_000
    line_step[0] += 1
    kept.change(k, 2 * line_x[k] + 1 + (0.5 if line_step[0] & 1 else -0.5))
    return kept.line_and_residuals()


measure("lsrl_after_change_same", line_after_change_kept)
try:
    from scipy.special import ndtr
    from scipy.stats import norm

    spread = -6 + 12 * np.arange(n) / n
    scattered = rng.uniform(-6, 6, n)
    probabilities = np.empty(n)
    measure("normal_cumulative", lambda: ndtr(spread))
    measure("normal_cumulative_inplace", lambda: ndtr(spread, out=probabilities))
    measure("normal_cumulative_random", lambda: ndtr(scattered))
    measure("normal_cumulative_random_inplace", lambda: ndtr(scattered, out=probabilities))
    normal = rng.normal(170, 10, n)
    positions = (np.arange(1, n + 1) - 0.5) / n
    measure("box_quantile", lambda: (np.quantile(np.sort(normal), [0.25, 0.5, 0.75]), norm.ppf(positions)))
except ImportError:
    pass
try:
    import pandas as pd

    frame = pd.DataFrame({"u": u, "f1": rng.integers(0, 20, n), "f2": rng.integers(0, 20, n)})
    measure("breakdown", lambda: frame.groupby(["f1", "f2"])["u"].mean())

    # The case table's sorts (BM_SortByNumericAttribute, BM_SortByTextAttribute): 10^6
    # cases of one word of 500 and nine numbers. The frame put in the key's order, and
    # for the text the same output as ours, an order in the user's collation: the texts
    # factorized, the distinct ones collated once (the C library's collation of the
    # locale compare.py names in LC_COLLATE; code points where it names none) and the
    # stable order of their ranks. A generator of their own leaves the other figures'
    # numbers as they were.
    words = np.random.default_rng(7)
    table = pd.DataFrame({"t": ["w" + str(k) for k in words.integers(0, 500, n)]})
    for k in range(1, 10):
        table[f"x{k}"] = words.uniform(0, 1000, n)
    try:
        locale.setlocale(locale.LC_COLLATE, "")
    except locale.Error:
        pass

    def collated_order(texts):
        codes, distinct = pd.factorize(texts)
        keys = [locale.strxfrm(t) for t in distinct]
        by_key = sorted(range(len(distinct)), key=keys.__getitem__)
        ranks = np.empty(len(distinct), dtype=np.int64)
        rank = -1
        previous = None
        for position in by_key:
            if keys[position] != previous:
                rank += 1
                previous = keys[position]
            ranks[position] = rank
        return np.argsort(ranks[codes], kind="stable")

    texts = table["t"]
    measure("table_sort_numeric", lambda: table.sort_values("x1", kind="stable"), runs=3, warm=1)
    measure("table_sort_text", lambda: table.sort_values("t", kind="stable"), runs=3, warm=1)
    measure("table_sort_text_order", lambda: collated_order(texts), runs=3, warm=1)
    del table, texts

    # The summary table's first computation (BM_SummaryTableFirstComputation): the same
    # cases as summary_table_bench.cpp, r (10 categories) by c (20), five measures of x;
    # the user formula max(x)-min(x) from two aggregates.
    def summary(cases):
        def compute():
            cells = cases.groupby(["r", "c"])["x"].agg(["count", "mean", "median", "std", "max", "min"])
            cells["range"] = cells["max"] - cells["min"]
            return cells
        return compute

    for size, name in ((100_000, "summary_first_1e5"), (1_000_000, "summary_first_1e6")):
        k = np.arange(size, dtype=np.int64)
        cases = pd.DataFrame({"x": ((k * 7919) % 10007) / 10,
                              "r": "r" + pd.Series(k % 10).astype(str),
                              "c": "c" + pd.Series((k // 10) % 20).astype(str)})
        measure(name, summary(cases), runs=3, warm=1)

    # The imports (BM_ImportCsvTextFile, BM_ImportTabTextFile) of the files compare.py wrote.
    for name, variable, sep in (("import_csv", "QUARLO_BENCH_CSV_FILE", ","),
                                ("import_tab", "QUARLO_BENCH_TAB_FILE", "\t")):
        text_path = os.environ.get(variable, "")
        if os.path.isfile(text_path):
            measure(name, lambda: pd.read_csv(text_path, sep=sep), runs=3, warm=1)

    # The web page's table (BM_ImportHtmlTableFile): the page case_text_bench.cpp writes,
    # 10^5 rows by 10, read from a file by lxml.
    try:
        import lxml  # noqa: F401  (read_html's fast reader)

        if wanted("read_html"):
            m_rows = 100_000
            page = ["<html><body>\n<table>\n  <tr>\n"]
            page += [f"    <th>{name}</th>\n" for name in ("id", "x", "y", "name", "z", "w", "k", "group", "u", "v")]
            page.append("  </tr>\n")
            for i in range(m_rows):
                cells = [str(i), "%.6f" % (1000 + (i % 977) / 7), "%.4f" % ((i % 313) * 0.25),
                         "name%05d" % (i % 100000), "%.3f" % ((i % 10007) / 3), "%.1f" % ((i * 7919 % 10007) / 10),
                         str(i % 1000), "g%d" % (i % 20), "%.2f" % ((i % 541) * 1.5), str(i % 97 - 48)]
                page.append("  <tr>\n" + "".join(f"    <td>{c}</td>\n" for c in cells) + "  </tr>\n")
            page.append("</table>\n</body></html>\n")
            handle, page_path = tempfile.mkstemp(suffix=".html")
            with os.fdopen(handle, "w") as stream:
                stream.write("".join(page))
            del page
            measure("read_html", lambda: pd.read_html(page_path, flavor="lxml"), runs=3, warm=1)
            os.remove(page_path)
    except ImportError:
        pass
except ImportError:
    pass
m = 100_000
design = np.column_stack([np.ones(m), rng.standard_normal((m, 10))])
response = design @ np.arange(1, 12) + rng.standard_normal(m)
measure("regression", lambda: np.linalg.lstsq(design, response, rcond=None))
