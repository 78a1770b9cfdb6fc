#!/usr/bin/env python3
"""The peer of BM_ReadCensusExtract: pandas.read_fwf on the same two files doing the same
work. The columns come from the dictionary's data list (name first-last per line up to a
"." line), the labels of its value labels blocks replace the values they name, and in a
six-column field 999999 is missing.

Usage: read_fwf_reference.py DICTIONARY DATA [ROUNDS]. Prints the seconds of the fastest
round and the shape read; with ROUNDS 0 it reads once and prints nothing but the shape
(for timing the whole process from outside)."""
import re
import sys
import time

import pandas


def read_dictionary(path):
    names, widths, labels = [], [], {}
    lines = iter(open(path, encoding="utf-8").read().splitlines())
    for line in lines:
        words = line.split()
        if words[:1] == ["data"]:
            for entry in lines:
                parts = re.split(r"[ \t=-]+", entry.strip())
                if parts[0] in (".", "}"):
                    break
                names.append(parts[0])
                widths.append(int(parts[2]) - int(parts[1]) + 1)
        elif words[:2] == ["value", "labels"]:
            variable = words[2]
            width = widths[names.index(variable)]
            mapping = labels.setdefault(variable, {})
            for entry in lines:
                match = re.match(r'\s*(\S+)\s+"([^"]*)"', entry)
                if entry.strip() == "." or match is None:
                    break
                mapping[match.group(1).zfill(width)] = match.group(2).strip().replace(",", "_")
    return names, widths, labels


def read_extract(dictionary, data):
    names, widths, labels = read_dictionary(dictionary)
    missing = {name: ["999999"] for name, width in zip(names, widths) if width == 6}
    frame = pandas.read_fwf(data, widths=widths, names=names, header=None,
                            dtype={name: str for name in labels}, na_values=missing, keep_default_na=False)
    for name, mapping in labels.items():
        column = frame[name]
        frame[name] = column.map(mapping).fillna(pandas.to_numeric(column, errors="coerce"))
    return frame


def main():
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    if rounds == 0:
        frame = read_extract(sys.argv[1], sys.argv[2])
        print(frame.shape)
        return
    best = None
    for _ in range(rounds):
        start = time.perf_counter()
        frame = read_extract(sys.argv[1], sys.argv[2])
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print(f"pandas.read_fwf: {best:.3f} s for {frame.shape[0]} rows x {frame.shape[1]} columns")


if __name__ == "__main__":
    main()
