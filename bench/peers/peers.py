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
except ImportError:
    pass
m = 100_000
design = np.column_stack([np.ones(m), rng.standard_normal((m, 10))])
response = design @ np.arange(1, 12) + rng.standard_normal(m)
say("regression", median_ms(lambda: np.linalg.lstsq(design, response, rcond=None)))
