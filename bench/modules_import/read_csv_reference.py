#!/usr/bin/env python3
"""The reference figures for the import benchmark: pandas.read_csv on the same text, and
R's read.delim when Rscript is installed.

Run the benchmark with QUARLO_BENCH_TEXT_OUT=<file> so that it writes the text it imports,
then this script with that file; it prints the seconds each tool takes (best of three).
"""
import shutil
import subprocess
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

if shutil.which("Rscript"):
    expression = ("t <- sapply(1:3, function(i) system.time(f <- read.delim(commandArgs(TRUE)[1]))[['elapsed']]); "
                  "f <- read.delim(commandArgs(TRUE)[1]); cat(sprintf('%.3f %d', min(t), nrow(f)))")
    seconds, rows = subprocess.run(["Rscript", "-e", expression, sys.argv[1]], check=True, capture_output=True,
                                   text=True).stdout.split()
    print(f"R read.delim: {float(seconds):.3f} s for {rows} rows")
