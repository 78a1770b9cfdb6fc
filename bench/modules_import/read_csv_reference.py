#!/usr/bin/env python3
"""The reference figure for the import benchmark: pandas.read_csv on the same text.

Run the benchmark with QUARLO_BENCH_TEXT_OUT=<file> so that it writes the text it imports,
then this script with that file; it prints the seconds read_csv takes (best of three).
"""
import sys
import time

import pandas

best = None
for _ in range(3):
    start = time.perf_counter()
    frame = pandas.read_csv(sys.argv[1], sep="\t")
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print(f"pandas.read_csv: {best:.3f} s for {len(frame)} rows")
